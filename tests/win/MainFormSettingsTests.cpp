// Each list's window settings through the real window: what comes back, what a save writes,
// and what the window does with settings far outside sense.
#include "MainFormTestSupport.h"

#include <commctrl.h>

#include "chrome/win32/WindowPlacement.h"

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

// Turns raw file bytes into a string one byte per char, so a settings file compares against narrow
// literals with no decoding.
std::string Ansi(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Converts each wide character to a single char, which gives the same text only while every
// character is below 128.
std::string Text(const std::wstring& text)
{
    return std::string(text.begin(), text.end());  // ASCII paths only
}

void WriteText(const std::wstring& path, const std::string& text)
{
    // Writes the text's bytes as they are, with no mark and no conversion, so each settings file
    // starts exactly as the test spells it.
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool TopMost(HWND window)
{
    // Reads the extended style rather than asking the form, so the check sees what Windows itself
    // holds for stay-on-top.
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The folder of the temporary lists, as their settings section names it.
std::wstring TempSection()
{
    std::wstring folder = TempFolder();
    // TempFolder ends with a backslash; dropping that last character gives the folder as a section
    // header spells it, e.g. "...\nesk-tests\" becomes "...\nesk-tests".
    return folder.substr(0, folder.size() - 1);
}

class MainFormSettingsTest : public MainFormTest {
protected:
    // Settings files sit in the data folder and are named after their list, as Nesk.ini for the
    // default list or Work.Nesk.ini below.
    std::wstring Ini(const std::wstring& name) const { return DataFolder() + name; }
};

TEST_F(MainFormSettingsTest, FirstStartWritesTheEffectiveDefaults)
{
    TMainForm& main = StartWithoutArgument();
    RECT rect = WindowRect(main.Handle());
    int fontSize = main.ListFontSize();
    // FormCloseQuery is what saves on close; the rectangle and font size are read first so the
    // expected file can be built from their live values.
    main.FormCloseQuery();

    char expected[512];
    // Top and Left are fixed in the expected text, while Height, Width and FontSize come from the
    // running window, so only they depend on the machine.
    snprintf(expected, sizeof expected,
             "[Window]\r\nTop=113\r\nLeft=368\r\nHeight=%ld\r\nWidth=%ld\r\nNormal=1\r\nStayOnTop=0\r\n"
             "FontSize=%d\r\nMin=0\r\n\r\n",
             rect.bottom - rect.top, rect.right - rect.left, fontSize);
    EXPECT_EQ(Ansi(ReadBytes(Ini(L"Nesk.ini"))), expected);
    EXPECT_TRUE(FileExists(DataFolder() + L"Recent.lst"));
    EXPECT_EQ(Ansi(ReadBytes(DataFolder() + L"TrayIcon.lst")), "0" + Text(DataFolder()) + "Nesk.lst\r\n");
}

TEST_F(MainFormSettingsTest, NamedListBringsBackItsWindowAndKeepsUnknownEntries)
{
    std::wstring named = TempFolder() + L"Work.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\a"}));
    // The [Other] section and the Custom key are no window settings; they are there to prove that
    // a save keeps what it does not know.
    WriteText(Ini(L"Work.Nesk.ini"), "[Other]\r\nColour=red\r\n\r\n[" + Text(TempSection()) +
                                         "]\r\nTop=150\r\nLeft=200\r\nHeight=420\r\nWidth=640\r\n"
                                         "StayOnTop=1\r\nFontSize=14\r\nCustom=kept\r\n");
    TMainForm& main = Start(named);

    RECT rect = WindowRect(main.Handle());
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 420);
    EXPECT_TRUE(TopMost(main.Handle()));
    // StayOnTop=1 shows both in the extended style and as the pressed toolbar button.
    EXPECT_TRUE(main.TBTopDown());
    EXPECT_EQ(main.ListFontSize(), 14);
    // The stored size must also reach the list box's row height, not just the font size field.
    EXPECT_EQ(SendMessageW(main.ListBox(), LB_GETITEMHEIGHT, 0, 0), 31);
    EXPECT_FALSE(main.PPMinChecked());

    main.FormCloseQuery();
    // Known keys are rewritten where they stood, Custom stays in place, and the two keys the file
    // lacked, Normal and Min, are added at the section's end.
    EXPECT_EQ(Ansi(ReadBytes(Ini(L"Work.Nesk.ini"))),
              "[Other]\r\nColour=red\r\n\r\n[" + Text(TempSection()) +
                  "]\r\nTop=150\r\nLeft=200\r\nHeight=420\r\nWidth=640\r\nStayOnTop=1\r\nFontSize=14\r\n"
                  "Custom=kept\r\nNormal=1\r\nMin=0\r\n\r\n");
    // A named list saves only into its own settings file; Nesk.ini is never created by it.
    EXPECT_FALSE(FileExists(Ini(L"Nesk.ini")));
}

TEST_F(MainFormSettingsTest, MaximizedStateComesBackAndKeepsTheStoredPlace)
{
    std::wstring first = TempFolder() + L"Big.Nesk.log";
    std::wstring second = TempFolder() + L"Small.Nesk.log";
    WriteBytes(first, Utf16Lines({L"### Nesk ###"}));
    WriteBytes(second, Utf16Lines({L"### Nesk ###"}));
    std::string section = "[" + Text(TempSection()) + "]\r\n";
    WriteText(Ini(L"Big.Nesk.ini"), section + "Top=100\r\nLeft=110\r\nHeight=400\r\nWidth=600\r\nNormal=0\r\n");
    WriteText(Ini(L"Small.Nesk.ini"), section + "Top=200\r\nLeft=210\r\nHeight=350\r\nWidth=550\r\nNormal=1\r\n");

    TMainForm& main = Start(first);
    // Start passes SW_HIDE, so the state is only marked for the first showing; the test shows the
    // window maximized by hand next.
    EXPECT_TRUE(main.IsMaximized()) << "not yet shown: maximized when it first appears";
    ShowWindow(main.Handle(), SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(main.Handle()));

    // Saving while zoomed writes the stored restore place, 100/110/400/600, and Normal=0, not the
    // maximized window's rectangle.
    main.SaveSettings();
    EXPECT_EQ(Ansi(ReadBytes(Ini(L"Big.Nesk.ini"))),
              section + "Top=100\r\nLeft=110\r\nHeight=400\r\nWidth=600\r\nNormal=0\r\nStayOnTop=0\r\nFontSize=" +
                  std::to_string(main.ListFontSize()) + "\r\nMin=0\r\n\r\n");

    // A list whose window is not maximized leaves a maximized window maximized; its own
    // place is where the window restores to.
    main.OpenListFile(second);
    // Opening a list stored with Normal=1 does not restore the window; that list's place becomes
    // the restore rectangle, as SW_RESTORE below shows.
    EXPECT_TRUE(IsZoomed(main.Handle()));
    ShowWindow(main.Handle(), SW_RESTORE);
    RECT rect = WindowRect(main.Handle());
    EXPECT_EQ(rect.left, 210);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right - rect.left, 550);
    EXPECT_EQ(rect.bottom - rect.top, 350);
}

TEST_F(MainFormSettingsTest, FoldersTheCodePageCannotNameKeepSectionsOfTheirOwn)
{
    // The same list name in two folders whose names code page 932 turns into the same "??".
    std::wstring folders[] = {TempFolder() + L"\uD55C\uAD6D", TempFolder() + L"\uC870\uC120"};
    // Two different sizes, so each folder reading back its own value proves the two sections did
    // not merge.
    int sizes[] = {11, 16};
    for (int i = 0; i < 2; ++i) {
        CreateDirectoryW(folders[i].c_str(), nullptr);
        std::wstring list = folders[i] + L"\\Same.Nesk.log";
        WriteBytes(list, Utf16Lines({L"### Nesk ###"}));
        TMainForm& main = Start(list);
        main.SetListFontSize(sizes[i]);
        main.FormCloseQuery();
        // Start creates the new window before the old one is released, so the form is reset first
        // and only one window has the list at a time.
        form.reset();
    }
    std::vector<uint8_t> saved = ReadBytes(Ini(L"Same.Nesk.ini"));
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 3), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TMainForm& main = Start(folders[i] + L"\\Same.Nesk.log");
        EXPECT_EQ(main.ListFontSize(), sizes[i]);
        form.reset();
    }
}

TEST_F(MainFormSettingsTest, SettingsFarOutsideSenseLeaveAUsableWindow)
{
    // What the first start gives, to compare against.
    RECT firstStart;
    int systemFontSize;
    {
        TMainForm& main = StartWithoutArgument();
        firstStart = WindowRect(main.Handle());
        systemFontSize = main.ListFontSize();
        form.reset();
    }
    // Each case is the whole Nesk.ini text; the binary one is built with an explicit length so its
    // embedded NUL bytes stay in the string.
    struct Case {
        const char* name;
        std::string ini;
    } cases[] = {
        {"zero font", "[Window]\r\nFontSize=0\r\n"},
        {"negative font", "[Window]\r\nFontSize=-12\r\n"},
        {"huge font", "[Window]\r\nFontSize=10000\r\n"},
        {"geometry beyond 32 bits", "[Window]\r\nTop=99999999999\r\nLeft=-99999999999\r\nWidth=4294967296\r\n"},
        {"minimized marker", "[Window]\r\nTop=-32000\r\nLeft=-32000\r\n"},
        {"zero size", "[Window]\r\nHeight=0\r\nWidth=-5\r\n"},
        {"binary", std::string("\x00\xFF\xFE\x01[Window]\x00\r\nTop=\x80\x81\r\n\x1A\x1B", 26)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data folder, so the previous case's save cannot stand in
        // for this case's file.
        ResetDataFolder();
        WriteText(Ini(L"Nesk.ini"), c.ini);
        TMainForm& main = StartWithoutArgument();
        RECT rect = WindowRect(main.Handle());
        // Every case must come out as if no settings existed: the system font size and the first
        // start's rectangle, corner for corner.
        EXPECT_EQ(main.ListFontSize(), systemFontSize);
        EXPECT_EQ(rect.left, firstStart.left);
        EXPECT_EQ(rect.top, firstStart.top);
        EXPECT_EQ(rect.right, firstStart.right);
        EXPECT_EQ(rect.bottom, firstStart.bottom);
        main.FormCloseQuery();  // and a save writes sound values back
        form.reset();
        std::string saved = Ansi(ReadBytes(Ini(L"Nesk.ini")));
        // Only the font line is looked for, since the geometry written back comes from the window,
        // not from the case.
        EXPECT_NE(saved.find("FontSize=" + std::to_string(systemFontSize) + "\r\n"), std::string::npos) << saved;
    }
}

TEST_F(MainFormSettingsTest, WindowStoredOffEveryMonitorIsCentredWithItsSize)
{
    WriteText(Ini(L"Nesk.ini"), "[Window]\r\nTop=5000\r\nLeft=9000\r\nHeight=400\r\nWidth=600\r\n");
    TMainForm& main = StartWithoutArgument();
    RECT rect = WindowRect(main.Handle());
    EXPECT_EQ(rect.right - rect.left, 600);
    EXPECT_EQ(rect.bottom - rect.top, 400);
    // MONITOR_DEFAULTTONULL gives null for a rectangle on no monitor, so a non-null answer means
    // the window was brought back onto a screen.
    EXPECT_NE(MonitorFromRect(&rect, MONITOR_DEFAULTTONULL), nullptr);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The centres are compared with one pixel of slack because halving an odd width rounds down.
    EXPECT_NEAR((rect.left + rect.right) / 2, screen.right / 2, 1);
}

TEST_F(MainFormSettingsTest, SnapsToTheWorkAreaOnlyWhileDragged)
{
    TMainForm& main = StartWithoutArgument();
    HWND window = main.Handle();
    ShowWindow(window, SW_SHOWNORMAL);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Moves the window by program to the given left edge, 100 below the work area's top, and
    // returns where it ended up.
    auto moveTo = [&](int left) {
        SetWindowPos(window, nullptr, left, work.top + 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return WindowRect(window).left;
    };
    // Sending the message by hand makes the window treat the moves that follow as a user's drag.
    SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
    // 19 pixels from the edge pulls the window onto it while 20 leaves it where it is, so the snap
    // distance lies below 20.
    EXPECT_EQ(moveTo(work.left + 19), work.left);
    EXPECT_EQ(moveTo(work.left + 20), work.left + 20);
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(moveTo(work.left + 5), work.left + 5) << "a move by the program is not a drag";
}

TEST_F(MainFormSettingsTest, SettingsFileHeldByAnotherProgram)
{
    WriteText(Ini(L"Nesk.ini"), "[Window]\r\nFontSize=20\r\n[Other]\r\nKeep=1\r\n");
    // Share mode 0 opens the file exclusively, so the program cannot read it while this handle is
    // open.
    HANDLE lock = CreateFileW(Ini(L"Nesk.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TMainForm& main = StartWithoutArgument();
    EXPECT_NE(main.ListFontSize(), 20) << "unreadable: the window keeps its own";
    // Saving must not replace a file it could not read: its other sections would be lost.
    EXPECT_ANY_THROW(main.SaveSettings());
    CloseHandle(lock);
    // After the lock goes the file still holds both sections byte for byte, so the failed save
    // wrote nothing.
    EXPECT_EQ(Ansi(ReadBytes(Ini(L"Nesk.ini"))), "[Window]\r\nFontSize=20\r\n[Other]\r\nKeep=1\r\n");
    // The throwing save left no Recent.lst behind either.
    EXPECT_FALSE(FileExists(DataFolder() + L"Recent.lst"));
}

}  // namespace
}  // namespace nesk::testing
