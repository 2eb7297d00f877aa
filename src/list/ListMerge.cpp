#include "list/ListMerge.h"

#include <algorithm>
#include <unordered_map>

#include "list/SequenceDiff.h"

namespace nesk {
namespace {

using Ids = std::vector<uint32_t>;

// Equal texts get equal numbers across all the lists of one merge; each distinct text is held
// once, however many of the lists contain it.
class TextIds {
public:
    explicit TextIds(size_t expected) { ids_.reserve(expected); }
    uint32_t Of(const std::wstring& text)
    {
        // A new text gets the count of texts so far, so numbers run 0, 1, 2 in the order texts are
        // first seen.
        auto [it, added] = ids_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
        if (added)
            texts_.push_back(&it->first);
        return it->second;
    }
    Ids Of(const std::vector<std::wstring>& texts)
    {
        Ids ids;
        ids.reserve(texts.size());
        for (const auto& text : texts)
            ids.push_back(Of(text));
        return ids;
    }
    Ids Of(const ItemList& items)
    {
        Ids ids;
        ids.reserve(items.size());
        std::wstring text;
        // Units are collected until the end-of-item callback, which numbers the whole text.
        items.ForEachUnit([&](size_t, wchar_t unit) { text.push_back(unit); },
                          [&](size_t) {
                              ids.push_back(Of(text));
                              text.clear();
                          });
        return ids;
    }
    const std::wstring& Text(uint32_t id) const { return *texts_[id]; }

private:
    std::unordered_map<std::wstring, uint32_t> ids_;
    std::vector<const std::wstring*> texts_;
};

struct Insertion {
    int gap;    // before this row of theirs (theirs.size(): at the end)
    int first;  // the run of my rows that goes there
    // One past the last row of the run.
    int end;
};

Ids MergeIds(const Ids& base, const Ids& mine, const Ids& theirs, size_t& comparisons)
{
    Correspondence mineMatch = DiffSequences(base, mine, comparisons);
    Correspondence theirMatch = DiffSequences(base, theirs, comparisons);
    // Moved items are paired only on their side, so an item they moved is still found from its
    // base row.
    PairMovedElements(base, theirs, theirMatch);

    const int theirCount = static_cast<int>(theirs.size());
    std::vector<char> removed(theirs.size(), 0);
    for (size_t i = 0; i < base.size(); ++i)
        if (mineMatch.aToB[i] < 0 && theirMatch.aToB[i] >= 0)
            removed[static_cast<size_t>(theirMatch.aToB[i])] = 1;

    // The row of theirs that holds my row's item, -1 when I inserted it or they removed it.
    auto standing = [&](int row) {
        int inBase = mineMatch.bToA[static_cast<size_t>(row)];
        return inBase < 0 ? -1 : theirMatch.aToB[static_cast<size_t>(inBase)];
    };
    // Right after their row `row` (-1: the top), past what they inserted there.
    auto gapAfter = [&](int row) {
        // Example: their rows 0 and 1 come from base and rows 2 and 3 are their own insertions;
        // gapAfter(1) returns 4, so my items come after theirs.
        int gap = row + 1;
        while (gap < theirCount && theirMatch.bToA[static_cast<size_t>(gap)] < 0)
            ++gap;
        return gap;
    };

    std::vector<Insertion> insertions;
    int lastStanding = -1;  // their row of the nearest earlier item of mine still there
    const int mineCount = static_cast<int>(mine.size());
    for (int row = 0; row < mineCount;) {
        if (mineMatch.bToA[static_cast<size_t>(row)] >= 0) {
            int there = standing(row);
            if (there >= 0)
                lastStanding = there;
            ++row;
            continue;
        }
        int end = row;
        while (end < mineCount && mineMatch.bToA[static_cast<size_t>(end)] < 0)
            ++end;
        int gap;
        int before = row == 0 ? -1 : standing(row - 1);
        int after = end == mineCount ? theirCount : standing(end);
        // A run goes after its preceding item, or to the top when it starts at row 0. Failing
        // that, it goes before its following item. Failing both, it goes after lastStanding, and
        // -1 there means the top, past their own insertions.
        if (row == 0 || before >= 0)
            gap = gapAfter(before);
        else if (after >= 0)
            gap = after;
        else
            gap = gapAfter(lastStanding);
        insertions.push_back(Insertion{gap, row, end});
        row = end;
    }
    // The sort is stable, so runs that share a gap keep their order from mine.
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const Insertion& x, const Insertion& y) { return x.gap < y.gap; });

    Ids merged;
    merged.reserve(theirs.size() + mine.size() - std::min(mine.size(), base.size()));
    auto next = insertions.begin();
    // Gap theirCount is visited too, so runs placed at the end come after their last row.
    for (int gap = 0; gap <= theirCount; ++gap) {
        for (; next != insertions.end() && next->gap == gap; ++next)
            merged.insert(merged.end(), mine.begin() + next->first, mine.begin() + next->end);
        // Their rows marked removed are skipped; rows they inserted are always kept.
        if (gap < theirCount && !removed[static_cast<size_t>(gap)])
            merged.push_back(theirs[static_cast<size_t>(gap)]);
    }
    return merged;
}

template <typename List>
Ids MergeLists(TextIds& ids, const List& base, const List& mine, const List& theirs, size_t* comparisons)
{
    size_t counted = 0;
    // All three lists share one numbering, so equal texts in different lists compare equal in the
    // diffs.
    Ids merged = MergeIds(ids.Of(base), ids.Of(mine), ids.Of(theirs), counted);
    if (comparisons)
        *comparisons += counted;
    return merged;
}

template <typename List>
std::vector<int> MatchLists(const List& from, const List& to, size_t* comparisons)
{
    size_t counted = 0;
    TextIds ids(std::max(from.size(), to.size()));
    Ids fromIds = ids.Of(from);
    Ids toIds = ids.Of(to);
    Correspondence match = DiffSequences(fromIds, toIds, counted);
    PairMovedElements(fromIds, toIds, match);
    if (comparisons)
        *comparisons += counted;
    // Only the from-to direction is returned, one entry per row of from.
    return std::move(match.aToB);
}

}  // namespace

std::vector<std::wstring> MergeListEdits(const std::vector<std::wstring>& base, const std::vector<std::wstring>& mine,
                                         const std::vector<std::wstring>& theirs, size_t* comparisons)
{
    TextIds ids(std::max({base.size(), mine.size(), theirs.size()}));
    Ids merged = MergeLists(ids, base, mine, theirs, comparisons);
    std::vector<std::wstring> texts;
    texts.reserve(merged.size());
    for (uint32_t id : merged)
        texts.push_back(ids.Text(id));
    return texts;
}

ItemList MergeListEdits(const ItemList& base, const ItemList& mine, const ItemList& theirs, size_t* comparisons)
{
    TextIds ids(std::max({base.size(), mine.size(), theirs.size()}));
    Ids merged = MergeLists(ids, base, mine, theirs, comparisons);
    ItemList items;
    items.Reserve(merged.size(), std::max(mine.EncodedBytes(), theirs.EncodedBytes()) + 1024);
    for (uint32_t id : merged)
        items.Append(ids.Text(id));
    return items;
}

std::vector<int> MatchRows(const std::vector<std::wstring>& from, const std::vector<std::wstring>& to,
                           size_t* comparisons)
{
    return MatchLists(from, to, comparisons);
}

std::vector<int> MatchRows(const ItemList& from, const ItemList& to, size_t* comparisons)
{
    return MatchLists(from, to, comparisons);
}

std::vector<int> MapSelection(const std::vector<int>& match, const std::vector<int>& rows)
{
    std::vector<int> mapped;
    // Rows out of range, and rows whose item is gone, are dropped.
    for (int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < match.size() && match[static_cast<size_t>(row)] >= 0)
            mapped.push_back(match[static_cast<size_t>(row)]);
    // Items the other side moved may now stand in another order; a selection is kept sorted.
    std::sort(mapped.begin(), mapped.end());
    return mapped;
}

int MapPosition(const std::vector<int>& match, int row)
{
    // Searching goes back from row, clamped to the last row of from, for an item that survived. An
    // exact hit maps directly and an earlier one maps just after it. Example: with match {0,-1,1},
    // row 1 is gone and row 0 maps to 0, so the result is 1.
    for (int at = std::min(row, static_cast<int>(match.size()) - 1); at >= 0; --at)
        if (match[static_cast<size_t>(at)] >= 0)
            return at == row ? match[static_cast<size_t>(at)] : match[static_cast<size_t>(at)] + 1;
    // No earlier item survived, or match is empty: the top.
    return 0;
}

}  // namespace nesk
