// Saves that fail, with a real Nesk.exe: the window still closes, the end of the session is
// never vetoed, the items land in a recovery list, and lists in very deep folders are saved
// without a stray temporary file.
#include "e2e/Driver.h"

#include <gtest/gtest.h>

#include "chrome/CommandIds.h"

namespace nesk::e2e {
namespace {

using Lines = std::vector<std::wstring>;

// Returns bare file names, not paths, of the files matching the wildcard; folders are skipped.
// `folder` must end with a backslash because the pattern is appended straight to it. No match
// gives an empty vector.
std::vector<std::wstring> NamesIn(const std::wstring& folder, const std::wstring& pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// "Recent.lst" is written in the ANSI code page while its paths fit it.
Lines AnsiLines(const std::wstring& path)
{
    std::string bytes = ReadBytes(path);
    int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class Saves : public ::testing::Test {
protected:
    void SetUp() override { ResetDataFolder(); }
    void TearDown() override { ResetDataFolder(); }

    static std::wstring DefaultList() { return DataFolder() + L"Nesk.lst"; }

    // Removes the selected rows as the toolbar button does; returns how long the window took.
    static DWORD RemoveRow(HWND main, int row)
    {
        SendMessageW(ListBox(main), LB_SETSEL, FALSE, -1);
        SendMessageW(ListBox(main), LB_SETSEL, TRUE, row);
        DWORD start = GetTickCount();
        SendMessageW(main, WM_COMMAND, ID_TBCLEAR, 0);
        return GetTickCount() - start;
    }

    // The one recovery list of the data folder whose name begins with `listName`.
    static std::wstring RecoveryList(const std::wstring& listName)
    {
        // EXPECT_EQ instead of ASSERT lets this helper return a value. With no match it returns an
        // empty string, which each caller checks with ASSERT_FALSE.
        std::vector<std::wstring> found = NamesIn(DataFolder(), listName + L" (recovered *).Nesk.log");
        EXPECT_EQ(found.size(), 1u) << "recovery lists of " << Utf8(listName);
        return found.empty() ? std::wstring() : DataFolder() + found.front();
    }

    static void ExpectNoTemporaryFiles(const std::wstring& folder)
    {
        // The data folder may hold BuffFile.tmp and nothing else ending in .tmp; any other
        // temporary file fails the check.
        EXPECT_TRUE(NamesIn(folder, L"*.tmp").empty() ||
                    NamesIn(folder, L"*.tmp") == std::vector<std::wstring>{L"BuffFile.tmp"})
            << Utf8(folder);
    }
};

TEST_F(Saves, AReadOnlyDefaultListStillLetsTheWindowCloseAndKeepsTheEdits)
{
    WriteLines(DefaultList(), {L"C:\\a", L"C:\\b", L"C:\\c"});
    const std::string before = ReadBytes(DefaultList());
    // The read-only attribute makes every save of the default list fail while the window itself
    // keeps working.
    ASSERT_TRUE(SetFileAttributesW(DefaultList().c_str(), FILE_ATTRIBUTE_READONLY));

    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    ASSERT_EQ(ListItems(main).size(), 3u);
    RemoveRow(main, 0);
    EXPECT_EQ(ListItems(main), (Lines{L"C:\\b", L"C:\\c"}));
    ASSERT_TRUE(nesk.Close(15000)) << "the window must close although its list cannot be written";

    // Both the bytes and the read-only attribute must be as they were, so the edit survives only
    // in the recovery list.
    EXPECT_EQ(ReadBytes(DefaultList()), before);
    EXPECT_TRUE(GetFileAttributesW(DefaultList().c_str()) & FILE_ATTRIBUTE_READONLY);
    const std::wstring recovery = RecoveryList(L"Nesk");
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(ReadLines(recovery), (Lines{L"### Nesk ###", L"C:\\b", L"C:\\c"}));
    // The file menu's history leads to it; the settings were written although the list was not.
    Lines recent = AnsiLines(DataFolder() + L"Recent.lst");
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front(), recovery);
    EXPECT_TRUE(FileExists(DataFolder() + L"Nesk.ini"));
    ExpectNoTemporaryFiles(DataFolder());
}

TEST_F(Saves, TheEndOfTheSessionIsAllowedWithAListThatCannotBeWritten)
{
    WriteLines(DefaultList(), {L"C:\\a"});
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    // Held open without any sharing, as a backup program might.
    HANDLE held = CreateFileW(DefaultList().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DWORD_PTR answer = 0;
    // SendMessageTimeoutW returns 0 when the window does not answer within 10 s. An answer of TRUE
    // means the session may end.
    LRESULT sent = SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer);
    CloseHandle(held);
    ASSERT_NE(sent, 0) << "no answer within 10 s";
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    const std::wstring recovery = RecoveryList(L"Nesk");
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(ReadLines(recovery), (Lines{L"### Nesk ###", L"C:\\a"}));

    // Writable again: the next save goes to the list's own file and the recovery list goes.
    RemoveRow(main, 0);
    EXPECT_TRUE(ReadLines(DefaultList()).empty());
    EXPECT_FALSE(FileExists(recovery));
    EXPECT_TRUE(nesk.Close());
}

TEST_F(Saves, ANamedListWhoseFolderVanishesIsNeitherFrozenNorLost)
{
    WriteLines(DefaultList(), {L"C:\\default"});
    const std::string defaultBefore = ReadBytes(DefaultList());
    const std::wstring folder = TempFolder() + L"stick\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring list = folder + L"Work.Nesk.log";
    WriteLines(list, {L"### Nesk ###", L"C:\\1", L"C:\\2", L"C:\\3", L"C:\\4", L"C:\\5"});

    NeskProcess nesk(QuoteArgument(list));
    HWND main = nesk.MainWindow();
    ASSERT_EQ(ListItems(main).size(), 5u);
    // The stick is pulled.
    ASSERT_TRUE(DeleteFileW(list.c_str()));
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));

    // The timings tell the two paths apart: the first failed save takes at least 2.9 s, and later
    // ones finish in under 2 s.
    DWORD first = RemoveRow(main, 0);
    DWORD second = RemoveRow(main, 0);
    DWORD third = RemoveRow(main, 0);
    EXPECT_GE(first, 2900u) << "the first failure goes to the program-wide handler";
    EXPECT_LT(second, 2000u) << "later failures are kept quietly";
    EXPECT_LT(third, 2000u) << "later failures are kept quietly";
    // Rows are removed from the top three times, so C:\1 to C:\3 go and C:\4 and C:\5 remain.
    EXPECT_EQ(ListItems(main), (Lines{L"C:\\4", L"C:\\5"}));
    ASSERT_TRUE(nesk.Close(15000));

    const std::wstring recovery = RecoveryList(L"Work");
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(ReadLines(recovery), (Lines{L"### Nesk ###", L"C:\\4", L"C:\\5"}));
    EXPECT_EQ(ReadBytes(DefaultList()), defaultBefore);
    EXPECT_FALSE(FileExists(list));
    ExpectNoTemporaryFiles(DataFolder());
}

TEST_F(Saves, AListInAFolderOfMoreThan300CharactersIsOpenedSavedAndClosed)
{
    std::wstring folder = TempFolder();
    std::wstring extended = L"\\\\?\\" + folder;
    std::vector<std::wstring> levels;
    while (folder.size() < 330) {
        std::wstring level = std::wstring(40, static_cast<wchar_t>(L'a' + levels.size())) + L"\\";
        folder += level;
        extended += level;
        levels.push_back(extended);
        ASSERT_TRUE(CreateDirectoryW(extended.c_str(), nullptr)) << GetLastError();
    }
    const std::wstring list = folder + L"Deep.Nesk.log";
    WriteLines(L"\\\\?\\" + list, {L"### Nesk ###", L"C:\\one", L"C:\\two", L"C:\\three"});

    {
        NeskProcess nesk(QuoteArgument(list));
        HWND main = nesk.MainWindow();
        EXPECT_EQ(Title(main), L"Nesk - Deep");
        ASSERT_EQ(ListItems(main).size(), 3u);
        DWORD took = RemoveRow(main, 1);
        EXPECT_LT(took, 2000u) << "the save must not fail";
        EXPECT_EQ(ReadLines(L"\\\\?\\" + list), (Lines{L"### Nesk ###", L"C:\\one", L"C:\\three"}));
        EXPECT_TRUE(nesk.Close());
        // An exit code of 0 shows the process ended normally after the close.
        EXPECT_EQ(nesk.ExitCode(), 0u);
    }
    EXPECT_EQ(ReadLines(L"\\\\?\\" + list), (Lines{L"### Nesk ###", L"C:\\one", L"C:\\three"}));
    // Temporary files are checked in the list's own deep folder, where its save writes.
    EXPECT_TRUE(NamesIn(L"\\\\?\\" + folder, L"*.tmp").empty()) << "no stray temporary file";
    EXPECT_TRUE(NamesIn(DataFolder(), L"* (recovered *).Nesk.log").empty());
    Lines recent = AnsiLines(DataFolder() + L"Recent.lst");
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front(), list);

    DeleteFileW((L"\\\\?\\" + list).c_str());
    // The levels are removed deepest first, because a folder can only be removed once it is empty.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) RemoveDirectoryW(it->c_str());
}

}  // namespace
}  // namespace nesk::e2e
