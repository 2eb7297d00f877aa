// Nesk.exe driven as a user drives it: keys typed into its list and clicks on its toolbar
// and title bar, sent from this second program, with the list file checked after each step.
#include "e2e/Driver.h"

#include <commctrl.h>
#include <shellapi.h>
#include <gtest/gtest.h>

namespace nesk::e2e {
namespace {

using Lines = std::vector<std::wstring>;

constexpr int kToolbarId = 101;
constexpr int kOpen = 1000, kExists = 1004;  // the toolbar buttons' command numbers

// The data folder is emptied before and after each test, so every test writes its own Nesk.lst and
// nothing carries over.
class Commands : public ::testing::Test {
protected:
    void SetUp() override { ResetDataFolder(); }
    void TearDown() override { ResetDataFolder(); }

    std::wstring DefaultList() const { return DataFolder() + L"Nesk.lst"; }

    // Brings the window to the front; its list then has the keyboard focus.
    static void Activate(HWND main)
    {
        SetForegroundWindow(main);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; })) << "Nesk did not come to the front";
    }

    // Presses the held keys in order, taps the key, then releases the held keys in the same order,
    // all in one SendInput call. Ctrl+Shift+C gives Ctrl, Shift, C down; C up; Ctrl up, Shift up.
    static void Keys(std::initializer_list<WORD> held, WORD key)
    {
        std::vector<INPUT> inputs;
        auto add = [&](WORD vk, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        for (WORD vk : held)
            add(vk, false);
        add(key, false);
        add(key, true);
        for (WORD vk : held)
            add(vk, true);
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    // The pointer is moved first because the button events carry no position and land wherever it
    // stands.
    static void ClickAt(POINT point)
    {
        SetCursorPos(point.x, point.y);
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, inputs, sizeof(INPUT));
    }

    // The middle of a toolbar button on the screen, asked of the toolbar in its own process.
    static POINT ButtonPoint(const NeskProcess& nesk, HWND main, int id)
    {
        HWND toolbar = GetDlgItem(main, kToolbarId);
        // TB_GETRECT writes its RECT through a pointer in the toolbar's own process. So a
        // RECT-sized block is committed in Nesk's process, read back after the message and then
        // released.
        void* remote = VirtualAllocEx(nesk.Handle(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
        RECT rect{};
        SendMessageW(toolbar, TB_GETRECT, id, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(nesk.Handle(), remote, &rect, sizeof rect, nullptr);
        VirtualFreeEx(nesk.Handle(), remote, 0, MEM_RELEASE);
        // The rectangle is in the toolbar's client coordinates; its middle is turned into screen
        // coordinates for ClickAt.
        POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(toolbar, &middle);
        return middle;
    }

    // Clears every row first (index -1), then selects each given row, so only those rows end up
    // selected.
    static void Select(HWND main, std::initializer_list<int> rows)
    {
        SendMessageW(ListBox(main), LB_SETSEL, FALSE, -1);
        for (int row : rows)
            SendMessageW(ListBox(main), LB_SETSEL, TRUE, row);
    }

    // Nesk saves in its own process after each step, so the file is polled until it exists and
    // holds exactly these lines or WaitFor gives up.
    bool ListFileIs(const Lines& expected)
    {
        return WaitFor([&] { return FileExists(DefaultList()) && ReadLines(DefaultList()) == expected; });
    }
};

TEST_F(Commands, KeysAndButtonsEditTheListAndEachStepIsSaved)
{
    std::wstring folder = TempFolder();
    std::wstring one = folder + L"一.txt", two = folder + L"二.txt", three = folder + L"三.txt";
    for (const auto& path : {one, two, three})
        WriteBytes(path, "x");
    std::wstring gone = L"C:\\nothing\\gone.txt";
    // A five-row list with one missing path and one path twice, so every command below has
    // something to act on.
    WriteLines(DefaultList(), {one, two, gone, three, one});
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    Activate(main);

    // Ctrl+X on the second and fourth rows, then Ctrl+V in front of the first.
    Select(main, {1, 3});
    Keys({VK_CONTROL}, 'X');
    // Cutting rows 1 and 3 (two and three) leaves one, gone, one.
    ASSERT_TRUE(ListFileIs({one, gone, one}));
    EXPECT_EQ(ListItems(main), (Lines{one, gone, one}));
    Select(main, {0});
    Keys({VK_CONTROL}, 'V');
    // Pasting with row 0 selected puts the cut rows in front: two, three, one, gone, one.
    ASSERT_TRUE(ListFileIs({two, three, one, gone, one}));

    // Remove missing by a click on its button; remove duplicates by Alt and its letter.
    ClickAt(ButtonPoint(nesk, main, kExists));
    // Remove missing drops only gone; the second one is a duplicate, not a missing file.
    ASSERT_TRUE(ListFileIs({two, three, one, one}));
    Keys({VK_MENU}, 'U');
    // Alt+U removes duplicates and keeps one "one", in the position shown.
    ASSERT_TRUE(ListFileIs({two, three, one}));
    EXPECT_EQ(ListItems(main), (Lines{two, three, one}));

    // The window's own close button: the list is saved once more and the program ends.
    DeleteFileW(DefaultList().c_str());
    RECT window{};
    GetWindowRect(main, &window);
    // Clicks 20 pixels in from the window's right side and 18 down from its top, the spot aimed at
    // for the close button.
    ClickAt(POINT{window.right - 20, window.top + 18});
    ASSERT_TRUE(nesk.WaitForExit());
    EXPECT_EQ(ReadLines(DefaultList()), (Lines{two, three, one}));
}

TEST_F(Commands, OpeningReportsWhatTheShellCannotOpenAndSkipsWhatIsMissing)
{
    std::wstring folder = TempFolder();
    std::wstring odd = folder + L"no-program-for-this.nesk-unknown";
    WriteBytes(odd, "x");
    WriteLines(DefaultList(), {L"C:\\nothing\\gone.txt", odd});
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    Activate(main);

    Select(main, {0});
    // Enter opens the selected row, which is a missing file. Waiting half a second gives a message
    // box time to appear if one were shown.
    Keys({}, VK_RETURN);
    Sleep(500);
    EXPECT_FALSE(FindMessageBox(nesk.Id()).has_value()) << "a missing item is skipped without a word";

    Select(main, {1});
    // The file exists but its extension has no program. Opening it is expected to bring up the
    // error box with the caption and text below.
    ClickAt(ButtonPoint(nesk, main, kOpen));
    MessageBoxInfo box = WaitForMessageBox(nesk.Id());
    EXPECT_EQ(box.caption, L"Nesk - エラー");
    EXPECT_EQ(box.text, L"起動できません");
    PressButton(box.window);
    ASSERT_TRUE(nesk.Close());
    // Opening changes nothing: the list file keeps both rows, the missing one too.
    EXPECT_EQ(ReadLines(DefaultList()), (Lines{L"C:\\nothing\\gone.txt", odd}));
}

// What this program, another one, reads from the clipboard Nesk wrote.
Lines ClipboardFiles()
{
    Lines files;
    // A busy clipboard gives a line that never equals a list of paths, so a WaitFor around this
    // call simply tries again.
    if (!OpenClipboard(nullptr))
        return {L"(clipboard busy)"};
    if (auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        // An index of 0xFFFFFFFF asks for the number of files. With a null buffer each call
        // returns a name's length without its null, hence the +1 on allocation. The resize then
        // trims to the characters actually copied.
        UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT k = 0; k < count; ++k) {
            std::wstring name(DragQueryFileW(drop, k, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, k, name.data(), static_cast<UINT>(name.size())));
            files.push_back(name);
        }
    }
    CloseClipboard();
    return files;
}

std::wstring ClipboardText()
{
    // "(none)" stands for a clipboard with no Unicode text; it differs from every expected value.
    std::wstring text = L"(none)";
    if (!OpenClipboard(nullptr))
        return L"(clipboard busy)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data)))
            text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Uses one missing file among two real ones, so the file copy and the text copy can be told apart.
TEST_F(Commands, CtrlCAndCtrlShiftCAreReadBackByAnotherProgramAndDeleteRemoves)
{
    std::wstring folder = TempFolder();
    std::wstring one = folder + L"one.txt", two = folder + L"two.txt";
    WriteBytes(one, "1");
    WriteBytes(two, "2");
    std::wstring gone = L"C:\\nothing\\gone.txt";
    WriteLines(DefaultList(), {one, gone, two});
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    Activate(main);

    Select(main, {0, 1, 2});
    Keys({VK_CONTROL}, 'C');
    // Ctrl+C puts only the existing files on the clipboard as CF_HDROP, so gone is left out.
    EXPECT_TRUE(WaitFor([&] { return ClipboardFiles() == Lines{one, two}; })) << "the files that are there";
    Keys({VK_CONTROL, VK_SHIFT}, 'C');
    // Ctrl+Shift+C copies every selected path as text, missing ones included, joined by CRLF in
    // list order.
    EXPECT_TRUE(WaitFor([&] { return ClipboardText() == one + L"\r\n" + gone + L"\r\n" + two; }));
    EXPECT_EQ(ListItems(main), (Lines{one, gone, two})) << "copying changes nothing";

    Select(main, {1});
    Keys({}, VK_DELETE);
    ASSERT_TRUE(ListFileIs({one, two}));
    // Delete removes the row from the list only; the files on disk are untouched.
    EXPECT_TRUE(FileExists(one) && FileExists(two));
}

}  // namespace
}  // namespace nesk::e2e
