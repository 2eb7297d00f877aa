// The main window's start-up list choice and its saves, on the real data folder.
#include "MainFormTestSupport.h"

#include <algorithm>

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

TEST_F(MainFormTest, StartupChoosesTheListFromTheFirstArgument)
{
    std::wstring named = TempFolder() + L"Work.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b"}));

    // hasArgument separates "no argument" from an argument that is empty, which `argument` alone
    // cannot.
    struct Case {
        const wchar_t* name;
        std::wstring argument;
        bool hasArgument;
        Lines items;
        std::wstring title;
    } cases[] = {
        {L"no argument", L"", false, {L"D:\\default"}, L"Nesk"},
        {L"other text", L"hello", true, {L"D:\\default"}, L"Nesk"},
        {L"switch in another case", L"/new", true, {L"D:\\default"}, L"Nesk"},
        {L"switch", L"/New", true, {}, L"Nesk"},
        {L"missing file", TempFolder() + L"NeverWritten.Nesk.log", true, {L"D:\\default"}, L"Nesk"},
        {L"named list", named, true, {L"C:\\a", L"C:\\b"}, L"Nesk - Work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten on each pass so every case starts from the same default list, whatever the
        // previous form saved.
        WriteBytes(DefaultList(), Utf16Lines({L"D:\\default"}));
        TMainForm& main = Start(c.argument, c.hasArgument);
        EXPECT_EQ(main.Items(), c.items);
        EXPECT_EQ(main.Title(), c.title);
        EXPECT_EQ(SendMessageW(main.ListBox(), LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.items.size()));
        // Destroys the form so the next Start builds a fresh one.
        form.reset();
    }
}

TEST_F(MainFormTest, NewSwitchEmptiesTheDefaultListAtClose)
{
    WriteBytes(DefaultList(), Utf16Lines({L"D:\\default"}));
    TMainForm& main = Start(L"/New");
    main.FormCloseQuery();
    // Just the UTF-16LE byte order mark: an empty list with no lines.
    EXPECT_EQ(ReadBytes(DefaultList()), (std::vector<uint8_t>{0xFF, 0xFE}));
}

TEST_F(MainFormTest, ForeignLineEndsAreRewrittenInOurFormatAtClose)
{
    std::wstring named = TempFolder() + L"Lf.Nesk.log";
    // Another tool's UTF-16LE file with LF only and no break after the last line.
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    // Each character goes out low byte first, then high byte, giving UTF-16LE with bare LF
    // separators.
    for (wchar_t ch : std::wstring(L"### Nesk ###\nC:\\x\nC:\\y"))
        bytes.insert(bytes.end(), {static_cast<uint8_t>(ch & 0xFF), static_cast<uint8_t>(ch >> 8)});
    WriteBytes(named, bytes);
    TMainForm& main = Start(named);
    EXPECT_EQ(main.Items(), (Lines{L"C:\\x", L"C:\\y"}));
    main.FormCloseQuery();
    EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\x", L"C:\\y"}));
}

TEST_F(MainFormTest, VanishedNamedListIsRecreatedNotWrittenIntoTheDefaultList)
{
    WriteBytes(DefaultList(), Utf16Lines({L"D:\\keep"}));
    std::wstring named = TempFolder() + L"Gone.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\item"}));
    TMainForm& main = Start(named);
    // Deleted after start-up, so the save finds the named file gone.
    DeleteFileW(named.c_str());

    main.SaveList();

    // The save recreates the named file and leaves the default list untouched.
    EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\item"}));
    EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\keep"}));
    EXPECT_EQ(main.ListBoxRecent.front(), named);
}

TEST_F(MainFormTest, ListFileIsReadableByOtherProgramsThroughTheListControl)
{
    WriteBytes(DefaultList(), Utf16Lines({L"C:\\日本語\\ファイル.txt", L""}));
    TMainForm& main = StartWithoutArgument();
    wchar_t text[64] = {};
    SendMessageW(main.ListBox(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"C:\\日本語\\ファイル.txt");
    EXPECT_EQ(main.Items().size(), 2u);
}

TEST_F(MainFormTest, FailedSaveLeavesTheOldFileWholeAndReachesTheHandler)
{
    WriteBytes(DefaultList(), Utf16Lines({L"D:\\old"}));
    TMainForm& main = StartWithoutArgument();
    main.SetItems({L"D:\\new"});
    // Held open without sharing, as another program might: the save must fail as a whole.
    HANDLE lock = CreateFileW(DefaultList().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    DWORD start = GetTickCount();
    LRESULT answer = SendMessageW(main.Handle(), WM_QUERYENDSESSION, 0, 0);  // saves through the window procedure
    DWORD elapsed = GetTickCount() - start;
    CloseHandle(lock);
    EXPECT_EQ(answer, TRUE) << "the end of the session is never vetoed";
    // 2900 rather than 3000 leaves room for GetTickCount's coarse resolution.
    EXPECT_GE(elapsed, 2900u) << "the program-wide handler pauses three seconds";
    EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\old"}));
    ASSERT_FALSE(main.ListBoxRecent.empty());
    // The unsaved items land in a recovery list, which becomes the first recent entry.
    EXPECT_EQ(ReadBytes(main.ListBoxRecent.front()), Utf16Lines({L"### Nesk ###", L"D:\\new"}));
}

// The recovery list of the list named `base` in the data folder; empty when there is none.
std::wstring RecoveryListOf(const std::wstring& base)
{
    // The wildcard matches whatever follows "recovered"; only the first match found is returned.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((DataFolder() + base + L" (recovered *).Nesk.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::wstring();
    FindClose(search);
    return DataFolder() + found.cFileName;
}

TEST_F(MainFormTest, AListThatCannotBeWrittenGoesToItsRecoveryListAndBackOnceItCan)
{
    std::wstring named = TempFolder() + L"Work.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\a"}));
    TMainForm& main = Start(named);
    // Read-only makes the save of the named list fail.
    ASSERT_TRUE(SetFileAttributesW(named.c_str(), FILE_ATTRIBUTE_READONLY));

    main.SetItems({L"C:\\a", L"C:\\b"});
    EXPECT_THROW(main.SaveList(), RecoveredSaveFailure) << "the first failure is reported";
    const std::wstring recovery = RecoveryListOf(L"Work");
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(ReadBytes(recovery), Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b"}));
    EXPECT_EQ(main.ListBoxRecent.front(), recovery);

    main.SetItems({L"C:\\a", L"C:\\b", L"C:\\c"});
    EXPECT_NO_THROW(main.SaveList()) << "later failures are kept quietly";
    EXPECT_EQ(ReadBytes(recovery), Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b", L"C:\\c"}));
    // The named file keeps its last good contents while saves go to the recovery list.
    EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\a"}));

    SetFileAttributesW(named.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Once writable again, the save goes back to the named file, deletes the recovery list and
    // drops it from the recent list.
    main.SaveList();
    EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b", L"C:\\c"}));
    EXPECT_FALSE(FileExists(recovery));
    EXPECT_EQ(main.ListBoxRecent.front(), named);
    EXPECT_EQ(std::count(main.ListBoxRecent.begin(), main.ListBoxRecent.end(), recovery), 0);
}

TEST_F(MainFormTest, SwitchingListsGoesAheadWhenTheOutgoingListIsInItsRecoveryList)
{
    WriteBytes(DefaultList(), Utf16Lines({L"D:\\default"}));
    std::wstring named = TempFolder() + L"Gone.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\item"}));
    TMainForm& main = Start(named);
    // Its folder cannot take the file back: a folder now stands where the file was.
    DeleteFileW(named.c_str());
    // A folder at the file's path makes recreating the file fail.
    ASSERT_TRUE(CreateDirectoryW(named.c_str(), nullptr));

    // The switch to the default list completes first, then the recovery failure is thrown.
    EXPECT_THROW(main.PPDefaultClick(), RecoveredSaveFailure) << "reported once the switch is done";
    RemoveDirectoryW(named.c_str());
    // An empty MFile means the default list is active again.
    EXPECT_TRUE(main.MFile.empty());
    EXPECT_EQ(main.Title(), L"Nesk");
    EXPECT_EQ(main.Items(), std::vector<std::wstring>{L"D:\\default"});
    const std::wstring recovery = RecoveryListOf(L"Gone");
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(ReadBytes(recovery), Utf16Lines({L"### Nesk ###", L"C:\\item"}));
}

TEST_F(MainFormTest, CloseClosesWhateverFailed)
{
    WriteBytes(DefaultList(), Utf16Lines({L"D:\\old"}));
    TMainForm& main = StartWithoutArgument();
    main.SetItems({L"D:\\new"});
    ASSERT_TRUE(SetFileAttributesW(DefaultList().c_str(), FILE_ATTRIBUTE_READONLY));
    HWND window = main.Handle();
    SendMessageW(window, WM_CLOSE, 0, 0);
    MSG quit;
    // Removes the quit message that closing the window leaves in this thread's queue.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the test thread's loop goes on
    SetFileAttributesW(DefaultList().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\old"}));
    // The default list's recovery file is named from "Nesk".
    const std::wstring recovery = RecoveryListOf(L"Nesk");
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(ReadBytes(recovery), Utf16Lines({L"### Nesk ###", L"D:\\new"}));
    EXPECT_TRUE(FileExists(DataFolder() + L"Nesk.ini")) << "the settings are written all the same";
}

}  // namespace
}  // namespace nesk::testing
