#include "commands/ItemCommands.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <numeric>
#include <string_view>

#include "commands/ItemPaths.h"

namespace nesk {
namespace {

std::vector<int> SortedUnique(std::vector<int> rows, int count)
{
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Upper-cased code units: cheap, and for paths mostly in the same order as the locale's.
std::wstring RoughKey(const std::wstring& text)
{
    std::wstring key(text);
    for (wchar_t& ch : key) {
        if (ch >= L'a' && ch <= L'z')
            ch = static_cast<wchar_t>(ch - L'a' + L'A');
        else if (static_cast<uint32_t>(ch) >= 0x80)
            ch = static_cast<wchar_t>(std::towupper(ch));
    }
    return key;
}

// Characters that begin a folder or file name without reaching back to what stands before
// them: no combining marks, no kana iteration or prolonged-sound marks (which take the sound
// of the character before), no hyphen or apostrophe (which the locale's word order treats
// apart), no surrogate halves.
bool StartsNameOnItsOwn(wchar_t ch)
{
    auto value = static_cast<uint32_t>(ch);
    if (value >= 0x20 && value < 0x7F)
        return ch != L'-' && ch != L'\'';
    return (value >= 0x3041 && value <= 0x3096) || (value >= 0x30A1 && value <= 0x30FA) ||
           (value >= 0x4E00 && value <= 0x9FFF);
}

// Code units that weigh the same in a comparison that ignores letter case: the same unit, or
// the same ASCII letter in either case.
bool SameIgnoringCase(wchar_t x, wchar_t y)
{
    if (x == y)
        return true;
    auto fold = [](wchar_t ch) { return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch; };
    return fold(x) == fold(y) && fold(x) >= L'A' && fold(x) <= L'Z';
}

// The locale's comparison of two texts, from the start of the last name both share the
// folder of: the folder part is the same in both but for the case of ASCII letters, so it
// weighs the same in both, and long paths in the same folder cost the comparison of their
// names only.
int CompareFromSharedFolder(ICollation& collation, const std::wstring& a, const std::wstring& b)
{
    size_t common = 0;
    const size_t shorter = std::min(a.size(), b.size());
    while (common < shorter && SameIgnoringCase(a[common], b[common]))
        ++common;
    for (size_t cut = common; cut > 0; --cut) {
        if (a[cut - 1] == L'\\' && b[cut - 1] == L'\\' && cut < shorter && StartsNameOnItsOwn(a[cut]) &&
            StartsNameOnItsOwn(b[cut]))
            return collation.CompareRunsIgnoreCase(a.data() + cut, a.size() - cut, b.data() + cut, b.size() - cut);
    }
    return collation.CompareIgnoreCase(a, b);
}

// Sorts the indices by their keys, equal keys by index: a three-way radix quicksort, which
// reads the long shared beginnings of paths once per group instead of once per comparison.
// The pending ranges live on a list of their own, so no input can run the stack out.
void SortByKeys(std::vector<int>& order, const std::vector<std::wstring>& keys)
{
    // The unit at `depth`, or -1 past the end (a shorter key comes first).
    auto at = [&](int index, size_t depth) -> long {
        const std::wstring& key = keys[index];
        return depth < key.size() ? static_cast<long>(static_cast<uint32_t>(key[depth])) : -1;
    };
    auto lessFrom = [&](int a, int b, size_t depth) {
        int c = keys[a].compare(std::min(depth, keys[a].size()), std::wstring::npos, keys[b], std::min(depth, keys[b].size()),
                                std::wstring::npos);
        return c < 0 || (c == 0 && a < b);
    };
    struct Range {
        int lo, hi;
        size_t depth;
    };
    std::vector<Range> pending{{0, static_cast<int>(order.size()), 0}};
    while (!pending.empty()) {
        Range range = pending.back();
        pending.pop_back();
        int lo = range.lo, hi = range.hi;
        size_t depth = range.depth;
        if (hi - lo <= 16) {
            std::sort(order.begin() + lo, order.begin() + hi, [&](int a, int b) { return lessFrom(a, b, depth); });
            continue;
        }
        long a = at(order[lo], depth), b = at(order[lo + (hi - lo) / 2], depth), c = at(order[hi - 1], depth);
        long pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        // [lo, lt) below the pivot, [lt, i) equal, (gt, hi) above.
        int lt = lo, i = lo, gt = hi - 1;
        while (i <= gt) {
            long unit = at(order[i], depth);
            if (unit < pivot)
                std::swap(order[lt++], order[i++]);
            else if (unit > pivot)
                std::swap(order[i], order[gt--]);
            else
                ++i;
        }
        pending.push_back({lo, lt, depth});
        pending.push_back({gt + 1, hi, depth});
        if (pivot < 0)
            std::sort(order.begin() + lt, order.begin() + gt + 1);  // equal keys: by index
        else
            pending.push_back({lt, gt + 1, depth + 1});
    }
}

// The texts' indices in the locale's case-insensitive order. The locale's comparison is by
// far the dearest step (under Wine a few microseconds a call), so the texts are first put
// in a cheap order close to it, and a merge sort that takes the ascending runs it finds as
// they are then needs few comparisons. Merging never reads outside the range, even if a
// comparison were not a strict order.
// `adjacent[k]` answers the comparison of positions k-1 and k of the result (k >= 1).
std::vector<int> SortByCollation(const std::vector<const std::wstring*>& texts, ICollation& collation,
                                 std::vector<int>& adjacent)
{
    const int n = static_cast<int>(texts.size());
    std::vector<std::wstring> rough(n);
    for (int k = 0; k < n; ++k)
        rough[k] = RoughKey(*texts[k]);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    SortByKeys(order, rough);

    auto less = [&](int a, int b) { return CompareFromSharedFolder(collation, *texts[a], *texts[b]) < 0; };
    adjacent.assign(n, 0);
    std::vector<int> runEnds;
    for (int k = 1; k <= n; ++k) {
        if (k < n)
            adjacent[k] = CompareFromSharedFolder(collation, *texts[order[k - 1]], *texts[order[k]]);
        if (k == n || adjacent[k] > 0)
            runEnds.push_back(k);
    }
    // Already in order (the usual case): the comparisons of neighbours are known.
    if (runEnds.size() <= 1)
        return order;
    while (runEnds.size() > 1) {
        std::vector<int> merged;
        int begin = 0;
        for (size_t r = 0; r < runEnds.size(); r += 2) {
            if (r + 1 < runEnds.size()) {
                std::inplace_merge(order.begin() + begin, order.begin() + runEnds[r], order.begin() + runEnds[r + 1], less);
                begin = runEnds[r + 1];
                merged.push_back(runEnds[r + 1]);
            } else {
                merged.push_back(runEnds[r]);
            }
        }
        runEnds = std::move(merged);
    }
    for (int k = 1; k < n; ++k)
        adjacent[k] = CompareFromSharedFolder(collation, *texts[order[k - 1]], *texts[order[k]]);
    return order;
}

}  // namespace

SelectedRemoval PlanRemoveSelected(const ItemTexts& items, const std::vector<int>& selected,
                                   const std::wstring& dataFolder)
{
    SelectedRemoval removal;
    std::vector<int> rows = SortedUnique(selected, static_cast<int>(items.size()));
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        removal.rows.push_back(*row);
        if (IsShortcutItem(items[*row], dataFolder))
            removal.ownLinkFiles.push_back(items[*row]);
    }
    return removal;
}

std::vector<int> MissingRows(const ItemTexts& items, const PathPredicate& exists)
{
    std::vector<int> rows;
    for (int row = static_cast<int>(items.size()) - 1; row >= 0; --row)
        if (!exists(items[row]))
            rows.push_back(row);
    return rows;
}

// The list's own merge walks the snapshot from the bottom; for each text s it takes every row
// equal to s out, and puts s back at the top only when nothing equal to it ignoring case is
// left. Each text therefore survives at most once, and the survivors stand in the order of the
// last time each was put back. That is what is computed here, without the walks.
ItemTexts RemoveDuplicates(const ItemTexts& items, ICollation& collation)
{
    const int n = static_cast<int>(items.size());
    // Each distinct text once: an open table of text numbers (no allocation per text).
    size_t slots = 16;
    while (slots < 2 * items.size())
        slots *= 2;
    std::vector<int> table(slots, -1);
    std::vector<int> idOfRow(n);
    std::vector<const std::wstring*> texts;
    std::vector<int> count;
    for (int row = 0; row < n; ++row) {
        size_t slot = std::hash<std::wstring_view>{}(items[row]) & (slots - 1);
        while (table[slot] >= 0 && *texts[table[slot]] != items[row])
            slot = (slot + 1) & (slots - 1);
        if (table[slot] < 0) {
            table[slot] = static_cast<int>(texts.size());
            texts.push_back(&items[row]);
            count.push_back(0);
        }
        idOfRow[row] = table[slot];
        ++count[table[slot]];
    }

    // Classes of texts equal ignoring letter case, by the user locale's comparison.
    const int distinct = static_cast<int>(texts.size());
    std::vector<int> adjacent;
    std::vector<int> order = SortByCollation(texts, collation, adjacent);
    std::vector<int> classOf(distinct);
    int classes = 0;
    for (int k = 0; k < distinct; ++k) {
        if (k > 0 && adjacent[k] != 0)
            ++classes;
        classOf[order[k]] = classes;
    }
    std::vector<int> presentInClass(distinct > 0 ? classes + 1 : 0, 0);
    for (int id = 0; id < distinct; ++id)
        ++presentInClass[classOf[id]];

    std::vector<int> lastPutBack(distinct, -1);
    for (int j = n - 1; j >= 0; --j) {
        int id = idOfRow[j];
        if (count[id] == 0)
            continue;
        count[id] = 0;
        int cls = classOf[id];
        --presentInClass[cls];
        if (!texts[id]->empty() && presentInClass[cls] == 0) {
            count[id] = 1;
            ++presentInClass[cls];
            lastPutBack[id] = j;
        }
    }

    std::vector<int> byTime(n, -1);
    for (int id = 0; id < distinct; ++id)
        if (count[id] == 1)
            byTime[lastPutBack[id]] = id;
    ItemTexts result;
    for (int id : byTime)
        if (id >= 0)
            result.push_back(*texts[id]);
    return result;
}

CutPlan PlanCut(ItemTexts items, const std::vector<int>& selected)
{
    CutPlan plan;
    std::vector<int> rows = SortedUnique(selected, static_cast<int>(items.size()));
    plan.buffer.reserve(rows.size());
    plan.rows.reserve(rows.size());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        plan.buffer.push_back(std::move(items[*row]));
        plan.rows.push_back(*row);
    }
    return plan;
}

int PastePosition(int count, const std::vector<int>& selected, const ItemTexts& buffer)
{
    if (selected.size() > 1 || buffer.empty())
        return -1;
    return selected.size() == 1 ? selected.front() : count;
}

ItemTexts PasteBlock(const ItemTexts& buffer)
{
    return ItemTexts(buffer.rbegin(), buffer.rend());
}

void EraseRows(ItemTexts& items, const std::vector<int>& rowsDescending)
{
    if (rowsDescending.empty())
        return;
    std::vector<char> gone(items.size(), 0);
    for (int row : rowsDescending)
        if (row >= 0 && static_cast<size_t>(row) < items.size())
            gone[row] = 1;
    size_t kept = 0;
    for (size_t row = 0; row < items.size(); ++row) {
        if (gone[row])
            continue;
        if (kept != row)
            items[kept] = std::move(items[row]);
        ++kept;
    }
    items.resize(kept);
}

}  // namespace nesk
