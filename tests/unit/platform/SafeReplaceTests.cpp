// Replacing a file's content: the temporary copy beside it, stale copies of killed windows,
// links, files held open by other programs, and every way a save can fail without harm.
#include <gtest/gtest.h>

#include "fakes/FakeFileSystem.h"
#include "fakes/FakeReplaceOps.h"
#include "platform/SafeReplace.h"

namespace nesk {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Every test gets a fresh fake file system and the replace operations that act on it. The
// operations log each step, and the first entry is FinalPath. Temporary names carry the id 4242.
class SafeReplaceTest : public ::testing::Test {
protected:
    fakes::FakeFileSystem fs;
    fakes::FakeReplaceOps ops{fs};

    // The files of the fake, for "nothing else was left behind".
    std::vector<std::wstring> Files() { return fs.Files(); }
};

TEST(TemporaryName, SaysWhatItIsAndWhoseItIs)
{
    // The temporary name is the target's full path followed by ".", the decimal id and ".tmp".
    EXPECT_EQ(TemporaryNameFor(L"C:\\d\\Nesk.lst", 1234), L"C:\\d\\Nesk.lst.1234.tmp");
    struct Case {
        const wchar_t* name;
        bool ours;
        uint32_t id;
    } cases[] = {
        {L"Nesk.lst.1234.tmp", true, 1234},
        {L"NESK.LST.7.TMP", true, 7},             // the file system ignores letter case
        {L"Nesk.lst.4294967295.tmp", true, 4294967295u},
        {L"Nesk.lst.4294967296.tmp", false, 0},    // no process has such an id
        {L"Nesk.lst..tmp", false, 0},
        {L"Nesk.lst.12a.tmp", false, 0},
        {L"Nesk.lst.tmp", false, 0},
        {L"Nesk.lst.12.tmp.bak", false, 0},
        {L"Other.lst.12.tmp", false, 0},
        {L"Nesk.lst.x.12.tmp", false, 0},          // another program's pattern
        {L"Nesk.lst", false, 0},
    };
    // The id is compared only for names that match, since a refused name leaves it unspecified.
    for (const Case& c : cases) {
        uint32_t id = 0;
        EXPECT_EQ(IsTemporaryNameFor(c.name, L"Nesk.lst", &id), c.ours) << c.name;
        if (c.ours) {
            EXPECT_EQ(id, c.id) << c.name;
        }
    }
}

TEST_F(SafeReplaceTest, NewBytesGoThroughATemporaryFileBesideTheTarget)
{
    fs.AddFile(L"C:\\d\\Nesk.lst", "old");
    ReplaceFileContent(ops, L"C:\\d\\Nesk.lst", B("new"));
    EXPECT_EQ(fs.ContentString(L"C:\\d\\Nesk.lst"), "new");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"C:\\d\\Nesk.lst"});
    // Both the write and the move name the temporary beside the target, so the move stays in one
    // folder.
    std::vector<std::wstring> steps(ops.log.begin() + 1, ops.log.end());  // after FinalPath
    EXPECT_EQ(steps, (std::vector<std::wstring>{L"WriteNew C:\\d\\Nesk.lst.4242.tmp",
                                                L"Move C:\\d\\Nesk.lst.4242.tmp -> C:\\d\\Nesk.lst"}));

    // A target that does not exist yet is created the same way.
    ReplaceFileContent(ops, L"C:\\d\\New.Nesk.log", B("created"));
    EXPECT_EQ(fs.ContentString(L"C:\\d\\New.Nesk.log"), "created");
}

TEST_F(SafeReplaceTest, TemporariesOfWindowsThatAreGoneGoAtTheNextSave)
{
    fs.AddFile(L"C:\\d\\Nesk.lst", "old");
    fs.AddFile(L"C:\\d\\Nesk.lst.77.tmp", "killed window");
    fs.AddFile(L"C:\\d\\nesk.LST.78.TMP", "killed window, other spelling");
    fs.AddFile(L"C:\\d\\Nesk.lst.4242.tmp", "an earlier life of our own id");
    fs.AddFile(L"C:\\d\\Nesk.lst.88.tmp", "a window saving right now");
    fs.AddFile(L"C:\\d\\Nesk.lst.tmp", "not ours");
    fs.AddFile(L"C:\\d\\Nesk.lst.9x.tmp", "not ours");
    fs.AddFile(L"C:\\d\\Recent.lst.77.tmp", "another target's");
    fs.AddFile(L"C:\\e\\Nesk.lst.77.tmp", "another folder's");
    // Process 88 counts as running, so its temporary is kept. The rest that match the target are
    // removed: 77, 78 in any letter case, and 4242, whose name the save reuses. Names that do not
    // match, another target's and another folder's are left alone.
    ops.running = {88};

    ReplaceFileContent(ops, L"C:\\d\\Nesk.lst", B("new"));

    EXPECT_EQ(fs.ContentString(L"C:\\d\\Nesk.lst"), "new");
    EXPECT_EQ(Files(), (std::vector<std::wstring>{L"C:\\d\\Nesk.lst", L"C:\\d\\Nesk.lst.88.tmp",
                                                  L"C:\\d\\Nesk.lst.9x.tmp", L"C:\\d\\Nesk.lst.tmp",
                                                  L"C:\\d\\Recent.lst.77.tmp", L"C:\\e\\Nesk.lst.77.tmp"}));
}

TEST_F(SafeReplaceTest, ALinkStaysALinkAndItsTargetIsReplaced)
{
    fs.AddFile(L"C:\\lists\\Work.Nesk.log", "old");
    fs.AddFolder(L"C:\\d");
    // The link's final path leads to the file in C:\lists, and that is the file the save writes.
    ops.Link(L"C:\\d\\Work.Nesk.log", L"C:\\lists\\Work.Nesk.log");

    ReplaceFileContent(ops, L"C:\\d\\Work.Nesk.log", B("new"));

    EXPECT_TRUE(ops.IsLink(L"C:\\d\\Work.Nesk.log"));
    EXPECT_EQ(fs.ContentString(L"C:\\lists\\Work.Nesk.log"), "new");
    // The copy was made beside the target, so the rename stays on its volume.
    EXPECT_EQ(ops.log[1], L"WriteNew C:\\lists\\Work.Nesk.log.4242.tmp");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"C:\\lists\\Work.Nesk.log"});
}

TEST_F(SafeReplaceTest, ALinkToNowhereIsNotReplacedByAFile)
{
    fs.AddFolder(L"C:\\d");
    // The link points into a folder that is not there. The save throws and creates no file,
    // neither at the link nor at its target.
    ops.Link(L"C:\\d\\Work.Nesk.log", L"C:\\gone\\Work.Nesk.log", true);
    EXPECT_THROW(ReplaceFileContent(ops, L"C:\\d\\Work.Nesk.log", B("new")), FileError);
    EXPECT_TRUE(Files().empty());
}

TEST_F(SafeReplaceTest, AFileHeldForWritingIsRewrittenInPlaceAfterTheCopyIsWhole)
{
    fs.AddFile(L"C:\\d\\Nesk.lst", "old content");
    ops.HoldForWriting(L"C:\\d\\Nesk.lst");

    ReplaceFileContent(ops, L"C:\\d\\Nesk.lst", B("new"));

    EXPECT_EQ(fs.ContentString(L"C:\\d\\Nesk.lst"), "new");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"C:\\d\\Nesk.lst"});
    std::vector<std::wstring> steps(ops.log.begin() + 1, ops.log.end());
    // The move is logged but refused. Only then is the target rewritten in place from the finished
    // copy, and the copy is deleted last, so the old content is not touched before the new bytes
    // exist in full.
    EXPECT_EQ(steps, (std::vector<std::wstring>{L"WriteNew C:\\d\\Nesk.lst.4242.tmp",
                                                L"Move C:\\d\\Nesk.lst.4242.tmp -> C:\\d\\Nesk.lst",
                                                L"WriteInPlace C:\\d\\Nesk.lst",
                                                L"Delete C:\\d\\Nesk.lst.4242.tmp"}));

    // Any refused rename takes the same way (a folder that lets files be written but not deleted).
    fakes::FakeFileSystem fs2;
    fakes::FakeReplaceOps ops2(fs2);
    fs2.AddFile(L"C:\\d\\Nesk.lst", "old");
    // A move refused with access denied takes the same in-place way and leaves no copy behind.
    ops2.moveError = kErrorAccessDenied;
    ReplaceFileContent(ops2, L"C:\\d\\Nesk.lst", B("new"));
    EXPECT_EQ(fs2.ContentString(L"C:\\d\\Nesk.lst"), "new");
    EXPECT_EQ(fs2.Files(), std::vector<std::wstring>{L"C:\\d\\Nesk.lst"});
}

TEST_F(SafeReplaceTest, FailuresLeaveTheOldFileWholeAndNoCopyBehind)
{
    struct Case {
        const char* what;
        void (*arrange)(fakes::FakeFileSystem&, fakes::FakeReplaceOps&);
        uint32_t error;
    } cases[] = {
        {"locked without sharing", [](auto& fs, auto&) { fs.Lock(L"C:\\d\\Nesk.lst"); }, kErrorSharingViolation},
        {"read-only", [](auto& fs, auto&) { fs.SetReadOnly(L"C:\\d\\Nesk.lst"); }, kErrorAccessDenied},
        {"disk full", [](auto& fs, auto&) { fs.SetDiskFull(true); }, fakes::kErrorDiskFull},
    };
    // Each case uses its own file system and operations, not the fixture's, so no state passes
    // from one case to the next.
    for (const Case& c : cases) {
        fakes::FakeFileSystem fs;
        fakes::FakeReplaceOps ops(fs);
        fs.AddFile(L"C:\\d\\Nesk.lst", "old");
        c.arrange(fs, ops);
        try {
            ReplaceFileContent(ops, L"C:\\d\\Nesk.lst", B("new"));
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const FileError& e) {
            // The error names the target, not the temporary, and carries the code of the refusal.
            EXPECT_EQ(e.path, L"C:\\d\\Nesk.lst") << c.what;
            EXPECT_EQ(e.error, c.error) << c.what;
        }
        fs.Unlock(L"C:\\d\\Nesk.lst");
        EXPECT_EQ(fs.ContentString(L"C:\\d\\Nesk.lst"), "old") << c.what;
        EXPECT_EQ(fs.Files(), std::vector<std::wstring>{L"C:\\d\\Nesk.lst"}) << c.what;
    }
}

TEST_F(SafeReplaceTest, AMissingFolderFails)
{
    try {
        ReplaceFileContent(ops, L"C:\\gone\\Nesk.lst", B("new"));
        ADD_FAILURE() << "no failure";
    } catch (const FileError& e) {
        // The folder is missing, so the temporary cannot be written, and the save fails with path
        // not found before anything is created.
        EXPECT_EQ(e.error, kErrorPathNotFound);
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(SafeReplaceTest, ARewriteThatBreaksOffKeepsTheWholeCopyUntilTheNextSave)
{
    fs.AddFile(L"C:\\d\\Nesk.lst", "old content");
    ops.HoldForWriting(L"C:\\d\\Nesk.lst");
    ops.breakRewrite = true;
    EXPECT_THROW(ReplaceFileContent(ops, L"C:\\d\\Nesk.lst", B("new content")), FileError);
    // The in-place rewrite broke off, but the finished copy stays under our own temporary name.
    EXPECT_EQ(fs.ContentString(L"C:\\d\\Nesk.lst.4242.tmp"), "new content");

    ops.breakRewrite = false;
    // The next save reuses the name 4242, so the leftover copy is replaced and removed along with
    // it.
    ReplaceFileContent(ops, L"C:\\d\\Nesk.lst", B("newer"));
    EXPECT_EQ(fs.ContentString(L"C:\\d\\Nesk.lst"), "newer");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"C:\\d\\Nesk.lst"});
}

}  // namespace
}  // namespace nesk
