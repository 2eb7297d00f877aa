// The window and its list file changed by others: taken in with the window's edits on top,
// refused when it is no list, and waited for while another program holds it at start-up.
#include "MainFormTestSupport.h"

#include "chrome/win32/Texts.h"
#include "resource.h"

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

// Runs the window's messages until `done` holds or `milliseconds` pass; true when it held.
template <class Condition>
bool PumpUntil(Condition done, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

// Writes as another program would: a new file moved over the old one. The time is set apart
// from the window's own save, as a later write would have it.
void WriteAsAnotherProgram(const std::wstring& path, const Lines& lines)
{
    std::wstring temporary = path + L".other.tmp";
    WriteBytes(temporary, Utf16Lines(lines));
    HANDLE file = CreateFileW(temporary.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER later{{now.dwLowDateTime, now.dwHighDateTime}};
    later.QuadPart += 20000000;  // two seconds on
    FILETIME written{later.LowPart, later.HighPart};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    ASSERT_TRUE(MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
}

void SelectRow(HWND list, int row)
{
    SendMessageW(list, LB_SETSEL, TRUE, row);
}

TEST_F(MainFormTest, AListFileChangedBehindTheWindowIsTakenInWithTheSelectionOnItsItems)
{
    std::wstring named = TempFolder() + L"Shared.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b", L"C:\\c"}));
    TMainForm& main = Start(named);
    SelectRow(main.ListBox(), 1);  // C:\b

    WriteAsAnotherProgram(named, {L"### Nesk ###", L"C:\\new", L"C:\\a", L"C:\\b", L"C:\\c"});
    // No call into the window: the folder's change notification must bring it.
    ASSERT_TRUE(PumpUntil([&] { return main.Items().size() == 4; }, 5000)) << "no change notification arrived";

    EXPECT_EQ(main.Items(), (Lines{L"C:\\new", L"C:\\a", L"C:\\b", L"C:\\c"}));
    EXPECT_EQ(main.SelectedIndices(), std::vector<int>{2}) << "the selection stays on C:\\b";
    EXPECT_EQ(SendMessageW(main.ListBox(), LB_GETCOUNT, 0, 0), 4);
    // Nothing of this window's was missing from the file: it is not written again.
    EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\new", L"C:\\a", L"C:\\b", L"C:\\c"}));
}

TEST_F(MainFormTest, AnEditSavedOntoAChangedFileKeepsBothEdits)
{
    WriteBytes(DefaultList(), Utf16Lines({L"C:\\a", L"C:\\b", L"C:\\c"}));
    TMainForm& main = StartWithoutArgument();
    // Another window appended one and removed one; this window's notification has not come yet.
    WriteAsAnotherProgram(DefaultList(), {L"C:\\a", L"C:\\c", L"C:\\theirs"});
    SelectRow(main.ListBox(), 0);
    main.TBClearClick();  // this window removes C:\a and saves

    EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"C:\\c", L"C:\\theirs"}));
    EXPECT_EQ(main.Items(), (Lines{L"C:\\c", L"C:\\theirs"}));
}

TEST_F(MainFormTest, AFileThatIsNoListIsNotTakenInAndTheNextSaveWritesTheItemsBack)
{
    std::wstring named = TempFolder() + L"Work.Nesk.log";
    WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b"}));
    TMainForm& main = Start(named);
    WriteAsAnotherProgram(named, {L"some notes", L"that are no list"});
    main.ListFileChanged();
    PumpMessages();
    EXPECT_EQ(main.Items(), (Lines{L"C:\\a", L"C:\\b"}));

    SelectRow(main.ListBox(), 1);
    main.TBClearClick();
    EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\a"}));
}

TEST_F(MainFormTest, AListHeldAtStartUpIsNeverWrittenOverAndTakenInOnceItCanBeRead)
{
    struct Case {
        const wchar_t* name;
        bool named;
    } cases[] = {{L"the default list", false}, {L"a named list from the command line", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring named = TempFolder() + L"Held.Nesk.log";
        WriteBytes(DefaultList(), Utf16Lines({L"D:\\default"}));
        WriteBytes(named, Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b"}));
        const std::wstring held = c.named ? named : DefaultList();
        const std::vector<uint8_t> before = ReadBytes(held);
        HANDLE lock = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);

        DWORD start = GetTickCount();
        TMainForm& main = c.named ? Start(named) : StartWithoutArgument();
        EXPECT_LT(GetTickCount() - start, 2000u) << "no pause: the title says it";
        EXPECT_TRUE(main.ListUnread());
        const std::wstring plain = c.named ? L"Nesk - Held" : L"Nesk";
        EXPECT_EQ(main.Title(), plain + Text(IDS_LIST_UNREAD));

        // The user adds an item meanwhile; every save leaves the held file alone.
        main.SetItems({L"C:\\mine"});
        main.ListChanged();
        main.RetryUnreadList();
        EXPECT_TRUE(main.ListUnread());
        CloseHandle(lock);
        EXPECT_EQ(ReadBytes(held), before);
        EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\default"}));

        // Released: the timer reads it, and the user's item joins what was there.
        ASSERT_TRUE(PumpUntil([&] { return !main.ListUnread(); }, 5000)) << "the held list was not read again";
        EXPECT_EQ(main.Title(), plain);
        if (c.named) {
            EXPECT_EQ(main.Items(), (Lines{L"C:\\a", L"C:\\b", L"C:\\mine"}));
            EXPECT_EQ(ReadBytes(named), Utf16Lines({L"### Nesk ###", L"C:\\a", L"C:\\b", L"C:\\mine"}));
            EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\default"})) << "the default list was never opened";
        } else {
            EXPECT_EQ(main.Items(), (Lines{L"D:\\default", L"C:\\mine"}));
            EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\default", L"C:\\mine"}));
        }
        form.reset();
        PumpMessages();
        ResetDataFolder();
    }
}

TEST_F(MainFormTest, AListStillHeldAtCloseLeavesItsFileAloneAndTheAdditionsInARecoveryList)
{
    WriteBytes(DefaultList(), Utf16Lines({L"D:\\default"}));
    HANDLE lock = CreateFileW(DefaultList().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TMainForm& main = StartWithoutArgument();
    main.SetItems({L"C:\\mine"});
    main.FormCloseQuery();
    CloseHandle(lock);

    EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines({L"D:\\default"}));
    ASSERT_FALSE(main.ListBoxRecent.empty());
    EXPECT_NE(main.ListBoxRecent.front().find(L"Nesk (recovered "), std::wstring::npos);
    EXPECT_EQ(ReadBytes(main.ListBoxRecent.front()), Utf16Lines({L"### Nesk ###", L"C:\\mine"}));
}

TEST_F(MainFormTest, TheHistoryAndTheTrayFileTakeThisWindowsChangeOnTopOfAnothers)
{
    std::wstring mine = TempFolder() + L"Mine.Nesk.log";
    std::wstring theirs = TempFolder() + L"Theirs.Nesk.log";
    WriteBytes(mine, Utf16Lines({L"### Nesk ###", L"C:\\a"}));
    WriteBytes(theirs, Utf16Lines({L"### Nesk ###", L"C:\\b"}));
    TMainForm& main = Start(mine);
    // Another window opens its list and chooses its tray picture after this one started.
    WriteBytes(DataFolder() + L"Recent.lst", Utf16Lines({theirs}));
    WriteBytes(DataFolder() + L"TrayIcon.lst", Utf16Lines({L"2" + theirs}));

    main.PPTrayIconClick(1);
    main.FormCloseQuery();

    EXPECT_EQ(ReadBytes(DataFolder() + L"Recent.lst"), Utf16Lines({mine, theirs}));
    EXPECT_EQ(ReadBytes(DataFolder() + L"TrayIcon.lst"), Utf16Lines({L"2" + theirs, L"1" + mine}));
}

}  // namespace
}  // namespace nesk::testing
