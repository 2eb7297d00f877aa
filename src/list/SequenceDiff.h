// Which elements of two sequences correspond: the diff under list merges and under following
// rows from one content of a list to another. Elements are numbers (texts interned first), so
// every comparison is cheap and can be counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nesk {

struct Correspondence {
    std::vector<int> aToB;  // for each element of a, its element of b, or -1
    std::vector<int> bToA;  // the same the other way
};

// A longest common subsequence where that is cheap: the common start and end are taken first,
// and the middle is diffed exactly while its edits stay few (as after one command or a few).
// A middle that differs in many places (a list sorted anew, thousands of scattered removals)
// is matched by pairing equal elements in order of occurrence and keeping the longest run of
// pairs that stays in order, so a diff never goes quadratic. `comparisons` counts the element
// comparisons made.
Correspondence DiffSequences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& comparisons);

// Pairs elements that the diff left unmatched on both sides and that are equal: an element
// moved elsewhere (cut and pasted) then still corresponds to itself. The k-th unmatched
// occurrence in a pairs with the k-th unmatched occurrence in b.
void PairMovedElements(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, Correspondence& match);

}  // namespace nesk
