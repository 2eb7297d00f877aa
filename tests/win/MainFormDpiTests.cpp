// The window on screens of other DPIs: a DPI change message re-lays it out with every size of
// 96 DPI scaled (rounded to the nearest pixel), the font sizes kept in points.
#include "MainFormCommandsTestSupport.h"

#include <commctrl.h>

#include "chrome/Dpi.h"
#include "commands/Zoom.h"

namespace nesk::testing {
namespace {

// Returns a bitmap's pixel size. If GetObjectW fails, the zero-initialised BITMAP gives {0, 0}, so
// a missing picture fails the size checks instead of crashing them.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

// Gives the width of an icon through its colour bitmap, or through its mask bitmap when the icon
// has no colour bitmap; it gives 0 when GetIconInfo fails.
int IconWidth(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return 0;
    int width = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask).cx;
    // GetIconInfo makes bitmaps that the caller owns, so both are deleted once the width has been
    // read; DeleteObject on a null handle just fails.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return width;
}

class DpiTest : public CommandsTest {
protected:
    // Sends WM_DPICHANGED with the same DPI on both axes and the suggested window rectangle in
    // lParam. Pointing at the local copy works because SendMessageW returns only after the window
    // has handled the message.
    void ChangeDpi(int dpi, RECT suggested)
    {
        SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }

    // Every size the window shows, expected as its 96-DPI size scaled for `dpi`.
    void ExpectSizesFor(int dpi, int fontPoints)
    {
        TMainForm& main = *form;
        SCOPED_TRACE(dpi);
        // Each expected size is its 96-DPI value passed through ScaleForDpi; at 144 DPI, for
        // example, the 38-pixel bar is expected at 57 and the 46-pixel close button at 69.
        EXPECT_EQ(main.Dpi(), dpi);

        TitleBarLayout bar = main.TitleBar().Layout();
        EXPECT_EQ(bar.bar.bottom, ScaleForDpi(38, dpi));
        EXPECT_EQ(bar.close.right - bar.close.left, ScaleForDpi(46, dpi));
        EXPECT_EQ(bar.tray.right - bar.tray.left, ScaleForDpi(58, dpi));
        EXPECT_EQ(main.TitleBarPanelHeight(), ScaleForDpi(37, dpi));

        RECT open = main.ToolbarButtonRect(ID_TBOPEN);
        RECT menu = main.ToolbarButtonRect(ID_TBRMENU);
        EXPECT_EQ(open.bottom - open.top, ScaleForDpi(46, dpi));
        // The menu button's top meeting the open button's bottom shows that the toolbar still
        // wraps into two rows after rescaling.
        EXPECT_EQ(menu.top, open.bottom) << "still two rows";
        int pictureWidth = 0, pictureHeight = 0;
        // The toolbar's image list must be remade at the new size, so at 192 DPI the 32-pixel
        // pictures are expected at 64 by 64.
        auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(main.ToolBar(), TB_GETIMAGELIST, 0, 0));
        ASSERT_TRUE(ImageList_GetIconSize(images, &pictureWidth, &pictureHeight));
        EXPECT_EQ(pictureWidth, ScaleForDpi(32, dpi));
        EXPECT_EQ(pictureHeight, ScaleForDpi(32, dpi));

        EXPECT_EQ(main.ListFontSize(), fontPoints) << "font sizes stay in points";
        EXPECT_EQ(SendMessageW(main.ListBox(), LB_GETITEMHEIGHT, 0, 0),
                  ScaleForDpi(RowHeightForFontSize(fontPoints), dpi));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(main.ListBox(), WM_GETFONT, 0, 0)), sizeof font, &font);
        // The LOGFONT height comes from points, not from the 96-DPI pixel size: a 9-point font at
        // 144 DPI gives -MulDiv(9, 144, 72) = -18, and the minus sign asks for character height.
        EXPECT_EQ(font.lfHeight, -MulDiv(fontPoints, dpi, 72));
        EXPECT_EQ(main.IconRows().IconSize(), ScaleForDpi(24, dpi));
        int rowIconWidth = 0, rowIconHeight = 0;
        ImageList_GetIconSize(main.IconRows().Handle(), &rowIconWidth, &rowIconHeight);
        EXPECT_EQ(rowIconWidth, ScaleForDpi(24, dpi));

        EXPECT_EQ(IconWidth(main.TrayIconPicture()), ScaleForDpi(16, dpi));
        // Position 12 of the file menu is the tray icon submenu, and each of its item bitmaps is
        // expected at the scaled 32-pixel size.
        HMENU tray = GetSubMenu(main.FileMenu(), 12);
        for (int i = 0; i < GetMenuItemCount(tray); ++i) {
            MENUITEMINFOW item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_BITMAP;
            GetMenuItemInfoW(tray, static_cast<UINT>(i), TRUE, &item);
            SIZE picture = BitmapSize(item.hbmpItem);
            EXPECT_EQ(picture.cx, ScaleForDpi(32, dpi));
            EXPECT_EQ(picture.cy, ScaleForDpi(32, dpi));
        }

        // Laid out again: the list starts below the title bar and the toolbar's rows.
        RECT list{};
        GetWindowRect(main.ListBox(), &list);
        // With two points, MapWindowPoints turns the screen rectangle into the main window's
        // client coordinates, so the tops compare directly with the title bar height.
        MapWindowPoints(nullptr, main.Handle(), reinterpret_cast<POINT*>(&list), 2);
        RECT toolbar{};
        GetWindowRect(main.ToolBar(), &toolbar);
        MapWindowPoints(nullptr, main.Handle(), reinterpret_cast<POINT*>(&toolbar), 2);
        EXPECT_EQ(toolbar.top, ScaleForDpi(38, dpi));
        EXPECT_EQ(list.top, toolbar.bottom);
        RECT client{};
        GetClientRect(main.Handle(), &client);
        // The list must reach the client area's bottom and right edges after the re-layout, not
        // only start below the toolbar.
        EXPECT_EQ(list.bottom, client.bottom);
        EXPECT_EQ(list.right, client.right);
    }
};

TEST_F(DpiTest, ADpiChangeScalesEverySizeAndTakesTheSuggestedRectangle)
{
    TMainForm& main = StartWith({L"C:\\windows", L"C:\\a missing item"});
    ShowWindow(main.Handle(), SW_SHOWNORMAL);
    // Asks for the file menu before any DPI change, so that its tray pictures already exist at the
    // starting DPI when each case checks them.
    main.FileMenu();
    int points = main.ListFontSize();
    int startDpi = main.Dpi();
    ExpectSizesFor(startDpi, points);
    // The horizontal extent at the starting DPI is the baseline that each later extent is compared
    // with.
    double startExtent = static_cast<double>(SendMessageW(main.ListBox(), LB_GETHORIZONTALEXTENT, 0, 0));

    // The DPIs rise to 144 and 192 and then fall back to 96, so both scaling up and scaling down
    // are checked. Each suggested rectangle differs, so taking it can be seen.
    struct Case {
        int dpi;
        RECT suggested;
    } cases[] = {
        {144, {100, 80, 100 + 1200, 80 + 700}},
        {192, {50, 40, 50 + 1600, 40 + 950}},
        {96, {200, 150, 200 + 800, 150 + 480}},
    };
    for (const auto& c : cases) {
        ChangeDpi(c.dpi, c.suggested);
        RECT window{};
        GetWindowRect(main.Handle(), &window);
        EXPECT_EQ(window.left, c.suggested.left);
        EXPECT_EQ(window.top, c.suggested.top);
        EXPECT_EQ(window.right, c.suggested.right);
        EXPECT_EQ(window.bottom, c.suggested.bottom);
        ExpectSizesFor(c.dpi, points);
        // The scrolling width is measured again in the new font's pixels.
        double extent = static_cast<double>(SendMessageW(main.ListBox(), LB_GETHORIZONTALEXTENT, 0, 0));
        // The tolerance is 15% of the starting extent, because measured text widths need not grow
        // exactly with the DPI: a starting 400 at 96 DPI is expected at 600 ± 60 at 144.
        EXPECT_NEAR(extent, startExtent * c.dpi / startDpi, startExtent * 0.15) << c.dpi;
        // Re-measuring and re-laying out must leave the items themselves untouched.
        EXPECT_EQ(ListTexts(), (std::vector<std::wstring>{L"C:\\windows", L"C:\\a missing item"}));
    }
}

TEST_F(DpiTest, ZoomAfterADpiChangeKeepsPointsAndScalesRows)
{
    TMainForm& main = StartWith({L"C:\\windows"});
    RECT window{};
    GetWindowRect(main.Handle(), &window);
    // Passing the current window rectangle means that only the DPI changes.
    ChangeDpi(144, window);
    // One wheel notch with the second argument true zooms. The row height must then come from the
    // new point size scaled for 144, not from a 96-DPI height.
    main.FormMouseWheel(WHEEL_DELTA, true);
    int points = main.ListFontSize();
    EXPECT_EQ(SendMessageW(main.ListBox(), LB_GETITEMHEIGHT, 0, 0), ScaleForDpi(RowHeightForFontSize(points), 144));
}

TEST_F(DpiTest, StayOnTopSurvivesTheToolbarBeingMadeAnew)
{
    TMainForm& main = StartWith({});
    main.SetTBTopDown(true);
    RECT window{};
    GetWindowRect(main.Handle(), &window);
    // Per the test's name, the DPI change makes the toolbar anew; both the stored flag and the
    // window's actual WS_EX_TOPMOST style must survive it.
    ChangeDpi(192, window);
    EXPECT_TRUE(main.TBTopDown());
    EXPECT_TRUE(GetWindowLongW(main.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

}  // namespace
}  // namespace nesk::testing
