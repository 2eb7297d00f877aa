// Merging a window's edits into the content another window wrote meanwhile, and following the
// selection across.
#include <gtest/gtest.h>

#include <sstream>

#include "list/ListMerge.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

// "a b c" -> {"a", "b", "c"}: short texts keep the table readable.
Lines L(const wchar_t* words)
{
    Lines lines;
    std::wistringstream in(words);
    for (std::wstring word; in >> word;)
        lines.push_back(word);
    return lines;
}

TEST(ListMerge, MyEditsGoIntoTheirNewerContent)
{
    struct Case {
        const char* name;
        const wchar_t* base;
        const wchar_t* mine;
        const wchar_t* theirs;
        const wchar_t* merged;
    } cases[] = {
        {"both insert at different places", L"a b c d", L"a X b c d", L"a b c Y d", L"a X b c Y d"},
        {"both insert at the same place: theirs were first", L"a b", L"a X b", L"a Y b", L"a Y X b"},
        {"both append: in the order of the saves", L"a b", L"a b X", L"a b Y", L"a b Y X"},
        {"both insert at the top", L"a b", L"X a b", L"Y a b", L"Y X a b"},
        {"I remove what they moved", L"a b c d", L"a b d", L"c a b d", L"a b d"},
        {"I remove an item next to their insertion", L"a b c", L"a c", L"a b Y c", L"a Y c"},
        {"I insert after an item they removed: before the next one", L"a b c", L"a b X c", L"a c", L"a X c"},
        {"both neighbours gone: after the nearest earlier item", L"a b c d", L"a b X c d", L"a Y d", L"a Y X d"},
        {"the item before mine moved: mine follows it", L"a b c d", L"a b X c d", L"b a c d", L"b X a c d"},
        {"at the end after a removed item", L"a b", L"a b X", L"a", L"a X"},
        {"they removed what I kept", L"a b c", L"a b c X", L"a c", L"a c X"},
        {"both removed the same item", L"a b c", L"a c", L"a c", L"a c"},
        {"I changed nothing", L"a b c", L"a b c", L"c Y a", L"c Y a"},
        {"they changed nothing", L"a b c", L"c X a", L"a b c", L"c X a"},
        {"duplicates: the second of three goes", L"d a d b d", L"d a b d", L"Y d a d b d", L"Y d a b d"},
        {"duplicates: they removed another occurrence", L"d a d b d", L"d a d b", L"a d b d", L"a d b"},
        {"duplicates: I paste one more", L"a b", L"a b a", L"b", L"b a"},
        {"empty lists", L"", L"", L"", L""},
        {"a new file on both sides", L"", L"X", L"Y", L"Y X"},
        {"I emptied the list", L"a b", L"", L"a Y b", L"Y"},
        {"their file emptied", L"a b c", L"a b c X", L"", L"X"},
        {"their file emptied, I only removed", L"a b c", L"a c", L"", L""},
        {"my paste of a block", L"a b c d", L"a P Q R b c d", L"a b c d Z", L"a P Q R b c d Z"},
        {"my cut and paste (a move)", L"a b c d", L"a d b c", L"a b c d Y", L"a d b c Y"},
        {"my move of an item they removed brings it back", L"a b c d", L"d a b c", L"a b c", L"d a b c"},
        {"both pasted the same block at once", L"a b", L"a P Q b", L"a P Q b", L"a P Q P Q b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines base = L(c.base), mine = L(c.mine), theirs = L(c.theirs);
        EXPECT_EQ(MergeListEdits(base, mine, theirs), L(c.merged));
        // The compact list the window holds merges the same way.
        EXPECT_TRUE(MergeListEdits(ItemList(base), ItemList(mine), ItemList(theirs)) == L(c.merged));
    }
}

std::wstring Item(int i)
{
    return L"C:\\Users\\u\\Documents\\Shelf\\item " + std::to_wstring(i) + L".txt";
}

ItemList Numbered(int count)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(Item(i));
    return ItemList(texts);
}

TEST(ListMerge, ALongListWithOneInsertionOnEachSideStaysLinear)
{
    constexpr int kCount = 100000;
    ItemList base = Numbered(kCount);
    ItemList mine = base;
    mine.Insert(30000, {L"D:\\mine.txt"});
    ItemList theirs = base;
    theirs.Insert(70000, {L"D:\\theirs.txt"});

    size_t comparisons = 0;
    ItemList merged = MergeListEdits(base, mine, theirs, &comparisons);

    ASSERT_EQ(merged.size(), static_cast<size_t>(kCount + 2));
    EXPECT_EQ(merged[29999], Item(29999));
    EXPECT_EQ(merged[30000], L"D:\\mine.txt");
    EXPECT_EQ(merged[30001], Item(30000));
    EXPECT_EQ(merged[70000], Item(69999));
    EXPECT_EQ(merged[70001], L"D:\\theirs.txt");
    EXPECT_EQ(merged[70002], Item(70000));
    EXPECT_EQ(merged[kCount + 1], Item(kCount - 1));
    // Two diffs over the whole list, each item compared about once: a quadratic diff would
    // need billions.
    EXPECT_LE(comparisons, static_cast<size_t>(4 * kCount));
}

TEST(ListMerge, ALongListSortedAnewStaysNearLinear)
{
    constexpr int kCount = 100000;
    ItemList base = Numbered(kCount);
    ItemList mine = base;
    mine.EraseRows({50000});
    std::vector<std::wstring> reversed = base.Texts();
    std::reverse(reversed.begin(), reversed.end());

    size_t comparisons = 0;
    ItemList merged = MergeListEdits(base, mine, ItemList(reversed), &comparisons);

    reversed.erase(reversed.begin() + (kCount - 1 - 50000));
    EXPECT_TRUE(merged == reversed);
    // Every item differs in place: the exact diff gives up within its budget and pairing
    // takes over, at a bounded cost per item.
    EXPECT_LE(comparisons, static_cast<size_t>(200 * kCount));
}

TEST(ListMerge, SelectedRowsFollowTheirItems)
{
    // e moved to the top by the other window, b removed, Y inserted.
    Lines from = L(L"a b c d e");
    Lines to = L(L"e a c Y d");
    std::vector<int> match = MatchRows(from, to);
    EXPECT_EQ(match, (std::vector<int>{1, -1, 2, 4, 0}));
    EXPECT_EQ(MatchRows(ItemList(from), ItemList(to)), match);

    EXPECT_EQ(MapSelection(match, {0, 1, 3, 4}), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(MapSelection(match, {1}), std::vector<int>{});
    EXPECT_EQ(MapPosition(match, 0), 1);
    EXPECT_EQ(MapPosition(match, 1), 2);  // b is gone: just after a
    EXPECT_EQ(MapPosition(match, 3), 4);

    // With repeated texts the same occurrence is followed, not the first one.
    std::vector<int> repeated = MatchRows(L(L"d a d"), L(L"d d Y"));
    EXPECT_EQ(repeated, (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(MapPosition(MatchRows(L(L"x y"), L(L"z")), 1), 0);  // nothing stands before
}

}  // namespace
}  // namespace nesk
