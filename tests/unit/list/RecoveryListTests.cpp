// Recovery lists: their names, one file per failing list and window, rewritten at each failed
// save, removed once the list's own file takes a save again.
#include <gtest/gtest.h>

#include "fakes/FakePlatform.h"
#include "list/ListFile.h"
#include "list/RecoveryList.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

// The trailing backslash means that cutting kData.size() characters off a path leaves only the
// file name.
const std::wstring kData = L"C:\\Users\\u\\AppData\\Roaming\\Lark Project\\Nesk\\";
// The two minutes differ, so a new failure at kLater gets a file name of its own.
const LocalMinute kNow{2026, 12, 1, 9, 5};
const LocalMinute kLater{2026, 12, 1, 10, 30};

// RecoveryBaseName removes ".Nesk.log" in any letter case. An empty path gives "Nesk", and other
// extensions are kept whole. A name that is only ".Nesk.log" is kept whole, so the base is never
// empty. RecoveryListName then adds " (recovered <minute>)", and a number in parentheses when one
// is given, before ".Nesk.log".
TEST(RecoveryName, BeginsWithTheListsNameAndEndsAsAListFile)
{
    struct Case {
        const wchar_t* listFile;
        const wchar_t* base;
    } cases[] = {
        {L"", L"Nesk"},
        {L"D:\\Lists\\Work.Nesk.log", L"Work"},
        {L"D:\\Lists\\Work.NESK.LOG", L"Work"},
        {L"D:\\Lists\\notes.txt", L"notes.txt"},
        {L"D:\\Lists\\.Nesk.log", L".Nesk.log"},
        {L"\\\\server\\share\\日本語.Nesk.log", L"日本語"},
    };
    // A failure message shows the list path that gave the wrong base.
    for (const Case& c : cases) EXPECT_EQ(RecoveryBaseName(c.listFile), c.base) << c.listFile;

    EXPECT_EQ(RecoveryListName(L"Work", LocalMinute{2026, 12, 11, 15, 32}), L"Work (recovered 2026-12-11 15.32).Nesk.log");
    EXPECT_EQ(RecoveryListName(L"Nesk", kNow), L"Nesk (recovered 2026-12-01 09.05).Nesk.log");
    // The third argument adds " (3)" after the minute part, which gives a free name when the plain
    // one is taken.
    EXPECT_EQ(RecoveryListName(L"Nesk", kNow, 3), L"Nesk (recovered 2026-12-01 09.05) (3).Nesk.log");
}

// The data folder is created in SetUp, and each test gets a new ListRecovery with no failures
// remembered.
class RecoveryListTest : public fakes::FakePlatformTest {
protected:
    void SetUp() override { fake.fs.AddFolder(kData); }
    ListRecovery recovery;
};

// The list paths hold parent steps, a colon inside a name, a path that is only "D:\..", and a
// reserved device name. Each recovery file still lands directly in kData, with no backslash, slash
// or colon in its name, and it is really written. The folder named by the parent steps gets no
// file.
TEST_F(RecoveryListTest, RecoveryListLiesDirectlyInTheDataFolder)
{
    fake.fs.AddFolder(L"C:\\victim");
    // Each path is copied into a std::wstring, so substr and find work on it.
    for (const std::wstring listFile : {L"C:\\x\\y/../../victim/evil.Nesk.log", L"C:\\x\\a:b.Nesk.log", L"D:\\..",
                                        L"D:\\nul.Nesk.log"}) {
        // A new ListRecovery per path, so no path sees what an earlier one remembered.
        ListRecovery recovery;
        auto outcome = recovery.Recover(listFile, RecoveryBaseName(listFile), {L"item"}, kData, kNow);
        std::wstring name = outcome.path.substr(kData.size());
        EXPECT_EQ(outcome.path.substr(0, kData.size()), kData);
        // The stream shows the name's length, not its text.
        EXPECT_EQ(name.find_first_of(L"\\/:"), std::wstring::npos) << name.size();
        EXPECT_TRUE(fake.fs.Exists(outcome.path));
    }
    EXPECT_FALSE(fake.fs.Exists(L"C:\\victim\\evil (recovered 2026-12-01 09.05).Nesk.log"));
}

// The first failure of a list creates the file and reports itself as first. A later failure of the
// same list, spelled in other letter case, rewrites the same file with the current items and is
// not reported again. The file keeps the first failure's minute even though the later failure
// happened at kLater.
TEST_F(RecoveryListTest, OneRecoveryListPerListRewrittenAtEachFailure)
{
    const std::wstring work = L"E:\\Work.Nesk.log";
    ListRecovery::Outcome first = recovery.Recover(work, L"Work", {L"C:\\a"}, kData, kNow);
    EXPECT_TRUE(first.firstFailure);
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.path, kData + L"Work (recovered 2026-12-01 09.05).Nesk.log");
    EXPECT_EQ(LoadNamedListItems(first.path), Lines{L"C:\\a"});
    // The recovery list has the layout the file menu opens, so it can be opened like any list.
    EXPECT_TRUE(IsListFile(first.path)) << "a list the file menu can open";

    // Later failures of the same list: same file, new items, not reported again.
    ListRecovery::Outcome second = recovery.Recover(L"e:\\work.nesk.log", L"Work", {L"C:\\a", L"C:\\b"}, kData, kLater);
    EXPECT_FALSE(second.firstFailure);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.path, first.path);
    EXPECT_EQ(LoadNamedListItems(first.path), (Lines{L"C:\\a", L"C:\\b"}));

    // Another list of the same window has its own.
    ListRecovery::Outcome other = recovery.Recover(kData + L"Nesk.lst", L"Nesk", {L"C:\\d"}, kData, kLater);
    // A different list path counts as its own first failure and gets a file named with kLater.
    EXPECT_TRUE(other.firstFailure);
    EXPECT_EQ(other.path, kData + L"Nesk (recovered 2026-12-01 10.30).Nesk.log");
}

// When a file with this minute's name already exists, Recover picks the " (2)" name and leaves the
// existing file's bytes unchanged.
TEST_F(RecoveryListTest, ANameTakenWithinTheSameMinuteIsNotOverwritten)
{
    const std::wstring taken = kData + L"Nesk (recovered 2026-12-01 09.05).Nesk.log";
    fake.fs.AddFile(taken, "another window's");
    ListRecovery::Outcome outcome = recovery.Recover(kData + L"Nesk.lst", L"Nesk", {L"C:\\mine"}, kData, kNow);
    EXPECT_EQ(outcome.path, kData + L"Nesk (recovered 2026-12-01 09.05) (2).Nesk.log");
    EXPECT_EQ(fake.fs.ContentString(taken), "another window's");
}

// Written(list) deletes the list's recovery file and returns its path, or returns an empty string
// when the list had none. Failing(list) reports whether a recovery file is still open for that
// list.
TEST_F(RecoveryListTest, TheRecoveryListGoesOnceTheListsOwnFileIsWritten)
{
    const std::wstring work = L"E:\\Work.Nesk.log";
    EXPECT_EQ(recovery.Written(work), L"") << "nothing to remove";
    ListRecovery::Outcome outcome = recovery.Recover(work, L"Work", {L"C:\\a"}, kData, kNow);
    EXPECT_TRUE(recovery.Failing(work));
    EXPECT_EQ(recovery.Written(work), outcome.path);
    EXPECT_FALSE(fake.fs.Exists(outcome.path));
    EXPECT_FALSE(recovery.Failing(work));
    // A new failure after that is a first failure again, in a new file.
    EXPECT_TRUE(recovery.Recover(work, L"Work", {L"C:\\a"}, kData, kLater).firstFailure);
}

// With the disk full, Recover throws FileError and remembers nothing. The next successful call for
// the list is therefore a first failure again.
TEST_F(RecoveryListTest, AFailingRecoveryWriteRaisesAndRemembersNothing)
{
    fake.fs.SetDiskFull(true);
    EXPECT_THROW(recovery.Recover(L"E:\\Work.Nesk.log", L"Work", {L"C:\\a"}, kData, kNow), FileError);
    EXPECT_FALSE(recovery.Failing(L"E:\\Work.Nesk.log"));
    fake.fs.SetDiskFull(false);
    EXPECT_TRUE(recovery.Recover(L"E:\\Work.Nesk.log", L"Work", {L"C:\\a"}, kData, kNow).firstFailure);
}

// RemoveRecentEntry matches paths in any letter case and returns whether it removed an entry.
TEST_F(RecoveryListTest, RemovingAHistoryEntryIgnoresLetterCase)
{
    Lines recent = {L"D:\\A.Nesk.log", L"D:\\B.Nesk.log"};
    EXPECT_TRUE(RemoveRecentEntry(recent, L"d:\\b.nesk.log"));
    EXPECT_FALSE(RemoveRecentEntry(recent, L"D:\\C.Nesk.log"));
    EXPECT_EQ(recent, Lines{L"D:\\A.Nesk.log"});
}

}  // namespace
}  // namespace nesk
