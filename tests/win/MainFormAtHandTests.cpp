// The window kept at hand: the global hotkey held by the first window only and answered by
// showing and putting back; the drag strip placed and switched with the tray; a drag on the
// strip bringing the window out and its drop appended; the file menu's two switches at its end,
// the Startup shortcut they make read back through IShellLinkW.
#include "MainFormTestSupport.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "chrome/CommandIds.h"
#include "chrome/EdgeStripPlacement.h"
#include "platform/DropFilesBlock.h"
#include "platform/win32/Com.h"
#include "shell/win32/StartupShortcut.h"
#include "win/TestDataObject.h"

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

// Pumps messages, sleeping 5 ms between rounds, until the time has passed, and always at least
// once even for zero. The signed cast keeps the end test right across a GetTickCount wrap: with
// end 0x10 and now 0xFFFFFFF0 the difference is 0x20, still positive, so the loop goes on.
void PumpFor(DWORD milliseconds)
{
    DWORD end = GetTickCount() + milliseconds;
    do {
        PumpMessages();
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Tests the condition before each slice, so one that already holds returns true at once without
// pumping. Otherwise it pumps in 10 ms slices and returns false only once the deadline (3 s by
// default) has passed with the condition still false.
template <class Condition>
bool PumpUntil(Condition condition, DWORD milliseconds = 3000)
{
    DWORD end = GetTickCount() + milliseconds;
    while (!condition()) {
        if (static_cast<LONG>(end - GetTickCount()) <= 0)
            return false;
        PumpFor(10);
    }
    return true;
}

// The bytes go out exactly as given, with no conversion to UTF-16, so each case spells its own
// section headers and CRLF line ends.
void WriteOptions(const std::string& lines)
{
    WriteBytes(DataFolder() + L"Nesk.ini", std::vector<uint8_t>(lines.begin(), lines.end()));
}

// Sends WM_HOTKEY synchronously with the form's own id, as the system posts it on a key press, so
// the handler has run when this returns; no key is pressed, so it works whether or not the
// registration succeeded.
void PressHotkey(HWND window)
{
    SendMessageW(window, WM_HOTKEY, TMainForm::kHotkeyId, 0);
}

// A window of another program that had the focus.
UniqueWindow OtherWindow()
{
    // A plain visible STATIC window of this process, put in front so that it stands for the
    // program that had the focus before the hotkey or the drag.
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                        300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetForegroundWindow(window.get());
    return window;
}

// The whole monitor rectangle (rcMonitor, not the work area) of the monitor nearest the window;
// the strip and the window brought out by a drag are checked against its edges.
RECT MonitorOf(HWND window)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

// Ctrl+Alt+Space is registered system-wide, so a second RegisterHotKey for the same combination
// fails in any window, including one of this process; the probe uses that failure to tell who
// holds the key.
TEST_F(MainFormTest, HotkeyIsHeldByTheFirstWindowOnly)
{
    TMainForm& first = StartWithoutArgument();
    ASSERT_NE(first.AtHandHotkey(), nullptr) << "Ctrl+Alt+Space by default";
    EXPECT_TRUE(first.AtHandHotkey()->Registered()) << first.AtHandHotkey()->Error();
    // The system holds it for the first window: nobody else gets Ctrl+Alt+Space now.
    UniqueWindow probe = OtherWindow();
    EXPECT_FALSE(RegisterHotKey(probe.get(), 7, MOD_CONTROL | MOD_ALT, VK_SPACE));

    // A second window made while the first is still alive.
    std::unique_ptr<TMainForm> second(TMainForm::Create(L"", false, SW_HIDE));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AtHandHotkey(), nullptr) << "a further window does not even try";
    // Destroying the second window must leave the key registered, since that window never held it.
    second.reset();
    EXPECT_FALSE(RegisterHotKey(probe.get(), 7, MOD_CONTROL | MOD_ALT, VK_SPACE)) << "still the first window's";

    // Once the first window is gone, the next window is the first again.
    form.reset();
    // Lets the destroyed window's remaining messages run before the next window is started.
    PumpMessages();
    TMainForm& next = StartWithoutArgument();
    ASSERT_NE(next.AtHandHotkey(), nullptr);
    EXPECT_TRUE(next.AtHandHotkey()->Registered());
}

TEST_F(MainFormTest, HotkeyComesFromNeskIniAndAnEmptyValueSwitchesItOff)
{
    // An unreadable value keeps the default Ctrl+Alt+Space, and an empty one leaves the window
    // with no hotkey object at all.
    struct Case {
        const char* ini;
        bool held;
        UINT modifiers, key;
    } cases[] = {
        {"[Options]\r\nHotkey=Win+Shift+N\r\n", true, MOD_WIN | MOD_SHIFT, 'N'},
        {"[Options]\r\nHotkey=Ctrl+Nonsense\r\n", true, MOD_CONTROL | MOD_ALT, VK_SPACE},  // the default holds
        {"[Options]\r\nHotkey=\r\n", false, 0, 0},
    };
    UniqueWindow probe = OtherWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteOptions(c.ini);
        TMainForm& main = StartWithoutArgument();
        EXPECT_EQ(main.AtHandHotkey() != nullptr, c.held);
        if (c.held) {
            EXPECT_TRUE(main.AtHandHotkey()->Registered());
            // The probe failing on exactly these modifiers and key shows the window registered the
            // combination from Nesk.ini.
            EXPECT_FALSE(RegisterHotKey(probe.get(), 7, c.modifiers, c.key)) << "held by the window";
        }
        // With the key off, or once the window is gone, the default key is free.
        if (!c.held) {
            // Registering and at once releasing it proves nobody holds the default, and leaves it
            // free for the next case's window.
            EXPECT_TRUE(RegisterHotKey(probe.get(), 7, MOD_CONTROL | MOD_ALT, VK_SPACE));
            UnregisterHotKey(probe.get(), 7);
        }
        // Each case starts a new window, so the previous one is destroyed first and its hotkey is
        // released before the next Nesk.ini is read.
        form.reset();
        PumpMessages();
    }
}

TEST_F(MainFormTest, HotkeyAnotherProgramHoldsBreaksNothing)
{
    UniqueWindow other = OtherWindow();
    // Another window takes the combination first; the form still makes its hotkey object and
    // records ERROR_HOTKEY_ALREADY_REGISTERED instead of failing.
    ASSERT_TRUE(RegisterHotKey(other.get(), 7, MOD_CONTROL | MOD_ALT, VK_SPACE));
    TMainForm& main = StartWithoutArgument();
    ASSERT_NE(main.AtHandHotkey(), nullptr);
    EXPECT_FALSE(main.AtHandHotkey()->Registered());
    EXPECT_EQ(main.AtHandHotkey()->Error(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    // The key is not ours: a WM_HOTKEY of another id changes nothing.
    SendMessageW(main.Handle(), WM_HOTKEY, TMainForm::kHotkeyId + 1, 0);
    // The window started hidden, and a WM_HOTKEY with another id leaves it hidden.
    EXPECT_FALSE(IsWindowVisible(main.Handle()));
    // Released so that later tests can register the key again.
    UnregisterHotKey(other.get(), 7);
}

TEST_F(MainFormTest, HotkeyShowsTheWindowFromTheTrayAndPutsItBack)
{
    TMainForm& main = StartWithoutArgument();
    HWND window = main.Handle();
    ShowWindow(window, SW_SHOWNORMAL);
    // The title bar's custom button sends the window into the tray: hidden, with the tray icon
    // shown.
    main.TitleBarPanelCustomButtons0Click();
    ASSERT_FALSE(IsWindowVisible(window));
    ASSERT_TRUE(main.TrayIconVisible());
    UniqueWindow other = OtherWindow();

    // From the tray the first press shows the window, removes the icon, brings it to the front and
    // puts the focus on the list.
    PressHotkey(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(main.TrayIconVisible()) << "out of the tray";
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), main.ListBox());

    // While the window is in front, the next press puts it back where it came from, here the tray.
    PressHotkey(window);
    EXPECT_FALSE(IsWindowVisible(window)) << "back into the tray";
    EXPECT_TRUE(main.TrayIconVisible());
}

TEST_F(MainFormTest, HotkeyBringsTheWindowInFrontAndGivesTheFocusBack)
{
    TMainForm& main = StartWithoutArgument();
    HWND window = main.Handle();
    ShowWindow(window, SW_SHOWNORMAL);
    UniqueWindow other = OtherWindow();
    ASSERT_EQ(GetForegroundWindow(), other.get());

    // The window was already showing, so the first press only brings it in front of the other
    // program.
    PressHotkey(window);
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), main.ListBox());
    // It did not come from the tray, so the second press gives the foreground back to the window
    // that had it and leaves this one visible, with no tray icon.
    PressHotkey(window);
    EXPECT_EQ(GetForegroundWindow(), other.get()) << "the window that was in front is in front again";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(main.TrayIconVisible());

    // Minimized: restored, then minimized again.
    ShowWindow(window, SW_MINIMIZE);
    // Another program is put in front, so the press starts from a minimized window that does not
    // have the focus.
    SetForegroundWindow(other.get());
    PressHotkey(window);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    PressHotkey(window);
    EXPECT_TRUE(IsIconic(window));
}

TEST_F(MainFormTest, DragStripStandsWhileTheWindowIsInTheTray)
{
    // EdgeStrip=1 makes the strip object at start, but it stands only while the window is in the
    // tray.
    WriteOptions("[Options]\r\nEdgeStrip=1\r\n");
    TMainForm& main = StartWithoutArgument();
    HWND window = main.Handle();
    ShowWindow(window, SW_SHOWNORMAL);
    ASSERT_NE(main.AtHandStrip(), nullptr);
    EXPECT_FALSE(main.AtHandStrip()->Active()) << "not while the window shows";

    main.TitleBarPanelCustomButtons0Click();
    ASSERT_TRUE(main.AtHandStrip()->Active());
    HWND strip = main.AtHandStrip()->Window();
    EXPECT_TRUE(IsWindowVisible(strip));
    RECT monitor = MonitorOf(window);
    RECT placed{};
    GetWindowRect(strip, &placed);
    // The expected place comes from EdgeStripRect for this monitor's rectangle at the strip's own
    // DPI, compared edge by edge.
    ScreenRect expected = EdgeStripRect({monitor.left, monitor.top, monitor.right, monitor.bottom},
                                        main.AtHandStrip()->Dpi());
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.right, expected.right);
    EXPECT_EQ(placed.top, expected.top);
    EXPECT_EQ(placed.bottom, expected.bottom);

    // Out by the tray icon, and by the hotkey: the strip goes.
    main.TrayIconClick();
    EXPECT_FALSE(main.AtHandStrip()->Active());
    main.TitleBarPanelCustomButtons0Click();
    EXPECT_TRUE(main.AtHandStrip()->Active());
    PressHotkey(window);
    EXPECT_FALSE(main.AtHandStrip()->Active());
    EXPECT_FALSE(IsWindowVisible(strip));
}

TEST_F(MainFormTest, DragStripStandsFromTheStartInTheTray)
{
    // Min=1 in [Window] starts the window in the tray, so the strip stands at once without any
    // click.
    WriteOptions("[Window]\r\nMin=1\r\n[Options]\r\nEdgeStrip=1\r\n");
    TMainForm& main = StartWithoutArgument();
    ASSERT_FALSE(IsWindowVisible(main.Handle()));
    ASSERT_NE(main.AtHandStrip(), nullptr);
    EXPECT_TRUE(main.AtHandStrip()->Active());
}

// Each test starts from a one-item list, two files written as b then a, and the window at 100,120
// sized 640 by 420 with that rectangle kept in before, then sent to the tray with another program
// in front and a CF_HDROP data object listing b before a.
class MainFormStripDrag : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        WriteOptions("[Options]\r\nEdgeStrip=1\r\n");
        WriteBytes(DefaultList(), Utf16Lines({L"C:\\first"}));
        folder = TempFolder();
        for (const wchar_t* name : {L"b.txt", L"a.txt"})
            WriteBytes(folder + name, {'x'});
        TMainForm& main = StartWithoutArgument();
        ShowWindow(main.Handle(), SW_SHOWNORMAL);
        SetWindowPos(main.Handle(), nullptr, 100, 120, 640, 420, SWP_NOZORDER);
        GetWindowRect(main.Handle(), &before);
        main.TitleBarPanelCustomButtons0Click();
        ASSERT_TRUE(main.AtHandStrip()->Active());
        other = OtherWindow();
        data.Add(CF_HDROP, BuildDropFiles({folder + L"b.txt", folder + L"a.txt"}));
    }

    // The strip's IDropTarget methods are called directly rather than through a system drag loop;
    // the const_cast is needed because AtHandStrip gives a const pointer while those methods are
    // not const.
    IDropTarget* Strip() { return const_cast<EdgeStrip*>(form->AtHandStrip()); }
    POINTL OnStrip()
    {
        RECT monitor = MonitorOf(form->Handle());
        // One pixel in from the monitor's right edge, at height 200.
        return POINTL{monitor.right - 1, 200};
    }

    std::wstring folder;
    RECT before{};
    UniqueWindow other;
    TestDataObject data;
};

TEST_F(MainFormStripDrag, DropOnTheStripIsAppendedAndTheWindowStaysOut)
{
    HWND window = form->Handle();
    DWORD effect = DROPEFFECT_COPY;
    // Entering the strip brings the window out at the right edge, keeping its top, width and
    // height from before, without taking the focus from the drag's program.
    ASSERT_EQ(Strip()->DragEnter(&data, 0, OnStrip(), &effect), S_OK);
    ASSERT_TRUE(IsWindowVisible(window)) << "out beside the edge";
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, MonitorOf(window).right);
    EXPECT_EQ(rect.top, before.top);
    EXPECT_EQ(rect.right - rect.left, before.right - before.left);
    EXPECT_EQ(rect.bottom - rect.top, before.bottom - before.top);
    EXPECT_EQ(GetForegroundWindow(), other.get()) << "the drag's program keeps the focus";

    effect = DROPEFFECT_COPY;
    ASSERT_EQ(Strip()->Drop(&data, 0, OnStrip(), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    // The dropped files come after the existing item in ascending order, though the data object
    // lists b before a.
    Lines expected{L"C:\\first", folder + L"a.txt", folder + L"b.txt"};
    // The list can still change after Drop returns, so messages are pumped until all three items
    // are there.
    ASSERT_TRUE(PumpUntil([&] { return form->Items().size() == 3; }));
    EXPECT_EQ(form->Items(), expected) << "appended, ascending";
    // The window stays out after the drop, so the strip is taken down once the drag ends.
    ASSERT_TRUE(PumpUntil([&] { return !form->AtHandStrip()->Active(); })) << "the drag ended";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(form->TrayIconVisible()) << "out of the tray for good";
}

TEST_F(MainFormStripDrag, DragEndingWithoutADropPutsTheWindowBack)
{
    HWND window = form->Handle();
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(Strip()->DragEnter(&data, 0, OnStrip(), &effect), S_OK);
    ASSERT_TRUE(IsWindowVisible(window));
    // A drag that leaves without a drop: the window goes back into the tray, the strip stands
    // again and the list is unchanged.
    Strip()->DragLeave();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); })) << "back into the tray";
    EXPECT_TRUE(form->TrayIconVisible());
    EXPECT_TRUE(form->AtHandStrip()->Active()) << "ready for the next drag";
    EXPECT_EQ(form->Items(), Lines{L"C:\\first"});
}

// The checks of a menu item as the user sees them when the menu opens.
bool Checked(TMainForm& main, int id)
{
    // Opening the file menu first sets its checks as the user would see them, then the state is
    // read by command id.
    main.PPFilePopup();
    return (GetMenuState(main.FileMenu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST_F(MainFormTest, TheTwoSwitchesStandAtTheEndOfTheFileMenu)
{
    TMainForm& main = StartWithoutArgument();
    main.PPFilePopup();
    HMENU menu = main.FileMenu();
    // 16 items: ID_PPMIN stays at 10 and the submenu at 12, then a separator at 13 and the edge
    // strip and Startup switches at 14 and 15.
    int count = GetMenuItemCount(menu);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(GetSubMenu(menu, 12) != nullptr, true) << "the tray pictures keep their place";
    EXPECT_EQ(GetMenuState(menu, 13, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(menu, 14), static_cast<UINT>(ID_PPEDGESTRIP));
    EXPECT_EQ(GetMenuItemID(menu, 15), static_cast<UINT>(ID_PPSTARTUP));
    EXPECT_EQ(GetMenuItemID(menu, 10), static_cast<UINT>(ID_PPMIN));
}

TEST_F(MainFormTest, EdgeStripSwitchIsKeptInNeskIni)
{
    TMainForm& main = StartWithoutArgument();
    EXPECT_FALSE(Checked(main, ID_PPEDGESTRIP));
    EXPECT_EQ(main.AtHandStrip(), nullptr);

    // The command flips the switch: it makes the strip, checks the item and writes EdgeStrip=1 to
    // Nesk.ini.
    ASSERT_TRUE(main.RunCommand(ID_PPEDGESTRIP));
    EXPECT_TRUE(Checked(main, ID_PPEDGESTRIP));
    ASSERT_NE(main.AtHandStrip(), nullptr);
    std::vector<uint8_t> ini = ReadBytes(DataFolder() + L"Nesk.ini");
    // The file is searched as narrow text, so the test expects those bytes to be written as plain
    // characters.
    EXPECT_NE(std::string(ini.begin(), ini.end()).find("EdgeStrip=1"), std::string::npos);

    // A window started now finds it on.
    form.reset();
    PumpMessages();
    // A new window reads the switch back on; running the command again removes the strip and
    // writes EdgeStrip=0.
    TMainForm& again = StartWithoutArgument();
    EXPECT_NE(again.AtHandStrip(), nullptr);
    EXPECT_TRUE(Checked(again, ID_PPEDGESTRIP));
    ASSERT_TRUE(again.RunCommand(ID_PPEDGESTRIP));
    EXPECT_FALSE(Checked(again, ID_PPEDGESTRIP));
    EXPECT_EQ(again.AtHandStrip(), nullptr);
    ini = ReadBytes(DataFolder() + L"Nesk.ini");
    EXPECT_NE(std::string(ini.begin(), ini.end()).find("EdgeStrip=0"), std::string::npos);
}

struct ReadBack {
    std::wstring target, arguments;
};

// Loads the .lnk through a ShellLink object and its IPersistFile, reading the path raw
// (SLGP_RAWPATH, with no environment variables expanded) and the arguments. Failures are non-fatal
// expectations and the buffers start zeroed, so a shortcut that cannot be read gives empty
// strings.
ReadBack ReadShortcut(const std::wstring& path)
{
    ComPtr<IShellLinkW> link;
    EXPECT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()));
    ComPtr<IPersistFile> file = link.As<IPersistFile>();
    EXPECT_HRESULT_SUCCEEDED(file->Load(path.c_str(), STGM_READ));
    wchar_t target[MAX_PATH] = {}, arguments[1024] = {};
    EXPECT_HRESULT_SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH));
    EXPECT_HRESULT_SUCCEEDED(link->GetArguments(arguments, 1024));
    return {target, arguments};
}

// Deletes every Nesk*.lnk in the Startup folder, so that no shortcut from an earlier run makes the
// switch show checked from the start.
void RemoveNeskShortcuts()
{
    std::wstring folder = StartupFolder() + L"\\";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"Nesk*.lnk").c_str(), &found);
    // Nothing matched: the search handle is invalid, so there is nothing to close.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        DeleteFileW((folder + found.cFileName).c_str());
    while (FindNextFileW(search, &found));
    FindClose(search);
}

TEST_F(MainFormTest, StartupSwitchMakesAndRemovesTheShortcut)
{
    ASSERT_FALSE(StartupFolder().empty());
    // Makes sure the Startup folder exists; if it already does the call just fails and changes
    // nothing.
    CreateDirectoryW(StartupFolder().c_str(), nullptr);
    RemoveNeskShortcuts();
    // A named list file whose first line is the list header; the expected shortcut name keeps the
    // part before ".Nesk.log", giving "Nesk - Work.lnk", and its argument is the quoted path.
    std::wstring named = TempFolder() + L"Work.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\x"}));
    struct Case {
        std::wstring argument;
        bool hasArgument;
        std::wstring fileName, arguments;
    } cases[] = {
        {L"", false, L"Nesk.lnk", L""},
        {named, true, L"Nesk - Work.lnk", L"\"" + named + L"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasArgument ? "a named list" : "the default list");
        TMainForm& main = Start(c.argument, c.hasArgument);
        std::wstring shortcut = StartupFolder() + L"\\" + c.fileName;
        EXPECT_FALSE(Checked(main, ID_PPSTARTUP));
        // Running the switch makes the shortcut, pointing at this program with the list's
        // argument, and the item reads as checked.
        ASSERT_TRUE(main.RunCommand(ID_PPSTARTUP));
        ASSERT_TRUE(FileExists(shortcut));
        ReadBack read = ReadShortcut(shortcut);
        EXPECT_EQ(read.target, ProgramPath());
        EXPECT_EQ(read.arguments, c.arguments);
        EXPECT_TRUE(Checked(main, ID_PPSTARTUP));

        // Running it again deletes the shortcut and clears the check.
        ASSERT_TRUE(main.RunCommand(ID_PPSTARTUP));
        EXPECT_FALSE(FileExists(shortcut));
        EXPECT_FALSE(Checked(main, ID_PPSTARTUP));
        form.reset();
        PumpMessages();
    }
    RemoveNeskShortcuts();
}

}  // namespace
}  // namespace nesk::testing
