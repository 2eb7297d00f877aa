// The tray icon file: which line belongs to a list, which picture it names, how it is replaced.
#include <gtest/gtest.h>

#include "chrome/TrayIconFile.h"
#include "fakes/FakePlatform.h"
#include "list/SharedFile.h"
#include "list/TextFile.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

// A data folder with a space in its name; the default list's key is its Nesk.lst.
const std::wstring kData = L"C:\\Users\\u\\AppData\\Roaming\\Lark Project\\Nesk\\";
const std::wstring kDefaultKey = kData + L"Nesk.lst";
const std::wstring kWork = L"D:\\Lists\\Work.Nesk.log";

// The key is the list file only while that file exists; with no list file, or a vanished one, it
// is the default list in the data folder.
TEST(TrayIconFile, KeyIsTheListFileOrTheDefaultList)
{
    EXPECT_EQ(TrayListKey(L"", false, kData), kDefaultKey);
    EXPECT_EQ(TrayListKey(kWork, true, kData), kWork);
    EXPECT_EQ(TrayListKey(kWork, false, kData), kDefaultKey);  // its file has vanished
}

TEST(TrayIconFile, ApplyingAListFindsItsPictureAndMovesItsLineToTheEnd)
{
    // Each case starts from the stored lines and the key of the list being applied. It gives the
    // picture expected to be read and the lines expected once that picture is stored again.
    struct Case {
        const char* name;
        Lines before;
        std::wstring key;
        int picture;
        Lines after;
    } cases[] = {
        {"first start", {}, kDefaultKey, 0, {L"0" + kDefaultKey}},
        {"stored picture", {L"2" + kWork, L"1" + kDefaultKey}, kWork, 2, {L"1" + kDefaultKey, L"2" + kWork}},
        {"two lines for one key: the later wins and only it is replaced",
         {L"3" + kWork, L"0" + kDefaultKey, L"1" + kWork},
         kWork,
         1,
         {L"3" + kWork, L"0" + kDefaultKey, L"1" + kWork}},
        {"the key found later in a line", {L"2 see " + kWork}, kWork, 2, {L"2" + kWork}},
        {"the key at the first character is no entry", {kWork}, kWork, 0, {kWork, L"0" + kWork}},
        {"a line without a digit", {L"x" + kWork}, kWork, 0, {L"0" + kWork}},
        {"a digit naming no picture", {L"7" + kWork, L"9" + kDefaultKey}, kWork, 0, {L"9" + kDefaultKey, L"0" + kWork}},
        {"letter case counts", {L"2" + kWork}, L"d:\\lists\\work.nesk.log", 0,
         {L"2" + kWork, L"0d:\\lists\\work.nesk.log"}},
    };
    // Reading the picture and storing it straight back, as applying a list does. When the key has
    // no usable entry, the picture is 0 and a line of 0 plus the key is appended. A line whose
    // digit names no picture, or whose key is not preceded by a digit, is dropped. A key differing
    // only in letter case leaves the old line alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.before;
        int picture = StoredTrayPicture(lines, c.key);
        EXPECT_EQ(picture, c.picture);
        StoreTrayPicture(lines, c.key, picture);
        EXPECT_EQ(lines, c.after);
    }
}

// Storing picture 3 removes the old line for kWork and appends "3" plus the key. FindTrayIconEntry
// then reports its index 1, and -1 for a key with no line.
TEST(TrayIconFile, ChoosingAPictureReplacesTheListsLine)
{
    Lines lines{L"1" + kWork, L"0" + kDefaultKey};
    StoreTrayPicture(lines, kWork, 3);
    EXPECT_EQ(lines, (Lines{L"0" + kDefaultKey, L"3" + kWork}));
    EXPECT_EQ(FindTrayIconEntry(lines, kWork), 1);
    EXPECT_EQ(FindTrayIconEntry(lines, L"E:\\Other.Nesk.log"), -1);
}

// Each choice goes through UpdateSmallFile, which hands the callback the lines the file holds at
// that moment. So the second window's choice is stored on top of the first's and drops only a line
// for its own key.
TEST(TrayIconFile, TwoWindowsChoosingPicturesKeepEachOthersLines)
{
    const std::wstring file = kData + L"TrayIcon.lst";
    const std::wstring other = L"E:\\Other.Nesk.log";
    struct Choice {
        std::wstring key;
        int picture;
    };
    struct Case {
        const char* name;
        Lines onDisk;
        Choice first, second;  // each window stores its choice on what the file holds then
        Lines expected;
    } cases[] = {
        {"two lists", {L"1" + kDefaultKey}, {kWork, 2}, {other, 3}, {L"1" + kDefaultKey, L"2" + kWork, L"3" + other}},
        {"one list: the later choice", {L"1" + kDefaultKey}, {kWork, 2}, {kWork, 3}, {L"1" + kDefaultKey, L"3" + kWork}},
        {"both lists had lines", {L"1" + kWork, L"0" + kDefaultKey}, {kWork, 2}, {kDefaultKey, 3},
         {L"2" + kWork, L"3" + kDefaultKey}},
        {"first start of two windows at once", {}, {kDefaultKey, 0}, {kWork, 1}, {L"0" + kDefaultKey, L"1" + kWork}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake file system per case, so no case sees another's TrayIcon.lst.
        fakes::ScopedFakePlatform fake;
        fake.fs.AddFolder(kData);
        // Called before each case and once after the loop, so what the small-file functions keep
        // between calls does not cross cases or reach later tests.
        ForgetSmallFileEncodings();
        // The first-start case writes no file, and the first update has to start from none.
        if (!c.onDisk.empty())
            WriteSmallFile(file, c.onDisk);
        for (const Choice& choice : {c.first, c.second})
            UpdateSmallFile(file, [&](Lines& lines) { StoreTrayPicture(lines, choice.key, choice.picture); });
        EXPECT_EQ(ReadSmallFile(file), c.expected);
    }
    ForgetSmallFileEncodings();
}

}  // namespace
}  // namespace nesk
