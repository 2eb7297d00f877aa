#include "list/SequenceDiff.h"

#include <algorithm>
#include <unordered_map>

namespace nesk {
namespace {

// The exact diff keeps one row of furthest reaches per edit for the way back: its memory grows
// with the square of the edits, so it stops here and the pairing takes over.
constexpr int kMaxExactEdits = 1500;

void Match(Correspondence& match, int i, int j)
{
    match.aToB[static_cast<size_t>(i)] = j;
    match.bToA[static_cast<size_t>(j)] = i;
}

// Myers' greedy diff of a[aFrom, aFrom + n) against b[bFrom, bFrom + m). False (nothing
// matched) when it needs more edits or comparisons than allowed.
bool ExactDiff(const std::vector<uint32_t>& a, int aFrom, int n, const std::vector<uint32_t>& b, int bFrom, int m,
               Correspondence& match, size_t& comparisons)
{
    const size_t budget = comparisons + 64 * static_cast<size_t>(n + m) + 200000;
    const int maxEdits = std::min(n + m, kMaxExactEdits);
    const int offset = maxEdits + 1;
    std::vector<int> reach(static_cast<size_t>(2 * maxEdits + 3), 0);
    std::vector<std::vector<int>> trace;
    auto at = [&](int k) -> int& { return reach[static_cast<size_t>(k + offset)]; };
    for (int d = 0; d <= maxEdits; ++d) {
        for (int k = -d; k <= d; k += 2) {
            ++comparisons;
            int x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m) {
                ++comparisons;
                if (a[static_cast<size_t>(aFrom + x)] != b[static_cast<size_t>(bFrom + y)])
                    break;
                ++x;
                ++y;
            }
            at(k) = x;
            if (x < n || y < m)
                continue;
            // Back from the end, one edit at a time; the diagonal run before each edit matches.
            for (int e = d; e > 0; --e) {
                const std::vector<int>& previous = trace[static_cast<size_t>(e - 1)];
                auto before = [&](int kk) { return previous[static_cast<size_t>(kk + e - 1)]; };
                int kk = x - y;
                int fromK = (kk == -e || (kk != e && before(kk - 1) < before(kk + 1))) ? kk + 1 : kk - 1;
                int fromX = before(fromK);
                int fromY = fromX - fromK;
                while (x > fromX && y > fromY) {
                    --x;
                    --y;
                    Match(match, aFrom + x, bFrom + y);
                }
                x = fromX;
                y = fromY;
            }
            while (x > 0 && y > 0) {
                --x;
                --y;
                Match(match, aFrom + x, bFrom + y);
            }
            return true;
        }
        trace.emplace_back(reach.begin() + (offset - d), reach.begin() + (offset + d + 1));
        if (comparisons > budget)
            return false;
    }
    return false;
}

// Pairs the k-th occurrence of each element in a with its k-th occurrence in b and keeps the
// longest run of pairs that is in order on both sides (patience sorting).
void PairedDiff(const std::vector<uint32_t>& a, int aFrom, int n, const std::vector<uint32_t>& b, int bFrom, int m,
                Correspondence& match, size_t& comparisons)
{
    std::unordered_map<uint32_t, std::vector<int>> positions;
    for (int j = m - 1; j >= 0; --j)
        positions[b[static_cast<size_t>(bFrom + j)]].push_back(j);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i) {
        ++comparisons;
        auto found = positions.find(a[static_cast<size_t>(aFrom + i)]);
        if (found == positions.end() || found->second.empty())
            continue;
        pairs.emplace_back(i, found->second.back());
        found->second.pop_back();
    }
    // tails[len]: the pair ending the best run of length len + 1 found so far.
    std::vector<size_t> tails;
    std::vector<size_t> previous(pairs.size());
    for (size_t p = 0; p < pairs.size(); ++p) {
        auto place = std::lower_bound(tails.begin(), tails.end(), pairs[p].second, [&](size_t t, int j) {
            ++comparisons;
            return pairs[t].second < j;
        });
        previous[p] = place == tails.begin() ? SIZE_MAX : *(place - 1);
        if (place == tails.end())
            tails.push_back(p);
        else
            *place = p;
    }
    for (size_t p = tails.empty() ? SIZE_MAX : tails.back(); p != SIZE_MAX; p = previous[p])
        Match(match, aFrom + pairs[p].first, bFrom + pairs[p].second);
}

}  // namespace

Correspondence DiffSequences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& comparisons)
{
    Correspondence match{std::vector<int>(a.size(), -1), std::vector<int>(b.size(), -1)};
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    int start = 0;
    while (start < n && start < m && (++comparisons, a[static_cast<size_t>(start)] == b[static_cast<size_t>(start)])) {
        Match(match, start, start);
        ++start;
    }
    int endA = n;
    int endB = m;
    while (endA > start && endB > start &&
           (++comparisons, a[static_cast<size_t>(endA - 1)] == b[static_cast<size_t>(endB - 1)])) {
        --endA;
        --endB;
        Match(match, endA, endB);
    }
    const int middleA = endA - start;
    const int middleB = endB - start;
    if (middleA == 0 || middleB == 0)
        return match;
    if (!ExactDiff(a, start, middleA, b, start, middleB, match, comparisons))
        PairedDiff(a, start, middleA, b, start, middleB, match, comparisons);
    return match;
}

void PairMovedElements(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, Correspondence& match)
{
    std::unordered_map<uint32_t, std::vector<int>> unmatched;
    for (size_t j = b.size(); j-- > 0;)
        if (match.bToA[j] < 0)
            unmatched[b[j]].push_back(static_cast<int>(j));
    if (unmatched.empty())
        return;
    for (size_t i = 0; i < a.size(); ++i) {
        if (match.aToB[i] >= 0)
            continue;
        auto found = unmatched.find(a[i]);
        if (found == unmatched.end() || found->second.empty())
            continue;
        Match(match, static_cast<int>(i), found->second.back());
        found->second.pop_back();
    }
}

}  // namespace nesk
