// Paths turned into the shell folder and child identifier lists its context menu is built
// from, on the real shell.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "DropTestSupport.h"
#include "support/TestFiles.h"
#include "shell/IdLists.h"
#include "shell/win32/ShellIdLists.h"

namespace nesk::testing {
namespace {

size_t ItemCount(const ITEMIDLIST* list)
{
    return IdListItemCount(reinterpret_cast<const uint8_t*>(list));
}

// How `folder` names one of its children for parsing: the full path for file-system items,
// or with SHGDN_INFOLDER its own name.
std::wstring ParsingName(IShellFolder* folder, const ITEMIDLIST* child, SHGDNF flags = SHGDN_FORPARSING)
{
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(child, flags, &name)))
        return L"<no name>";
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&name, child, &text)))
        return L"<no name>";
    std::wstring result(text);
    CoTaskMemFree(text);
    return result;
}

// My Computer's own list: one item below the desktop.
UniquePidl MyComputerList()
{
    ITEMIDLIST* drives = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)))
        return nullptr;
    return UniquePidl(drives);
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

TEST(ShellIdLists, FilesOfOneFolderGiveThatFolderAndOneChildListEach)
{
    std::wstring folder = FreshFolder(L"nesk-ids-one");
    MakeFile(folder + L"\\a.txt");
    MakeFile(folder + L"\\b.txt");
    MakeFolder(folder + L"\\sub");

    ComPtr<IShellFolder> shellFolder;
    TPItemIDListArray items;
    // A folder written with a trailing backslash is the folder, not an empty name after it.
    ASSERT_TRUE(GetFolderAndItems({folder + L"\\a.txt", folder + L"\\b.txt", folder + L"\\sub\\"}, shellFolder, items));
    ASSERT_TRUE(shellFolder);
    ASSERT_EQ(items.size(), 3u);
    const wchar_t* names[] = {L"\\a.txt", L"\\b.txt", L"\\sub"};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(ItemCount(items[i].get()), 1u) << i;
        EXPECT_PRED2(SamePath, ParsingName(shellFolder.Get(), items[i].get()), folder + names[i]);
    }

    // The same folder written in another letter case is still the same folder.
    std::wstring upper = folder;
    CharUpperW(upper.data());
    EXPECT_TRUE(GetFolderAndItems({folder + L"\\a.txt", upper + L"\\B.TXT"}, shellFolder, items));
    EXPECT_EQ(items.size(), 2u);
}

TEST(ShellIdLists, FilesOfTwoFoldersGiveNothing)
{
    std::wstring first = FreshFolder(L"nesk-ids-first");
    std::wstring second = FreshFolder(L"nesk-ids-second");
    MakeFile(first + L"\\a.txt");
    MakeFile(second + L"\\b.txt");
    MakeFile(second + L"\\a.txt");

    ComPtr<IShellFolder> folder;
    TPItemIDListArray items;
    EXPECT_FALSE(GetFolderAndItems({first + L"\\a.txt", second + L"\\b.txt"}, folder, items));
    EXPECT_FALSE(folder);
    EXPECT_TRUE(items.empty());
    // The second file's name exists in the first folder as well: the menu would act on that
    // other file, so this fails too.
    EXPECT_FALSE(GetFolderAndItems({first + L"\\a.txt", second + L"\\a.txt"}, folder, items));
    EXPECT_TRUE(items.empty());
}

// The 8.3 name of a folder or file and a doubled separator name the same items as the long
// spelling: the menu is given for them, on those very items.
TEST(ShellIdLists, OtherSpellingsOfPathsThatAreThereGiveTheirItems)
{
    std::wstring folder = FreshFolder(L"nesk-ids-spellings");
    std::wstring inner = folder + L"\\Long folder name";
    MakeFolder(inner);
    std::wstring longFile = inner + L"\\a long file name.txt";
    MakeFile(longFile);
    MakeFile(inner + L"\\b.txt");
    wchar_t buffer[MAX_PATH];
    DWORD length = GetShortPathNameW(longFile.c_str(), buffer, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    std::wstring shortFile(buffer, length);
    ASSERT_FALSE(SamePath(shortFile, longFile)) << "this system gives no short names";
    std::wstring shortInner = shortFile.substr(0, shortFile.rfind(L'\\'));

    struct Case {
        std::vector<std::wstring> paths;
        std::vector<std::wstring> names;  // the long paths of the items found
    } cases[] = {
        {{shortFile}, {longFile}},
        {{shortInner + L"\\b.txt"}, {inner + L"\\b.txt"}},
        {{inner + L"\\\\b.txt"}, {inner + L"\\b.txt"}},
        {{folder + L"\\\\Long folder name\\b.txt"}, {inner + L"\\b.txt"}},
        {{longFile, shortInner + L"\\b.txt", inner + L"\\\\b.txt"}, {longFile, inner + L"\\b.txt", inner + L"\\b.txt"}},
        {{shortFile, inner + L"\\b.txt"}, {longFile, inner + L"\\b.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paths.front().size());
        ComPtr<IShellFolder> shellFolder;
        TPItemIDListArray items;
        ASSERT_TRUE(GetFolderAndItems(c.paths, shellFolder, items));
        ASSERT_EQ(items.size(), c.names.size());
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_PRED2(SamePath, ParsingName(shellFolder.Get(), items[i].get()), c.names[i]) << i;
    }
    // Another spelling still names only its own item: a file of another folder stays refused.
    std::wstring other = FreshFolder(L"nesk-ids-spellings-other");
    MakeFile(other + L"\\b.txt");
    ComPtr<IShellFolder> shellFolder;
    TPItemIDListArray items;
    EXPECT_FALSE(GetFolderAndItems({shortFile, other + L"\\b.txt"}, shellFolder, items));
}

TEST(ShellIdLists, ADriveRootFirstIsThatDriveInMyComputerAlone)
{
    ComPtr<IShellFolder> folder;
    TPItemIDListArray items;
    for (const wchar_t* root : {L"C:\\", L"c:\\"}) {
        ASSERT_TRUE(GetFolderAndItems({root, L"C:\\windows", L"garbage"}, folder, items)) << root;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(ItemCount(items[0].get()), 1u);
        EXPECT_PRED2(SamePath, ParsingName(folder.Get(), items[0].get()), L"C:\\");
    }
    // The folder is My Computer: its own list is the one the shell names CSIDL_DRIVES.
    UniquePidl ownedDrives = MyComputerList();
    ASSERT_TRUE(ownedDrives);
    ComPtr<IPersistFolder2> persist = folder.As<IPersistFolder2>();
    ASSERT_TRUE(persist);
    ITEMIDLIST* where = nullptr;
    ASSERT_HRESULT_SUCCEEDED(persist->GetCurFolder(&where));
    UniquePidl ownedWhere(where);
    EXPECT_EQ(HRESULT_CODE(DesktopFolder()->CompareIDs(0, ownedWhere.get(), ownedDrives.get())), 0);
}

// This Wine's desktop folder parses no network names at all (no server, no share, not even
// "\\localhost\c$"), so a share root can only be shown to fail cleanly here: no folder and
// no lists, with or without the trailing backslash.
TEST(ShellIdLists, AShareRootTheShellCannotReachGivesNothing)
{
    std::wstring folder = FreshFolder(L"nesk-ids-share");
    MakeFile(folder + L"\\a.txt");
    for (const wchar_t* root : {L"\\\\server\\share", L"\\\\server\\share\\", L"\\\\server"}) {
        ASSERT_FALSE(PathToIdList(root)) << "this shell resolves network names now: test the share root itself";
        ComPtr<IShellFolder> shellFolder;
        TPItemIDListArray items;
        EXPECT_FALSE(GetFolderAndItems({root, folder + L"\\a.txt"}, shellFolder, items));
        EXPECT_FALSE(shellFolder);
        EXPECT_TRUE(items.empty());
    }
}

// A file whose path runs past MAX_PATH, in a folder whose path does not, beside a decoy named
// by the long path's first MAX_PATH - 1 characters: a fixed buffer anywhere on the way would
// land on the decoy.
TEST(ShellIdLists, APathLongerThanMaxPathNeverLandsOnAShorterNamesItem)
{
    // Never through FreshFolder: this Wine's recursive delete of a tree holding paths past
    // MAX_PATH empties the current directory instead. The files go one by one.
    std::wstring folder = testfiles::SystemTempFolder() + L"nesk-ids-long";
    CreateDirectoryW(folder.c_str(), nullptr);
    size_t cut = MAX_PATH - 1 - folder.size() - 1;
    std::wstring decoy = std::wstring(cut, L'a');
    std::wstring name = decoy + std::wstring(240 - cut, L'b');
    std::wstring path = folder + L"\\" + name;
    ASSERT_GT(path.size(), static_cast<size_t>(MAX_PATH));
    auto removeFiles = [&] {
        DeleteFileW((L"\\\\?\\" + path).c_str());
        DeleteFileW((folder + L"\\" + decoy).c_str());
    };
    removeFiles();
    MakeFile(folder + L"\\" + decoy);
    MakeFile(L"\\\\?\\" + path);

    ComPtr<IShellFolder> shellFolder;
    TPItemIDListArray items;
    bool longFound = GetFolderAndItems({path}, shellFolder, items);
    std::wstring longName = longFound ? ParsingName(shellFolder.Get(), items[0].get(), SHGDN_INFOLDER | SHGDN_FORPARSING) : L"";
    bool decoyFound = GetFolderAndItems({folder + L"\\" + decoy}, shellFolder, items);
    std::wstring decoyName = decoyFound ? ParsingName(shellFolder.Get(), items[0].get(), SHGDN_INFOLDER | SHGDN_FORPARSING) : L"";
    removeFiles();
    RemoveDirectoryW(folder.c_str());

    // This Wine's shell parses the long name onto the decoy (it cuts the path at MAX_PATH
    // inside): the lookup notices the other name and gives no menu rather than the decoy's.
    EXPECT_FALSE(longFound) << "found as " << longName.size() << " characters";
    ASSERT_TRUE(decoyFound);
    EXPECT_EQ(decoyName, decoy);
}

TEST(ShellIdLists, SplitGivesTheParentFolderAndTheLastItem)
{
    std::wstring folder = FreshFolder(L"nesk-ids-split");
    MakeFile(folder + L"\\c.txt");
    UniquePidl absolute = PathToIdList(folder + L"\\c.txt");
    ASSERT_TRUE(absolute);
    ASSERT_GE(ItemCount(absolute.get()), 2u);

    ComPtr<IShellFolder> parent;
    UniquePidl last;
    ASSERT_TRUE(SplitIdList(absolute.get(), parent, last));
    EXPECT_EQ(ItemCount(last.get()), 1u);
    EXPECT_PRED2(SamePath, ParsingName(parent.Get(), last.get()), folder + L"\\c.txt");

    // A list of one item has no parent to split off; neither has nothing.
    UniquePidl myComputer = MyComputerList();
    ASSERT_TRUE(myComputer);
    ASSERT_EQ(ItemCount(myComputer.get()), 1u);
    EXPECT_FALSE(SplitIdList(myComputer.get(), parent, last));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(last);
    EXPECT_FALSE(SplitIdList(nullptr, parent, last));
}

TEST(ShellIdLists, CloneTakesTheFirstItemAlone)
{
    std::wstring folder = FreshFolder(L"nesk-ids-clone");
    UniquePidl absolute = PathToIdList(folder);
    ASSERT_TRUE(absolute);
    ASSERT_GE(ItemCount(absolute.get()), 2u);
    UniquePidl first = CloneFirstIdListItem(absolute.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(ItemCount(first.get()), 1u);
    ASSERT_EQ(first->mkid.cb, absolute->mkid.cb);
    EXPECT_EQ(std::memcmp(first.get(), absolute.get(), first->mkid.cb), 0);
    EXPECT_FALSE(CloneFirstIdListItem(nullptr));
    USHORT terminator = 0;
    EXPECT_FALSE(CloneFirstIdListItem(reinterpret_cast<const ITEMIDLIST*>(&terminator)));

    // Blocks of the shell allocator come zero-filled.
    UniquePidl block(static_cast<ITEMIDLIST*>(ShellAlloc(301)));
    ASSERT_TRUE(block);
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 301), std::vector<uint8_t>(301, 0));
}

TEST(ShellIdLists, TextsThatAreNoPathsGiveNothing)
{
    std::wstring folder = FreshFolder(L"nesk-ids-garbage");
    MakeFile(folder + L"\\a.txt");
    const std::vector<std::vector<std::wstring>> cases = {
        {},
        {L""},
        {L"   "},
        {L"relative.txt"},
        {L"\\"},
        {L"C:"},
        {folder + L"\\missing.txt"},
        {std::wstring(L"C:\\a\0b", 6)},
        // A NUL inside a name must not let the shell parse the text before it (an existing file).
        {folder + std::wstring(L"\\a.txt\0.exe", 11)},
        {folder + L"\\a.txt", L""},
        {folder + L"\\a.txt", L"relative.txt"},
        {L"C:\\" + std::wstring(400, L'x') + L"\\y.txt"},
        {L"\\\\\\x"},
        {L"\\\\?\\"},
        {L"::{bad guid}\\x"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ComPtr<IShellFolder> shellFolder;
        TPItemIDListArray items;
        EXPECT_FALSE(GetFolderAndItems(cases[i], shellFolder, items)) << "case " << i;
        EXPECT_TRUE(items.empty()) << "case " << i;
        EXPECT_FALSE(shellFolder) << "case " << i;
    }
}

}  // namespace
}  // namespace nesk::testing
