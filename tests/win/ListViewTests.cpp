// The list control in the real window: what it draws when empty, and what a screen reader
// hears of its rows (and of the window's own title bar), read through the accessibility
// interfaces as a screen reader reads them.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include "AccessibleReading.h"
#include "MainFormTestSupport.h"
#include "chrome/win32/Texts.h"
#include "chrome/win32/Theme.h"
#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"
#include "resource.h"

namespace nesk::testing {
namespace {

// Every pixel of the window's client area as the window paints it into a bitmap of ours that
// holds `background` before.
std::vector<COLORREF> PrintedPixels(HWND window, COLORREF background)
{
    // The client rectangle's left and top are 0, so right and bottom serve as the width and height
    // below.
    RECT client;
    GetClientRect(window, &client);
    ScreenDC screen;
    MemoryDC memory(screen.Get());
    // Made compatible with the screen DC, not with the memory DC, whose default bitmap is
    // monochrome, so colours survive.
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    std::vector<COLORREF> pixels;
    {
        // The selection lives in its own scope so it ends before the bitmap and the memory DC,
        // declared earlier, are destroyed.
        SelectedObject selected(memory.Get(), bitmap.get());
        // The fill comes first so that any pixel the control leaves unpainted reads as the
        // background.
        FillSolid(memory.Get(), client, background);
        // WM_PRINTCLIENT has the control paint its client area, background included, into our DC,
        // even though the window is hidden.
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT | PRF_ERASEBKGND);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(GetPixel(memory.Get(), x, y));
    }
    return pixels;
}

class ListView : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        CoInitialize(nullptr);
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        CoUninitialize();
    }
};

TEST_F(ListView, AnEmptyFocusedListDrawsNoFrame)
{
    StartWithoutArgument();
    ASSERT_TRUE(form->Items().empty());
    // The list as it is once it has the focus (the window itself is hidden in the tests).
    SendMessageW(form->ListBox(), WM_SETFOCUS, 0, 0);
    // Printed after the faked focus, so a focus rectangle drawn on the empty list would show here.
    std::vector<COLORREF> pixels = PrintedPixels(form->ListBox(), theme::kListBackground);
    ASSERT_FALSE(pixels.empty());
    size_t light = 0;
    for (COLORREF pixel : pixels)
        light += pixel != theme::kListBackground;
    EXPECT_EQ(light, 0u) << "of " << pixels.size() << " pixels";
    // Undoes the faked focus before teardown.
    SendMessageW(form->ListBox(), WM_KILLFOCUS, 0, 0);
}

TEST_F(ListView, RowsAreToldToScreenReadersByTheirTexts)
{
    StartWithoutArgument();
    std::vector<std::wstring> items{L"C:\\a.txt", L"D:\\日本語\\b", L"https://example.com/"};
    // 3 + 200 = 203 rows, more than the list shows, so the last one is off screen for the check
    // below.
    for (int k = 0; k < 200; ++k)
        items.push_back(L"C:\\more\\" + std::to_wstring(k));
    form->SetItems(items);
    HWND list = form->ListBox();
    // Selects index 1, the second row; accessible child ids start at 1, so it is child 2.
    SendMessageW(list, LB_SETSEL, TRUE, 1);
    SendMessageW(list, LB_SETCARETINDEX, 1, FALSE);

    ComPtr<IAccessible> object;
    ASSERT_EQ(AccessibleObjectFromWindow(list, OBJID_CLIENT, IID_IAccessible, object.PutVoid()), S_OK);
    ASSERT_TRUE(object);
    // One accessible child per row, with child n standing for list index n - 1.
    EXPECT_EQ(ChildCount(object.Get()), static_cast<long>(items.size()));
    EXPECT_EQ(NameOf(object.Get(), 1), L"C:\\a.txt");
    EXPECT_EQ(NameOf(object.Get(), 2), L"D:\\日本語\\b");
    EXPECT_EQ(NameOf(object.Get(), 3), L"https://example.com/");
    EXPECT_EQ(RoleOf(object.Get(), 1), ROLE_SYSTEM_LISTITEM);
    long first = StateOf(object.Get(), 1), second = StateOf(object.Get(), 2);
    EXPECT_FALSE(first & STATE_SYSTEM_SELECTED);
    EXPECT_TRUE(second & STATE_SYSTEM_SELECTED);
    EXPECT_TRUE(first & STATE_SYSTEM_SELECTABLE);
    EXPECT_TRUE(first & STATE_SYSTEM_MULTISELECTABLE);
    EXPECT_FALSE(first & STATE_SYSTEM_OFFSCREEN);
    EXPECT_TRUE(StateOf(object.Get(), static_cast<long>(items.size())) & STATE_SYSTEM_OFFSCREEN)
        << "the last of 203 rows is below the window's edge";

    // Where a row is on the screen.
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // Converts both corners of the row's rectangle from the list's client coordinates to the
    // screen, where accLocation reports.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
    EXPECT_EQ(left, row.left);
    EXPECT_EQ(top, row.top);
    EXPECT_EQ(height, row.bottom - row.top);

    // The selected row is the one a reader is told of; the caret once the list has the focus.
    VARIANT selection;
    VariantInit(&selection);
    EXPECT_EQ(object->get_accSelection(&selection), S_OK);
    EXPECT_EQ(selection.vt, VT_I4);
    // Child 2 is list index 1, the row selected above.
    EXPECT_EQ(selection.lVal, 2);
    VariantClear(&selection);
}

TEST_F(ListView, TabBringsTheFocusToTheListAndItsCaretIsTheFocusedRow)
{
    StartWithoutArgument();
    form->SetItems(std::vector<std::wstring>{L"C:\\a", L"C:\\b", L"C:\\c"});
    ShowWindow(form->Handle(), SW_SHOWNORMAL);
    SetFocus(form->ToolBar());
    ASSERT_NE(GetFocus(), form->ListBox());
    // A Tab key-down built by hand and handed to PreTranslateMessage as the message loop would; it
    // must claim the message and move the focus.
    MSG tab{form->Handle(), WM_KEYDOWN, VK_TAB, 1};
    EXPECT_TRUE(form->PreTranslateMessage(tab));
    EXPECT_EQ(GetFocus(), form->ListBox());

    // The caret at index 2 should be reported as child 3.
    SendMessageW(form->ListBox(), LB_SETCARETINDEX, 2, FALSE);
    ComPtr<IAccessible> object;
    ASSERT_EQ(AccessibleObjectFromWindow(form->ListBox(), OBJID_CLIENT, IID_IAccessible, object.PutVoid()), S_OK);
    VARIANT focus;
    VariantInit(&focus);
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, 3);
    EXPECT_TRUE(StateOf(object.Get(), 3) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(StateOf(object.Get(), 1) & STATE_SYSTEM_FOCUSED);
    // Hides the window again, since the tests otherwise keep it hidden.
    ShowWindow(form->Handle(), SW_HIDE);
}

TEST_F(ListView, TitleBarButtonsAreToldByTheirHints)
{
    StartWithoutArgument();
    ComPtr<IAccessible> bar;
    ASSERT_EQ(AccessibleObjectFromWindow(form->Handle(), OBJID_TITLEBAR, IID_IAccessible, bar.PutVoid()), S_OK);
    ASSERT_TRUE(bar);
    ASSERT_EQ(ChildCount(bar.Get()), 4);
    // The hints are in the order of the title bar's children, which are numbered k + 1.
    TextId hints[] = {IDS_TITLE_TRAY, IDS_TITLE_MINIMIZE, IDS_TITLE_MAXIMIZE, IDS_TITLE_CLOSE};
    for (long k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(NameOf(bar.Get(), k + 1), Text(hints[k]));
        // Rules out a match of two empty strings.
        EXPECT_FALSE(Text(hints[k]).empty());
        EXPECT_EQ(RoleOf(bar.Get(), k + 1), ROLE_SYSTEM_PUSHBUTTON);
    }
    // Where the close button is drawn.
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(bar->accLocation(&left, &top, &width, &height, Child(4)), S_OK);
    TitleBarLayout layout = form->TitleBar().Layout();
    // The layout gives the close button in client coordinates; it is turned into screen
    // coordinates to match accLocation.
    POINT corner{layout.close.left, layout.close.top};
    ClientToScreen(form->Handle(), &corner);
    EXPECT_EQ(left, corner.x);
    EXPECT_EQ(top, corner.y);
    EXPECT_EQ(width, layout.close.right - layout.close.left);
}

}  // namespace
}  // namespace nesk::testing
