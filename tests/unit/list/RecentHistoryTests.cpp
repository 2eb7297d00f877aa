// The recent history: pruned when it is loaded, ten entries in the menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/FakePlatform.h"
#include "list/RecentHistory.h"
#include "list/SharedFile.h"
#include "list/TextFile.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

// Paths differ only in their number, so each index names one distinct list.
std::wstring ListPath(int i)
{
    return L"D:\\Lists\\L" + std::to_wstring(i) + L".Nesk.log";
}

// Entries 0 to count-1 in order, the order a loaded history has.
Lines ListPaths(int count)
{
    Lines paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(ListPath(i));
    return paths;
}

// PruneRecent first drops the entries whose files are missing, then keeps the first ten that
// remain. For example, with 15 entries and 1, 3 and 12 missing, the survivors 0, 2 and 4 to 11
// fill the ten places.
TEST(RecentHistory, MissingFilesGoFirstThenTheFirstTenStay)
{
    struct Case {
        const char* name;
        int entries;
        std::vector<int> missing;
        std::vector<int> kept;
    } cases[] = {
        {"empty", 0, {}, {}},
        {"fifteen existing", 15, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"deleted ones make room", 15, {1, 3, 12}, {0, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"all gone", 3, {0, 1, 2}, {}},
        {"ten", 10, {9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is made inside the loop, so each case starts with no files.
        fakes::ScopedFakePlatform fake;
        Lines recent = ListPaths(c.entries);
        // Every entry not listed as missing gets a one-byte file, which is enough to exist.
        for (int i = 0; i < c.entries; ++i)
            if (std::find(c.missing.begin(), c.missing.end(), i) == c.missing.end())
                fake.fs.AddFile(ListPath(i), std::string("x"));
        PruneRecent(recent);
        Lines expected;
        for (int i : c.kept)
            expected.push_back(ListPath(i));
        EXPECT_EQ(recent, expected);
    }
}

// Of 5000 entries only entry 3 is missing. Probing entries 0 to 10 finds ten files, so exactly
// eleven attribute reads are made, and entries beyond the eleventh are dropped without being
// probed.
TEST(RecentHistory, ProbesOnlyUntilTenAreKept)
{
    fakes::ScopedFakePlatform fake;
    Lines recent = ListPaths(5000);
    for (int i = 0; i < 5000; ++i)
        if (i != 3)
            fake.fs.AddFile(ListPath(i), std::string("x"));
    PruneRecent(recent);
    Lines expected = ListPaths(11);
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(recent, expected);
    // The count of attribute reads shows that probing stopped once ten entries were found.
    EXPECT_EQ(fake.fs.calls.getAttributes, 11) << "a long history file must not hold up the start";
}

// RecentMenuEntries shows at most ten entries. MenuCaption doubles every ampersand so the menu
// shows it as written and not as a mnemonic marker: "R&D" becomes "R&&D" and "A&&B" becomes
// "A&&&&B".
TEST(RecentHistory, MenusShowTheFirstTenAsCaptions)
{
    EXPECT_EQ(RecentMenuEntries({}), Lines{});
    EXPECT_EQ(RecentMenuEntries(ListPaths(3)), ListPaths(3));
    EXPECT_EQ(RecentMenuEntries(ListPaths(12)), ListPaths(10));
    EXPECT_EQ(MenuCaption(L"D:\\R&D\\A&&B.Nesk.log"), L"D:\\R&&D\\A&&&&B.Nesk.log");
}

// The folder C:\Data is created per case, so a write to this path can succeed.
const std::wstring kRecentFile = L"C:\\Data\\Recent.lst";

// The kind and path together form one change for MergeRecentChanges to apply.
RecentChange Opened(const std::wstring& path) { return RecentChange{RecentChange::Kind::Opened, path}; }
RecentChange Removed(const std::wstring& path) { return RecentChange{RecentChange::Kind::Removed, path}; }

// UpdateSmallFile hands over the lines as they are on disk now, and the changes are merged onto
// them before the write. The second window's call therefore works on the file the first window
// left, not on a copy the second window read earlier.
Lines WriteChanges(const std::vector<RecentChange>& changes)
{
    return UpdateSmallFile(kRecentFile, [&](Lines& lines) { lines = MergeRecentChanges(lines, changes); });
}

// The first window's changes are written, then the second window's on top of them. An opened list
// goes to the front, and an entry with the same path in another letter case is replaced by the new
// spelling. Worked case: 0 1 2, open 7 gives 7 0 1 2, open 2 gives 2 7 0 1, removing 0 gives 2 7
// 1, and the second window's open of 8 gives 8 2 7 1. With ten entries, 10 and then 11 push out 8
// and 9.
TEST(RecentHistory, TwoWindowsWritingInTurnKeepEachOthersChanges)
{
    const std::wstring work = L"D:\\Lists\\Work.Nesk.log";
    struct Case {
        const char* name;
        Lines onDisk;
        std::vector<RecentChange> first, second;  // the first window writes first
        Lines expected;
    } cases[] = {
        {"each opens another list", ListPaths(2), {Opened(ListPath(5))}, {Opened(ListPath(6))},
         {ListPath(6), ListPath(5), ListPath(0), ListPath(1)}},
        {"both open one list, spelled differently", ListPaths(2), {Opened(work)}, {Opened(L"d:\\lists\\WORK.Nesk.log")},
         {L"d:\\lists\\WORK.Nesk.log", ListPath(0), ListPath(1)}},
        {"one finds an entry missing, the other opens it again later", ListPaths(2), {Removed(ListPath(1))},
         {Opened(ListPath(1))}, {ListPath(1), ListPath(0)}},
        {"one opens a list, the other removes it later", ListPaths(2), {Opened(ListPath(5))},
         {Removed(ListPath(5))}, ListPaths(2)},
        {"several changes of one window in order", ListPaths(3),
         {Opened(ListPath(7)), Opened(ListPath(2)), Removed(ListPath(0))}, {Opened(ListPath(8))},
         {ListPath(8), ListPath(2), ListPath(7), ListPath(1)}},
        {"the history is cut after ten", ListPaths(10), {Opened(ListPath(10))}, {Opened(ListPath(11))},
         {ListPath(11), ListPath(10), ListPath(0), ListPath(1), ListPath(2), ListPath(3), ListPath(4), ListPath(5),
          ListPath(6), ListPath(7)}},
        {"no file yet", {}, {Opened(ListPath(1))}, {Opened(ListPath(2))}, {ListPath(2), ListPath(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ScopedFakePlatform fake;
        // The folder must exist before the file can be written.
        fake.fs.AddFolder(L"C:\\Data");
        // Encodings remembered in the previous case are cleared, so this case starts with none.
        ForgetSmallFileEncodings();
        // In the "no file yet" case no file is written, so the first update starts from nothing.
        if (!c.onDisk.empty())
            WriteSmallFile(kRecentFile, c.onDisk);
        WriteChanges(c.first);
        EXPECT_EQ(WriteChanges(c.second), c.expected);
        EXPECT_EQ(ReadSmallFile(kRecentFile), c.expected);
    }
    // Cleared again, so the remembered encodings do not reach later tests.
    ForgetSmallFileEncodings();
}

// PruneRecentChanges prunes the list in place and also returns one Removed change for each entry
// it dropped. Writing only those changes, instead of the whole pruned list, keeps what another
// window added in the meantime.
TEST(RecentHistory, EntriesFoundMissingAtLoadLeaveTheFileAndNothingElse)
{
    fakes::ScopedFakePlatform fake;
    fake.fs.AddFolder(L"C:\\Data");
    ForgetSmallFileEncodings();
    // Lists 0, 2 and 7 have files; list 1 has none.
    for (int i : {0, 2, 7})
        fake.fs.AddFile(ListPath(i), std::string("x"));
    WriteSmallFile(kRecentFile, ListPaths(3));

    // This window loads the history: entry 1 has no file any more.
    Lines recent = ReadSmallFile(kRecentFile);
    // Only entry 1 is dropped, so one change comes back for it.
    std::vector<RecentChange> changes = PruneRecentChanges(recent);
    EXPECT_EQ(recent, (Lines{ListPath(0), ListPath(2)}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, RecentChange::Kind::Removed);
    EXPECT_EQ(changes[0].path, ListPath(1));

    // Another window opened list 7 meanwhile; this window's write keeps it.
    WriteChanges({Opened(ListPath(7))});
    // List 7, opened by the other window, stays at the front, and only entry 1 is gone from the
    // file.
    EXPECT_EQ(WriteChanges(changes), (Lines{ListPath(7), ListPath(0), ListPath(2)}));
    ForgetSmallFileEncodings();
}

}  // namespace
}  // namespace nesk
