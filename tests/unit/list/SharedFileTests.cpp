// The data folder's shared files: changed on what is on disk, in the encoding they have.
#include <gtest/gtest.h>

#include "fakes/FakePlatform.h"
#include "list/SharedFile.h"
#include "list/TextFile.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

// The file lies in C:\Data, the same place the recent history tests use.
const std::wstring kFile = L"C:\\Data\\Recent.lst";

// Remembered encodings are cleared both when the fixture is built and when it is destroyed, so no
// test inherits an encoding from another.
class SharedFileTest : public fakes::FakePlatformTest {
protected:
    SharedFileTest() { ForgetSmallFileEncodings(); }
    ~SharedFileTest() override { ForgetSmallFileEncodings(); }
};

// The callback receives the file's current lines and edits them in place. The edited lines are
// written back with CR LF after each line and also returned.
TEST_F(SharedFileTest, AChangeIsMadeOnWhatTheFileHoldsNow)
{
    fake.fs.AddFile(kFile, std::string("a\r\nb\r\n"));
    Lines seen;
    Lines now = UpdateSmallFile(kFile, [&](Lines& lines) {
        seen = lines;
        lines.insert(lines.begin(), L"c");
    });
    EXPECT_EQ(seen, (Lines{L"a", L"b"}));
    EXPECT_EQ(now, (Lines{L"c", L"a", L"b"}));
    EXPECT_EQ(fake.fs.ContentString(kFile), "c\r\na\r\nb\r\n");
}

TEST_F(SharedFileTest, NothingIsWrittenWithoutAChange)
{
    fake.fs.AddFile(kFile, std::string("a\r\n"));
    // The counters are reset, so only calls made by the update are counted.
    fake.fs.calls = {};
    EXPECT_EQ(UpdateSmallFile(kFile, [](Lines&) {}), Lines{L"a"});
    EXPECT_EQ(fake.fs.calls.writeAll, 0);
    // An update that changes nothing does not create a missing file.
    UpdateSmallFile(L"C:\\Data\\TrayIcon.lst", [](Lines&) {});
    EXPECT_FALSE(fake.fs.Exists(L"C:\\Data\\TrayIcon.lst"));
}

// A locked file makes the read fail with FileError before the callback runs, so nothing is changed
// or written.
TEST_F(SharedFileTest, AFileThatCannotBeReadIsLeftAlone)
{
    fake.fs.AddFile(kFile, std::string("a\r\n"));
    fake.fs.Lock(kFile);
    bool changed = false;
    EXPECT_THROW(UpdateSmallFile(kFile, [&](Lines& lines) { changed = true, lines.clear(); }), FileError);
    EXPECT_FALSE(changed);
    fake.fs.Unlock(kFile);
    EXPECT_EQ(fake.fs.ContentString(kFile), "a\r\n");
}

// A file that starts with the UTF-8 mark is written back with the mark and in UTF-8.
TEST_F(SharedFileTest, AUtf8FileStaysUtf8)
{
    fake.fs.AddFile(kFile, std::string("\xEF\xBB\xBF" "a\r\n"));
    UpdateSmallFile(kFile, [](Lines& lines) { lines.push_back(L"b"); });
    EXPECT_EQ(fake.fs.ContentString(kFile), "\xEF\xBB\xBF" "a\r\nb\r\n");
}

}  // namespace
}  // namespace nesk
