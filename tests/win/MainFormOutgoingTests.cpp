// TMainForm's side of what leaves the list: the drop targets off while a button is held in the
// list, the selection cleared by a click below the rows, our own file drag not taken back, and
// the gesture and the shell's menu leaving out texts that cannot be paths.
#include <gtest/gtest.h>

#include <functional>

#include "chrome/CommandIds.h"
#include "ole/ClipboardBytes.h"
#include "ole/win32/ClipboardMedia.h"
#include "win/ClipboardTestSupport.h"
#include "support/FormatRegistrations.h"
#include "ole/FormatRegistry.h"
#include "win/DropTestSupport.h"
#include "win/MainFormTestSupport.h"
#include "win/TestDataObject.h"

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

// Holds a key or button down in this thread's key state, as GetKeyState sees it, until
// destroyed or until the first timer message after `releaseAfterMs` (when not 0) is handled:
// the gesture reads it held (timers wait while it runs), the drag loops that follow dispatch
// the timer and see it released.
class HeldInKeyState {
public:
    explicit HeldInKeyState(int key, UINT releaseAfterMs = 0)
    {
        Key() = key;
        Set(true);
        if (releaseAfterMs)
            timer_ = SetTimer(nullptr, 0, releaseAfterMs, Release);
    }
    ~HeldInKeyState()
    {
        if (timer_)
            KillTimer(nullptr, timer_);
        Set(false);
    }

private:
    static int& Key()
    {
        static int key = 0;
        return key;
    }
    static void Set(bool down)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[Key()] = down ? (keys[Key()] | 0x80) : (keys[Key()] & 0x7F);
        SetKeyboardState(keys);
    }
    static void CALLBACK Release(HWND, UINT, UINT_PTR, DWORD) { Set(false); }
    UINT_PTR timer_ = 0;
};

// Closes the menu that opens within the next call, noting whether one was open.
class MenuCloser {
public:
    MenuCloser() { timer_ = SetTimer(nullptr, 0, 300, Close); }
    ~MenuCloser() { KillTimer(nullptr, timer_); }
    static bool& Seen()
    {
        static bool seen = false;
        return seen;
    }

private:
    static void CALLBACK Close(HWND, UINT, UINT_PTR, DWORD)
    {
        if (FindWindowW(L"#32768", nullptr)) {
            Seen() = true;
            EndMenu();
        }
    }
    UINT_PTR timer_;
};

class MainFormOutgoing : public MainFormTest {
protected:
    void SetUp() override
    {
        testing::RegisterFormatsAsAtStartUp();
        MainFormTest::SetUp();
        root = FreshFolder(L"nesk-outgoing");
        a = root + L"\\a.txt";
        b = root + L"\\b.txt";
        folder = root + L"\\c";
        MakeFile(a);
        MakeFile(b);
        MakeFolder(folder);
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        FreshFolder(L"nesk-outgoing");
    }

    TMainForm& StartWith(const Lines& items)
    {
        TMainForm& main = StartWithoutArgument();
        main.SetItems(items);
        return main;
    }
    void SelectAll() { SendMessageW(form->ListBox(), LB_SETSEL, TRUE, -1); }

    POINT RowPoint(int row)
    {
        RECT rect;
        SendMessageW(form->ListBox(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        return {rect.left + 30, (rect.top + rect.bottom) / 2};
    }
    POINT BelowLastRow()
    {
        RECT client;
        GetClientRect(form->ListBox(), &client);
        return {client.left + 30, client.bottom - 3};
    }
    void Mouse(UINT message, WPARAM keys, POINT at)
    {
        SendMessageW(form->ListBox(), message, keys, MAKELPARAM(at.x, at.y));
    }

    void Select(const std::vector<int>& rows)
    {
        SendMessageW(form->ListBox(), LB_SETSEL, FALSE, -1);
        for (int row : rows)
            SendMessageW(form->ListBox(), LB_SETSEL, TRUE, row);
    }
    void PressKey(WPARAM key, bool ctrl, bool shift)
    {
        auto hold = [](bool ctrlDown, bool shiftDown) {
            BYTE keys[256];
            GetKeyboardState(keys);
            keys[VK_CONTROL] = ctrlDown ? 0x80 : 0;
            keys[VK_SHIFT] = shiftDown ? 0x80 : 0;
            SetKeyboardState(keys);
        };
        hold(ctrl, shift);
        SendMessageW(form->ListBox(), WM_KEYDOWN, key, 1);
        hold(false, false);
    }

    bool FileTargetOn() { return form->QivFormDropFiles->Enabled(); }
    bool LinkTargetOn() { return form->DropURLTarget->Enabled(); }

    // Files dragged onto the list through its OLE target, as any drag of files arrives there.
    void DropFilesOnList(const Lines& names)
    {
        TestDataObject data;
        data.Add(CF_HDROP, BuildDropFiles(names));
        RECT rect;
        GetWindowRect(form->ListBox(), &rect);
        POINTL at{rect.left + 30, rect.top + 5};
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        form->DropURLTarget->DragEnter(&data, 0, at, &effect);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        form->DropURLTarget->Drop(&data, 0, at, &effect);
        PumpMessages();
    }

    std::wstring root, a, b, folder;
};

TEST_F(MainFormOutgoing, DropTargetsAreOffWhileAButtonIsHeldInTheList)
{
    StartWith({a, b});
    struct Case {
        const char* name;
        UINT down, up;
        WPARAM keys;
    } cases[] = {
        {"left", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
        {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
        {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileTargetOn() && LinkTargetOn());
        Mouse(c.down, c.keys, RowPoint(0));
        EXPECT_FALSE(FileTargetOn());
        EXPECT_FALSE(LinkTargetOn());
        Mouse(c.up, 0, RowPoint(0));
        EXPECT_TRUE(FileTargetOn());
        EXPECT_TRUE(LinkTargetOn());

        // The release may happen elsewhere; leaving the list is enough.
        Mouse(c.down, c.keys, RowPoint(1));
        EXPECT_FALSE(FileTargetOn() || LinkTargetOn());
        SendMessageW(form->ListBox(), WM_MOUSELEAVE, 0, 0);
        EXPECT_TRUE(FileTargetOn());
        EXPECT_TRUE(LinkTargetOn());
        ReleaseCapture();  // what the list took on the left press
    }
}

TEST_F(MainFormOutgoing, LeftPressOnTheSelectionDragsItOutOrSelectsItsRowOnRelease)
{
    StartWith({a, b, folder});
    struct Case {
        const char* name;
        std::vector<int> selected;
        int pressed;
        WPARAM keys;
        bool moves;
        Lines dragged;               // the file drag's files, nothing when none started
        std::vector<int> afterwards;  // the selection after the release
    } cases[] = {
        {"selected row, moved", {0, 1}, 0, 0, true, {a, b}, {0, 1}},
        {"selected row, released in place", {0, 1}, 0, 0, false, {}, {0}},
        {"selected row, a move within the drag distance", {0, 2}, 2, 0, false, {}, {2}},
        {"unselected row, moved", {0, 1}, 2, 0, true, {}, {2}},
        {"selected row with Ctrl, moved", {0, 1}, 0, MK_CONTROL, true, {}, {1}},
        {"selected row with Shift, moved", {0, 1}, 0, MK_SHIFT, true, {}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        SendMessageW(form->ListBox(), LB_SETANCHORINDEX, 2, 0);
        form->DropFileSource->SetFiles({});
        POINT press = RowPoint(c.pressed);
        // Inside the row either way; past the drag distance only when it moves.
        POINT to{press.x + (c.moves ? 3 * GetSystemMetrics(SM_CXDRAG) + 2 : GetSystemMetrics(SM_CXDRAG) / 2), press.y};
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON | c.keys, press);
        EXPECT_FALSE(FileTargetOn() || LinkTargetOn());
        Mouse(WM_MOUSEMOVE, MK_LBUTTON | c.keys, to);
        EXPECT_EQ(form->DropFileSource->Files(), c.dragged);
        Mouse(WM_LBUTTONUP, c.keys, to);
        ReleaseCapture();
        EXPECT_EQ(form->SelectedIndices(), c.afterwards);
        EXPECT_TRUE(FileTargetOn() && LinkTargetOn());
    }
    EXPECT_EQ(form->Items(), (Lines{a, b, folder}));
    EXPECT_FALSE(FileExists(DefaultList())) << "neither a drag nor a click changes an item";
}

TEST_F(MainFormOutgoing, APressSoonAfterAClickOfTheSameButtonIsAPressToo)
{
    StartWith({a, b});
    struct Case {
        const char* name;
        UINT doublePress, up;
        WPARAM keys;
    } cases[] = {
        {"right", WM_RBUTTONDBLCLK, WM_RBUTTONUP, MK_RBUTTON},
        {"middle", WM_MBUTTONDBLCLK, WM_MBUTTONUP, MK_MBUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectAll();
        form->DropFileSource->SetFiles({a, b});  // as the last drag out left it
        Mouse(c.doublePress, c.keys, RowPoint(0));
        EXPECT_FALSE(FileTargetOn() || LinkTargetOn());
        if (c.doublePress == WM_RBUTTONDBLCLK)
            EXPECT_TRUE(form->DropFileSource->Files().empty()) << "a right press forgets the last drag";
        Mouse(c.up, 0, RowPoint(0));
        EXPECT_TRUE(FileTargetOn() && LinkTargetOn());
    }
}

TEST_F(MainFormOutgoing, CtrlCCopiesTheSelectedFilesAndCtrlShiftCTheirTexts)
{
    std::wstring link = DataFolder() + L"Example.url";
    WriteBytes(link, Utf16Lines({L"[InternetShortcut]", L"URL=http://example.com/x"}));
    std::wstring missing = root + L"\\missing.txt";
    StartWith({a, missing, folder, L"C:\\a|b", link, L""});
    auto drop = [] {
        std::optional<std::vector<uint8_t>> bytes = ClipboardBytes(CF_HDROP);
        return bytes ? ParseDropFiles(bytes->data(), bytes->size()).names : Lines{L"(none)"};
    };

    // The files that are there, as the file manager's Copy gives them.
    Select({0, 1, 2, 3});
    PressKey('C', true, false);
    EXPECT_EQ(drop(), (Lines{a, folder}));
    std::optional<std::vector<uint8_t>> effect =
        ClipboardBytes(ClipboardFormatId(TClipboardFormatKind::PreferredDropEffect));
    ASSERT_TRUE(effect);
    ASSERT_GE(effect->size(), 4u);
    EXPECT_EQ((*effect)[0], DROPEFFECT_COPY);
    std::optional<std::vector<uint8_t>> name = ClipboardBytes(ClipboardFormatId(TClipboardFormatKind::UnicodeFilename));
    ASSERT_TRUE(name);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(name->data())), a);
    EXPECT_TRUE(IsClipboardFormatAvailable(ClipboardFormatId(TClipboardFormatKind::PIDL)));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    // A single link of ours: its file, and its address as text.
    Select({4});
    PressKey('C', true, false);
    EXPECT_EQ(drop(), (Lines{link}));
    EXPECT_EQ(ClipboardText(), L"http://example.com/x");

    // Nothing there: the clipboard keeps what it had.
    Select({1, 3});
    PressKey('C', true, false);
    EXPECT_EQ(drop(), (Lines{link}));

    // The texts, whatever they are, one a line.
    Select({0, 1, 3, 5});
    PressKey('C', true, true);
    EXPECT_EQ(ClipboardText(), a + L"\r\n" + missing + L"\r\nC:\\a|b\r\n");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));

    EXPECT_EQ(form->Items(), (Lines{a, missing, folder, L"C:\\a|b", link, L""}));
    EXPECT_EQ(form->SelectedIndices(), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_FALSE(FileExists(DefaultList())) << "copying changes nothing, so nothing is saved";
}

TEST_F(MainFormOutgoing, LeftClickBelowTheLastRowClearsTheSelection)
{
    StartWith({a, b, folder});
    SendMessageW(form->ListBox(), LB_SETSEL, TRUE, 0);
    SendMessageW(form->ListBox(), LB_SETSEL, TRUE, 2);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, BelowLastRow());
    Mouse(WM_LBUTTONUP, 0, BelowLastRow());
    EXPECT_TRUE(form->SelectedIndices().empty());

    // On a row the list selects as it always does.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(1));
    Mouse(WM_LBUTTONUP, 0, RowPoint(1));
    EXPECT_EQ(form->SelectedIndices(), std::vector<int>{1});
    EXPECT_EQ(form->Items(), (Lines{a, b, folder}));
    EXPECT_FALSE(FileExists(DefaultList())) << "a click changes no item, so nothing is saved";
}

TEST_F(MainFormOutgoing, OurOwnFileDragDroppedBackChangesNothing)
{
    StartWith({a});
    Lines dragged{a, b, folder};
    form->DropFileSource->SetFiles(dragged);  // as a drag out of the list leaves it
    DropFilesOnList(dragged);
    EXPECT_EQ(form->Items(), (Lines{a}));
    EXPECT_FALSE(FileExists(DefaultList()));

    // The next right press in the list forgets the drag; the same files are then welcome.
    SelectAll();
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(0));
    Mouse(WM_RBUTTONUP, 0, RowPoint(0));
    EXPECT_TRUE(form->DropFileSource->Files().empty());
    DropFilesOnList(dragged);
    EXPECT_EQ(form->Items().size(), 4u);
}

TEST_F(MainFormOutgoing, RightPressForgetsTheLastLinkOnlyOnASelection)
{
    StartWith({a});
    form->DropURLSource->SetURL("http://example.com/");
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(0));  // nothing selected
    Mouse(WM_RBUTTONUP, 0, RowPoint(0));
    EXPECT_EQ(form->DropURLSource->URL(), "http://example.com/");
    SelectAll();
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(0));
    Mouse(WM_RBUTTONUP, 0, RowPoint(0));
    EXPECT_EQ(form->DropURLSource->URL(), "");
}

TEST_F(MainFormOutgoing, GestureGoesOnPastTextsThatAreNoPaths)
{
    std::wstring link = DataFolder() + L"Example.url";
    WriteBytes(link, Utf16Lines({L"[InternetShortcut]", L"URL=http://example.com/"}));
    StartWith({L"", L"   ", L"C:\\a|b", L"C:\\x\x01y", L"C:\\a:b", link, a});
    SelectAll();
    {
        // Held still through the gesture, which then starts the drags; let go in the link
        // drag, which therefore ends without a drop.
        HeldInKeyState right(GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON, 800);
        Mouse(WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(0));
    }
    // The link after the bad texts had its drag.
    EXPECT_EQ(form->DropURLSource->URL(), "http://example.com/");
    EXPECT_EQ(form->DropURLSource->Title(), L"Example");
    EXPECT_TRUE(form->DropFileSource->Files().empty()) << "no button held after the wait: no file drag";
    Mouse(WM_RBUTTONUP, 0, RowPoint(0));
    EXPECT_TRUE(FileTargetOn() && LinkTargetOn());
    EXPECT_EQ(form->Items().size(), 7u);
}

TEST_F(MainFormOutgoing, ShellMenuIsForTheSelectedItemsThatExist)
{
    StartWith({a, root + L"\\missing.txt", L"", L"C:\\a|b", L" ", folder});
    SelectAll();
    HWND list = form->ListBox();
    LONG_PTR listProc = GetWindowLongPtrW(list, GWLP_WNDPROC);
    LONG_PTR formProc = GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC);

    struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"Ctrl + right click", [&] { Mouse(WM_RBUTTONUP, MK_CONTROL, RowPoint(0)); }},
        {"the button", [&] { form->RunCommand(ID_TBRMENU); }},
        {"Ctrl+Menu", [&] {
             HeldInKeyState ctrl(VK_CONTROL);
             SendMessageW(list, WM_KEYDOWN, VK_APPS, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->ContextMenuEx->Files.clear();
        MenuCloser::Seen() = false;
        {
            MenuCloser closer;
            c.open();
        }
        EXPECT_EQ(form->ContextMenuEx->Files, (Lines{a, folder}));
        EXPECT_TRUE(MenuCloser::Seen());
        EXPECT_EQ(GetWindowLongPtrW(list, GWLP_WNDPROC), listProc);
        EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC), formProc);
    }
    EXPECT_EQ(form->Items().size(), 6u);

    // Nothing there: no menu.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(list, LB_SETSEL, TRUE, 1);
    SendMessageW(list, LB_SETSEL, TRUE, 3);
    MenuCloser::Seen() = false;
    {
        MenuCloser closer;
        Mouse(WM_RBUTTONUP, MK_CONTROL, RowPoint(1));
        MSG message;
        DWORD until = GetTickCount() + 500;
        while (GetTickCount() < until && !MenuCloser::Seen())
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
    }
    EXPECT_TRUE(form->ContextMenuEx->Files.empty());
    EXPECT_FALSE(MenuCloser::Seen());
}

}  // namespace
}  // namespace nesk::testing
