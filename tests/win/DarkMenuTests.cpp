// Popup menus in the theme's colours: every item owner-drawn with its text kept, and what the
// items draw: background, text, disabled text, check marks, separators, submenu arrows, pictures.
#include "MainFormTestSupport.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "chrome/win32/DarkMenu.h"
#include "chrome/win32/Pictures.h"
#include "chrome/win32/Theme.h"

namespace nesk::testing {
namespace {

// Reads an item's text by position, up to 255 characters; a separator gives an empty string.
std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return text;
}

// Reads type, item data, submenu and state by position; these are the fields the tests check.
MENUITEMINFOW ItemInfo(HMENU menu, int position)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_STATE;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
    return item;
}

// A top-down 32-bit canvas an item draws on.
class Canvas {
public:
    // A negative height makes the DIB top-down, so row 0 is the top and pixel (x, y) sits at y *
    // width + x.
    Canvas(int width, int height) : width_(width), height_(height), dc_(nullptr)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
        // The bitmap stays selected for the canvas lifetime; members are destroyed in reverse
        // order, so it is deselected before the bitmap and the DC go.
        selected_.emplace(dc_.Get(), bitmap_.get());
    }
    HDC Dc() const { return dc_.Get(); }
    COLORREF At(int x, int y) const
    {
        // Flushes pending GDI drawing so the bits read below are current.
        GdiFlush();
        // Each 32-bit pixel holds blue in the low byte, then green, then red; here it is repacked
        // as a COLORREF.
        uint32_t p = bits_[y * width_ + x];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
    // Counts the pixels in the half-open rectangle that pass `test`.
    int Count(const RECT& area, bool (*test)(COLORREF)) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    MemoryDC dc_;
    UniqueBitmap bitmap_;
    uint32_t* bits_ = nullptr;
    std::optional<SelectedObject> selected_;
};

// Plain average of the channels: for example (255, 255, 255) gives 255 and (100, 100, 100) gives
// 100, the threshold used for text.
int Brightness(COLORREF c)
{
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

class DarkMenuTest : public ::testing::Test {
protected:
    // Positions after SetUp are 0 plain, 1 grayed, 2 submenu, 3 separator, 4 checked, and 5 the
    // radio-check item with the picture.
    void SetUp() override
    {
        menu_.reset(CreatePopupMenu());
        submenu_ = CreatePopupMenu();
        AppendMenuW(submenu_, MF_STRING, 11, L"C:\\lists\\one.Nesk.log");
        AppendMenuW(menu_.get(), MF_STRING, 1, L"開く");
        AppendMenuW(menu_.get(), MF_STRING | MF_GRAYED, 2, L"デフォルトを開く");
        AppendMenuW(menu_.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(submenu_), L"履歴");
        AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu_.get(), MF_STRING | MF_CHECKED, 3, L"起動時タスクトレイに最小化");
        picture_.reset(CreateTrayMenuBitmap(TrayPicture::Magenta, 32));
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_BITMAP;
        item.fType = MFT_RADIOCHECK;
        item.wID = 4;
        wchar_t mark[] = L"●";
        item.dwTypeData = mark;
        item.hbmpItem = picture_.get();
        // Inserted at position 5, after the checked item, so it is the last one.
        InsertMenuItemW(menu_.get(), 5, TRUE, &item);
    }

    // Measures and draws the item at `position` in `state` onto a canvas of its size.
    std::unique_ptr<Canvas> DrawItem(HMENU menu, int position, UINT state, RECT* row)
    {
        MENUITEMINFOW item = ItemInfo(menu, position);
        // The item data is what Apply stored on the item; Measure uses it to find the item.
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, 0, 0, 0, item.dwItemData};
        EXPECT_TRUE(dark_.Measure(measure));
        // 40 pixels wider than measured, so the drawing gets more room than it asked for.
        auto canvas = std::make_unique<Canvas>(static_cast<int>(measure.itemWidth) + 40,
                                               static_cast<int>(measure.itemHeight));
        *row = RECT{0, 0, canvas->Width(), canvas->Height()};
        // For menu items the hwndItem field carries the menu handle.
        DRAWITEMSTRUCT draw{ODT_MENU, 0, 0, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu), canvas->Dc(),
                            *row, item.dwItemData};
        EXPECT_TRUE(dark_.Draw(draw));
        return canvas;
    }

    UniqueHmenu menu_;
    HMENU submenu_ = nullptr;
    UniqueBitmap picture_;
    TDarkMenu dark_;
};

TEST_F(DarkMenuTest, EveryItemIsOwnerDrawnAndKeepsItsText)
{
    // At 96 DPI every item, including those of the submenu, is made owner-drawn.
    dark_.Apply(menu_.get(), 96);
    const wchar_t* texts[] = {L"開く", L"デフォルトを開く", L"履歴", L"", L"起動時タスクトレイに最小化", L"●"};
    for (int i = 0; i < 6; ++i) {
        MENUITEMINFOW item = ItemInfo(menu_.get(), i);
        EXPECT_TRUE(item.fType & MFT_OWNERDRAW) << i;
        // Nonzero item data marks each item as one set up by this object.
        EXPECT_NE(item.dwItemData, 0u) << i;
        EXPECT_EQ(MenuText(menu_.get(), i), texts[i]) << i;
    }
    EXPECT_TRUE(ItemInfo(menu_.get(), 3).fType & MFT_SEPARATOR);
    EXPECT_TRUE(ItemInfo(menu_.get(), 1).fState & MFS_GRAYED);
    EXPECT_EQ(GetSubMenu(menu_.get(), 2), submenu_);
    EXPECT_TRUE(ItemInfo(submenu_, 0).fType & MFT_OWNERDRAW) << "submenus too";
    EXPECT_EQ(MenuText(submenu_, 0), L"C:\\lists\\one.Nesk.log");

    // Items of other menus and other controls are not ours.
    MEASUREITEMSTRUCT foreign{ODT_MENU, 0, 0, 0, 0, 12345};
    EXPECT_FALSE(dark_.Measure(foreign));
    // The control type has to be a menu: real item data on a list box is refused.
    MEASUREITEMSTRUCT list{ODT_LISTBOX, 100, 0, 0, 0, ItemInfo(menu_.get(), 0).dwItemData};
    EXPECT_FALSE(dark_.Measure(list));
}

TEST_F(DarkMenuTest, ItemsDrawInTheThemeColoursAndStayReadable)
{
    dark_.Apply(menu_.get(), 96);
    auto isBackground = [](COLORREF c) { return c == theme::kMenuBackground; };
    auto isHot = [](COLORREF c) { return c == theme::kMenuHot; };
    auto isBright = [](COLORREF c) { return Brightness(c) >= 200; };
    auto isText = [](COLORREF c) { return Brightness(c) >= 100; };
    RECT row{};

    auto plain = DrawItem(menu_.get(), 0, 0, &row);
    EXPECT_EQ(plain->At(1, 1), theme::kMenuBackground);
    // Over half the row is background, so the fill covers the row and not just the text.
    EXPECT_GT(plain->Count(row, isBackground), row.right * row.bottom / 2);
    EXPECT_GT(plain->Count(row, isBright), 10) << "light text on the dark background";

    auto hot = DrawItem(menu_.get(), 0, ODS_SELECTED, &row);
    EXPECT_EQ(hot->At(1, 1), theme::kMenuHot);
    EXPECT_GT(hot->Count(row, isHot), row.right * row.bottom / 2);

    auto disabled = DrawItem(menu_.get(), 1, ODS_GRAYED, &row);
    EXPECT_GT(disabled->Count(row, isText), 10) << "disabled text is still readable";
    // No pixel reaches the bright level, so disabled text is dimmer than enabled text.
    EXPECT_EQ(disabled->Count(row, isBright), 0) << "and dimmer than enabled text";

    auto separator = DrawItem(menu_.get(), 3, 0, &row);
    int middle = row.bottom / 2;
    // The separator line runs through the middle row and leaves the top row as background.
    EXPECT_EQ(separator->At(row.right / 2, middle), theme::kMenuSeparator);
    EXPECT_EQ(separator->At(row.right / 2, 0), theme::kMenuBackground);

    auto submenu = DrawItem(menu_.get(), 2, 0, &row);
    // The rightmost 22 pixels hold the submenu arrow.
    RECT arrowColumn{row.right - 22, 0, row.right, row.bottom};
    EXPECT_GT(submenu->Count(arrowColumn, isBright), 4) << "the submenu arrow";

    auto checked = DrawItem(menu_.get(), 4, ODS_CHECKED, &row);
    // The first 28 pixels hold the check mark; the same item drawn unchecked has no bright pixel
    // there.
    RECT checkColumn{0, 0, 28, row.bottom};
    EXPECT_GT(checked->Count(checkColumn, isBright), 4) << "the check mark";
    auto unchecked = DrawItem(menu_.get(), 4, 0, &row);
    EXPECT_EQ(unchecked->Count(checkColumn, isBright), 0);

    auto pictured = DrawItem(menu_.get(), 5, 0, &row);
    EXPECT_GE(row.bottom, 32 + 4) << "room for the picture";
    // A 32-pixel square at x = 28, centred vertically: with a 40-pixel row it spans rows 4 to 36.
    RECT pictureArea{28, (row.bottom - 32) / 2, 28 + 32, (row.bottom - 32) / 2 + 32};
    // Loose bounds, because the picture is blended onto the dark row and not drawn as it is.
    auto isMagenta = [](COLORREF c) { return GetRValue(c) > 150 && GetBValue(c) > 130 && GetGValue(c) < 120; };
    EXPECT_GT(pictured->Count(pictureArea, isMagenta), 40) << "the tray picture blended onto the dark row";
    EXPECT_EQ(pictured->At(1, 1), theme::kMenuBackground);
}

TEST_F(DarkMenuTest, SizesFollowTheDpi)
{
    dark_.Apply(menu_.get(), 96);
    MEASUREITEMSTRUCT at96{ODT_MENU, 0, 0, 0, 0, ItemInfo(menu_.get(), 0).dwItemData};
    ASSERT_TRUE(dark_.Measure(at96));
    MEASUREITEMSTRUCT separator96{ODT_MENU, 0, 0, 0, 0, ItemInfo(menu_.get(), 3).dwItemData};
    ASSERT_TRUE(dark_.Measure(separator96));

    dark_.Apply(menu_.get(), 192);
    MEASUREITEMSTRUCT at192{ODT_MENU, 0, 0, 0, 0, ItemInfo(menu_.get(), 0).dwItemData};
    ASSERT_TRUE(dark_.Measure(at192));
    MEASUREITEMSTRUCT separator192{ODT_MENU, 0, 0, 0, 0, ItemInfo(menu_.get(), 3).dwItemData};
    ASSERT_TRUE(dark_.Measure(separator192));
    // The separator height doubles exactly from 96 to 192 DPI.
    EXPECT_EQ(separator192.itemHeight, 2 * separator96.itemHeight);
    // Text measures in whole pixels of a font twice the size: close to twice, not exactly.
    EXPECT_NEAR(static_cast<double>(at192.itemHeight), 2.0 * at96.itemHeight, 3);
    EXPECT_NEAR(static_cast<double>(at192.itemWidth), 2.0 * at96.itemWidth, 8);
}

TEST_F(MainFormTest, TheFileMenuAndItsSubmenusAreDrawnDarkWhenOpened)
{
    TMainForm& main = StartWithoutArgument();
    // Opens the file menu so its items are set up before they are checked.
    main.PPFilePopup();
    HMENU menu = main.FileMenu();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        EXPECT_TRUE(ItemInfo(menu, i).fType & MFT_OWNERDRAW) << i;
        HMENU sub = GetSubMenu(menu, i);
        // One level down as well, skipping items that have no submenu.
        for (int j = 0; sub && j < GetMenuItemCount(sub); ++j) {
            EXPECT_TRUE(ItemInfo(sub, j).fType & MFT_OWNERDRAW) << i << "/" << j;
        }
    }
    EXPECT_EQ(MenuText(menu, 0), L"開く");
    // The last item of submenu 12 is the pictured one: its text is the mark.
    EXPECT_EQ(MenuText(GetSubMenu(menu, 12), 0), L"●");
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    // The submenu's background brush has the theme's menu background colour.
    GetMenuInfo(GetSubMenu(menu, 12), &info);
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObjectW(info.hbrBack, sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, theme::kMenuBackground);
}

}  // namespace
}  // namespace nesk::testing
