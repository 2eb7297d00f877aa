// The main window's drop decision, sort order and insertion position, the whole plan of a file
// drop, and title cleaning.
#include <gtest/gtest.h>

#include "exchange/DropRules.h"
#include "fakes/FakePlatform.h"

namespace nesk {
namespace {

using Names = std::vector<std::wstring>;
using Action = DropAction;

// DecideDrop opens a list file only when the drop is a single name containing ".Nesk.log" in
// exactly that letter case, anywhere in the path; this test comes before the own-drag test. A drop
// is ignored as the program's own drag when the counts match and at least one position holds the
// same text, compared case-sensitively. Everything else is added as paths.
TEST(DecideDrop, ListFileOwnDragOrPaths)
{
    // The names the program is itself dragging out at the moment of the drop.
    Names outgoing{L"C:\\x", L"C:\\y"};
    struct Case {
        const char* name;
        Names dropped;
        Names outgoing;
        Action action;
    } cases[] = {
        {"one list file", {L"D:\\Work.Nesk.log"}, {}, Action::OpenListFile},
        {"the mark anywhere in the name", {L"D:\\notes.Nesk.log.bak"}, {}, Action::OpenListFile},
        {"the mark in a folder name", {L"D:\\a.Nesk.logs\\x.txt"}, {}, Action::OpenListFile},
        {"other letter case", {L"D:\\work.nesk.log"}, {}, Action::AddPaths},
        {"two list files", {L"D:\\A.Nesk.log", L"D:\\B.Nesk.log"}, {}, Action::AddPaths},
        {"a list file that is our own drag", {L"D:\\W.Nesk.log"}, {L"D:\\W.Nesk.log"}, Action::OpenListFile},
        {"own drag, same names", {L"C:\\x", L"C:\\y"}, outgoing, Action::IgnoreOwnDrag},
        {"own drag, one place matches", {L"C:\\x", L"C:\\z"}, outgoing, Action::IgnoreOwnDrag},
        {"same names in other places", {L"C:\\y", L"C:\\x"}, outgoing, Action::AddPaths},
        {"no place matches", {L"C:\\z", L"C:\\x"}, outgoing, Action::AddPaths},
        {"counts differ", {L"C:\\x"}, outgoing, Action::AddPaths},
        {"matching is case-sensitive", {L"C:\\X", L"C:\\Y"}, outgoing, Action::AddPaths},
        {"no outgoing drag", {L"C:\\x", L"C:\\y"}, {}, Action::AddPaths},
        {"nothing dropped, nothing dragged", {}, {}, Action::AddPaths},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideDrop(c.dropped, c.outgoing), c.action);
    }
}

// A fixture holding the fake platform, whose collation counts its calls and whose file system
// answers the lookups.
class DropInsertion : public fakes::FakePlatformTest {};

TEST_F(DropInsertion, SortIgnoresLetterCaseAndKeepsDuplicates)
{
    // Texts equal ignoring case keep their input order and none is dropped: "C:\\A.txt" came
    // before "C:\\a.txt" and "C:\\b.txt" before "c:\\b.txt".
    EXPECT_EQ(SortedIgnoringCase({L"C:\\b.txt", L"D:\\c", L"C:\\A.txt", L"c:\\b.txt", L"C:\\a.txt"}),
              (Names{L"C:\\A.txt", L"C:\\a.txt", L"C:\\b.txt", L"c:\\b.txt", L"D:\\c"}));
    EXPECT_GT(fake.collation.calls, 0) << "the user locale's order decides, not code units";
}

// With row -1 the block is appended in ascending order. With a row of 0 or more it goes in front
// of that row in descending order. A row equal to the item count puts it at the end, still
// descending. For two items and row 1 the result is x, D:\\c, C:\\b.txt, C:\\A.txt, y.
TEST_F(DropInsertion, BlockLandsAtTheRowOrAtTheEnd)
{
    Names dropped{L"C:\\b.txt", L"C:\\A.txt", L"D:\\c"};
    struct Case {
        const char* name;
        Names items;
        int row;
        Names expected;
    } cases[] = {
        {"outside the list appends ascending", {L"x"}, -1, {L"x", L"C:\\A.txt", L"C:\\b.txt", L"D:\\c"}},
        {"on a row goes in front of it, descending",
         {L"x", L"y"}, 1, {L"x", L"D:\\c", L"C:\\b.txt", L"C:\\A.txt", L"y"}},
        {"on the first row", {L"x", L"y"}, 0, {L"D:\\c", L"C:\\b.txt", L"C:\\A.txt", L"x", L"y"}},
        {"below the last row, descending", {L"x"}, 1, {L"x", L"D:\\c", L"C:\\b.txt", L"C:\\A.txt"}},
        {"empty list, inside", {}, 0, {L"D:\\c", L"C:\\b.txt", L"C:\\A.txt"}},
        {"empty list, outside", {}, -1, {L"C:\\A.txt", L"C:\\b.txt", L"D:\\c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InsertionBlock block = BlockForInsertion(SortedIgnoringCase(dropped), c.row, c.items.size());
        Names items = c.items;
        // The block is placed with the vector's own insert, so block.position must never exceed
        // the item count.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(block.position), block.texts.begin(),
                     block.texts.end());
        EXPECT_EQ(items, c.expected);
    }
}

// PlanDrop joins the decision, the insertion block and a lookup of stored letter case. Paths the
// disk knows come back with their stored folder and file case but the drive letter as delivered.
// Unknown paths are kept exactly as delivered. An ignored drop or an opened list file carries an
// empty block at position 0.
TEST_F(DropInsertion, PlanDecidesTheWholeDrop)
{
    // These entries let the case lookups find stored names; "C:\\Data\\ReadMe.txt" gives the
    // stored case for the lowered drop.
    fake.fs.AddFile(L"C:\\A.txt");
    fake.fs.AddFile(L"C:\\b.txt");
    fake.fs.AddFolder(L"D:\\c");
    fake.fs.AddFile(L"C:\\Data\\ReadMe.txt");
    Names three{L"C:\\b.txt", L"C:\\A.txt", L"D:\\c"};
    Names outgoing{L"C:\\x", L"C:\\y"};
    using Step = DropPlan::Step;
    struct Case {
        const char* name;
        Names dropped;
        Names outgoing;
        // The list always has two items, so row 2 is below the last row and -1 is outside the
        // list.
        int row;  // in a list of two items
        Step step;
        size_t position;
        Names texts;
        std::wstring listFile;
    } cases[] = {
        {"on a row: descending in front of it", three, {}, 1, Step::Insert, 1, {L"D:\\c", L"C:\\b.txt", L"C:\\A.txt"}, L""},
        {"below the last row: at the end, descending", three, {}, 2, Step::Insert, 2,
         {L"D:\\c", L"C:\\b.txt", L"C:\\A.txt"}, L""},
        {"outside the list: appended ascending", three, {}, -1, Step::Insert, 2,
         {L"C:\\A.txt", L"C:\\b.txt", L"D:\\c"}, L""},
        {"stored letter case, drive as delivered", {L"c:\\DATA\\readme.TXT"}, {}, 0, Step::Insert, 0,
         {L"c:\\Data\\ReadMe.txt"}, L""},
        {"a path the disk does not know stays as delivered", {L"E:\\Gone\\x.TXT"}, {}, -1, Step::Insert, 2,
         {L"E:\\Gone\\x.TXT"}, L""},
        {"one list file is opened", {L"D:\\Work.Nesk.log"}, {}, 1, Step::OpenListFile, 0, {}, L"D:\\Work.Nesk.log"},
        {"two list files are items", {L"D:\\B.Nesk.log", L"D:\\A.Nesk.log"}, {}, -1, Step::Insert, 2,
         {L"D:\\A.Nesk.log", L"D:\\B.Nesk.log"}, L""},
        {"a list file in other letter case is an item", {L"D:\\work.nesk.log"}, {}, -1, Step::Insert, 2,
         {L"D:\\work.nesk.log"}, L""},
        {"our own drag is ignored", {L"C:\\x", L"C:\\z"}, outgoing, 1, Step::Ignore, 0, {}, L""},
        {"nothing dropped", {}, {}, 1, Step::Ignore, 0, {}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropPlan plan = PlanDrop(c.dropped, c.outgoing, c.row, 2);
        EXPECT_EQ(plan.step, c.step);
        EXPECT_EQ(plan.block.position, c.position);
        EXPECT_EQ(plan.block.texts, c.texts);
        EXPECT_EQ(plan.listFile, c.listFile);
    }
#ifndef _WIN32
    // The lookups must see the native system folder, one bracket at a time.
    EXPECT_GT(fakes::FakeRedirection().disableCalls, 0);
    // Off Windows the fake redirection records each switch: it must have been turned off at least
    // once, and in the end must never have been nested or left unpaired, and must not still be
    // off.
    EXPECT_FALSE(fakes::FakeRedirection().nested || fakes::FakeRedirection().unpaired || fakes::FakeRedirection().off);
#endif
}

// Cleaning cuts the text at its first null, then strips trailing code units at or below U+0020 and
// keeps leading ones. The 28-unit text with a null after "Page" gives "Page", and an ideographic
// space at the end stays.
TEST(CleanWindowTitle, TrailingBlanksAndControlsGoLeadingOnesStay)
{
    struct Case {
        std::wstring raw;
        std::wstring title;
    } cases[] = {
        {L"Page - Browser  ", L"Page - Browser"},
        {L"  Page\t\r\n \x01", L"  Page"},
        {std::wstring(L"Page\0garbage after the end  ", 28), L"Page"},
        {L"   ", L""},
        {L"", L""},
        {L"ページ\x3000", L"ページ\x3000"},  // an ideographic space is above U+0020
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanWindowTitle(c.raw), c.title);
}

}  // namespace
}  // namespace nesk
