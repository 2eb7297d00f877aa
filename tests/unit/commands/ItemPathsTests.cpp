// Reading item texts as paths: our own link files, folder parts and the folder to show.
#include <gtest/gtest.h>

#include <set>

#include "commands/ItemPaths.h"
#include "fakes/FakePlatform.h"
#include "platform/NameRules.h"

namespace nesk::testing {
namespace {

// The data folder every link-file case is measured against; it ends in a backslash, so in the
// cases below an item counts as one of its own link files only when the text after this prefix is
// a bare name ending in ".url".
const std::wstring kData = L"C:\\users\\me\\AppData\\Roaming\\Lark Project\\Nesk\\";

// Each case pairs an item text with whether IsShortcutItem should accept it: only a name directly
// in kData whose ".url" ending matches ignoring ASCII letter case. Subfolders, other folders,
// relative texts, traversal with "..", slashes, an embedded null, a stream suffix after ":", a tab
// and device names such as CON and com1 are all expected to be refused.
TEST(ItemPaths, ShortcutItems)
{
    struct Case {
        std::wstring item;
        bool ours;
    } cases[] = {
        {kData + L"Example.url", true},
        {kData + L"Example.URL", true},
        {L"C:\\USERS\\ME\\APPDATA\\ROAMING\\LARK PROJECT\\NESK\\Example.uRl", true},
        {kData + L"a.b.url", true},
        {kData + L".url", true},
        {kData + L"Example.url.txt", false},
        {kData + L"Example.urls", false},
        {kData + L"Exampleurl", false},
        {kData + L"sub\\Example.url", false},
        {kData + L"\\Example.url", false},
        {L"C:\\users\\me\\AppData\\Roaming\\Lark Project\\Example.url", false},
        {L"D:\\Example.url", false},
        {L"Example.url", false},
        // Only ASCII letters fold: a full-width letter is another text.
        {kData + L"Example.ｕrl", false},
        {L"", false},
        {L"  ", false},
        {L"\x01\"<>|", false},
        // Decided on the path the system would use, not on how the text begins and ends.
        {kData + L"x/../../../victim/important.url", false},
        {kData + L"x/important.url", false},
        {kData + L"thesis.docx" + L'\0' + L".url", false},
        {kData + L"x\\thesis.docx" + L'\0' + L".url", false},
        {kData + L"thesis.docx:hidden.url", false},
        {kData + L"a\tb.url", false},
        {kData + L"..\\x.url", false},
        {kData + L"CON.url", false},
        {kData + L"com1.URL", false},
        {kData + L"a.url:$DATA", false},
    };
    // The failure message prints only the text's length, because several texts hold nulls and
    // control characters that would garble the output.
    for (const auto& c : cases)
        EXPECT_EQ(IsShortcutItem(c.item, kData), c.ours) << c.item.size();
}

// Deleting adds a check on what the fake file system holds at the path. Only an existing regular
// file passes. A missing name, a folder whose name ends in ".url" and a link are refused even
// though their texts pass the name test.
TEST(ItemPaths, OnlyRegularLinkFilesOfTheDataFolderAreDeleted)
{
    fakes::ScopedFakePlatform fake;
    fake.fs.AddFile(kData + L"Page.url", std::string("x"));
    // A file inside makes "Folder.url" exist as a folder rather than as a file.
    fake.fs.AddFile(kData + L"Folder.url\\inside.txt", std::string("x"));
    fake.fs.AddLink(kData + L"Link.url", false, true);
    // The target of the traversal case exists, so its refusal comes from the path leaving kData
    // and not from a missing file.
    fake.fs.AddFile(L"C:\\victim\\important.url", std::string("x"));
    // This file exists so that the text with an embedded null, which names it up to the null, is
    // refused for its form and not for its absence.
    fake.fs.AddFile(kData + L"thesis.docx", std::string("x"));
    struct Case {
        std::wstring item;
        bool deleted;
    } cases[] = {
        {kData + L"Page.url", true},
        {kData + L"PAGE.URL", true},
        {kData + L"Missing.url", false},
        {kData + L"Folder.url", false},
        {kData + L"Link.url", false},
        {kData + L"x/../../../../../../victim/important.url", false},
        {kData + L"thesis.docx" + L'\0' + L".url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayDeleteShortcutFile(c.item, kData, fake.fs), c.deleted) << c.item.size();
}

// Recycling keeps the same rule for a folder of the program's own: only an existing regular file
// directly inside `own`. Subfolders and files in them, links, paths that climb out with "..",
// stream suffixes and the folder itself are refused.
TEST(ItemPaths, OnlyRegularFilesDirectlyInOurOwnFolderAreRecycled)
{
    fakes::ScopedFakePlatform fake;
    // The trailing backslash makes own plus a bare name a direct child of the folder.
    const std::wstring own = kData + L"Clippings\\";
    fake.fs.AddFile(own + L"memo.txt", std::string("x"));
    fake.fs.AddFile(own + L"Sub\\inner.txt", std::string("x"));
    fake.fs.AddLink(own + L"Link.txt", false, true);
    // This file sits one level above `own`, reachable by "..\\Nesk.lst"; it exists so that the
    // refusal comes from leaving the folder.
    fake.fs.AddFile(kData + L"Nesk.lst", std::string("x"));
    fake.fs.AddFile(L"C:\\victim\\thesis.docx", std::string("x"));
    struct Case {
        std::wstring item;
        bool recycled;
    } cases[] = {
        {own + L"memo.txt", true},
        {own + L"MEMO.TXT", true},
        {own + L"gone.txt", false},
        {own + L"Sub", false},
        {own + L"Sub\\inner.txt", false},
        {own + L"Link.txt", false},
        {own + L"..\\Nesk.lst", false},
        {own + L"x/../../../victim/thesis.docx", false},
        {own + L"memo.txt:$DATA", false},
        {own, false},
        {L"C:\\victim\\thesis.docx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayRecycleOwnFile(c.item, own, fake.fs), c.recycled) << c.item.size();
}

// MayTakeIn accepts a non-empty name without control characters, where DEL does not count as one,
// and shorter than kMaxPathUnits. "C:\\" is three units, so kMaxPathUnits - 4 letters make
// kMaxPathUnits - 1 units, which is accepted, and one letter more reaches kMaxPathUnits, which is
// refused.
TEST(ItemPaths, NamesThatCannotBePathsAreNotTakenIn)
{
    struct Case {
        std::wstring name;
        bool taken;
    } cases[] = {
        {L"C:\\data\\a.txt", true},
        {L"C:\\data\\\u65E5\u672C.txt", true},
        {L"\\\\server\\share\\a b", true},
        {L"C:\\a\x7F" L"b", true},  // DEL is a valid name character
        {L"C:\\data\\a\r\nC:\\other", false},
        {L"C:\\data\\a\n", false},
        {L"C:\\a\tb", false},
        {std::wstring(L"C:\\a") + L'\0' + L"b", false},
        {L"", false},
        {L"C:\\" + std::wstring(kMaxPathUnits - 4, L'n'), true},
        {L"C:\\" + std::wstring(kMaxPathUnits - 3, L'n'), false},
        {L"C:\\" + std::wstring(50000, L'n'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayTakeIn(c.name), c.taken) << c.name.size();
    // NamesToTakeIn is checked against the per-name verdicts above, so it must filter exactly as
    // MayTakeIn does and keep the input order.
    std::vector<std::wstring> names;
    for (const auto& c : cases)
        names.push_back(c.name);
    std::vector<std::wstring> taken;
    for (const auto& c : cases)
        if (c.taken)
            taken.push_back(c.name);
    EXPECT_EQ(NamesToTakeIn(names), taken);
}

// MayOpen keeps a leading space, so texts are not trimmed before the check, but it refuses empty
// and all-blank texts and any text holding a control character.
TEST(ItemPaths, OnlyTextsWithoutControlCharactersAreOpened)
{
    EXPECT_TRUE(MayOpen(L"C:\\data\\a.txt"));
    EXPECT_TRUE(MayOpen(L" C:\\lead"));
    EXPECT_FALSE(MayOpen(L""));
    EXPECT_FALSE(MayOpen(L"   "));
    // Here "\n" is a newline escape and not a backslash, so this text holds a control character.
    EXPECT_FALSE(MayOpen(L"C:\nothing"));
    EXPECT_FALSE(MayOpen(L"C:\\a\tb"));
    EXPECT_FALSE(MayOpen(std::wstring(L"C:\\a") + L'\0'));
}

// The expected folder part is the text before its last separator. A root such as "C:\\" or "\\"
// stays whole, drive-relative "C:a.txt" gives "C:", a shell name gives "::", and a text without a
// separator gives empty. A doubled backslash before the name stays in the result.
TEST(ItemPaths, FolderParts)
{
    struct Case {
        std::wstring text;
        std::wstring folder;
    } cases[] = {
        {L"C:\\data\\a.txt", L"C:\\data"},
        {L"C:\\data", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"C:", L"C:"},
        {L"C:a.txt", L"C:"},
        {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"::"},
        {L"\\\\server\\share", L"\\\\server"},
        {L"\\\\server", L"\\\\"},
        {L"\\file", L"\\"},
        {L"C:\\data\\\\a", L"C:\\data\\\\"},
        {L"C:\\data\\sub\\", L"C:\\data\\sub"},
        {L"relative", L""},
        {L"", L""},
        {L"日本語\\ファイル", L"日本語"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderPart(c.text), c.folder) << c.text.size();
}

// The expected launch opens the item's folder with the folder above it as working directory, for
// example "C:\\data\\a.txt" opens "C:\\data" from "C:\\". A drive root or a text ending in a
// backslash opens kDrivesFolder from "::", and a folder the check does not know gives no launch.
TEST(ItemPaths, ParentFolderToShow)
{
    // "C:\\missing" is not in this set, so an item under it gives no launch.
    std::set<std::wstring> folders{L"C:\\data", L"C:\\", L"\\\\server\\share"};
    auto exists = [&](const std::wstring& path) { return folders.count(path) > 0; };
    struct Case {
        std::wstring item;
        bool opens;
        std::wstring file;
        std::wstring directory;
    } cases[] = {
        {L"C:\\data\\a.txt", true, L"C:\\data", L"C:\\"},
        {L"C:\\data", true, L"C:\\", L"C:\\"},
        {L"C:\\", true, kDrivesFolder, L"::"},
        {L"C:\\data\\", true, kDrivesFolder, L"::"},
        {L"C:\\missing\\a.txt", false, L"", L""},
        // On a share itself the folder part is the server, which is no folder.
        {L"\\\\server\\share", false, L"", L""},
        {L"\\\\server\\share\\a.txt", true, L"\\\\server\\share", L"\\\\server"},
    };
    for (const auto& c : cases) {
        auto launch = ParentFolderLaunch(c.item, exists);
        // ASSERT ends the test at the first disagreement about whether a launch exists; file and
        // directory are compared only when there is one.
        ASSERT_EQ(launch.has_value(), c.opens) << c.item.size();
        if (launch) {
            EXPECT_EQ(launch->file, c.file);
            EXPECT_EQ(launch->directory, c.directory);
        }
    }
}

}  // namespace
}  // namespace nesk::testing
