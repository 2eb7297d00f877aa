// Merging this window's edits of its list into what another process wrote to the list file
// meanwhile, and following rows from one content of a list to the next.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "list/ItemList.h"

namespace nesk {

// `base` is what the window last read from or wrote to the list file, `mine` its items now
// (base with the window's edits since), `theirs` what the file holds now. The result is theirs
// with my edits made on it, as a user would have made them there:
// - an item I removed is removed from theirs: the same occurrence, where texts repeat; also
//   where the other side moved it. An item the other side removed stays removed, whatever I
//   kept; one we both removed is simply gone.
// - my insertions (a paste, a drop, the second half of a move) keep their neighbours: they go
//   right after the item that preceded them in mine; when the other side removed that one,
//   right before the item that followed them; when both are gone, after the nearest earlier
//   item of mine that is still there (the top of the list when none is).
// - where both sides inserted at the same place, their items come first and mine after them:
//   theirs were in the file before my save, so two windows appending in turn keep the order
//   of their saves.
// `comparisons`, when given, counts the comparisons of items the diffs made.
std::vector<std::wstring> MergeListEdits(const std::vector<std::wstring>& base, const std::vector<std::wstring>& mine,
                                         const std::vector<std::wstring>& theirs, size_t* comparisons = nullptr);
ItemList MergeListEdits(const ItemList& base, const ItemList& mine, const ItemList& theirs,
                        size_t* comparisons = nullptr);

// For each row of `from`, the row of `to` that holds the same item (followed where it moved),
// or -1 where it is gone: the window keeps its selection and scroll on the same items when it
// takes in new content.
std::vector<int> MatchRows(const std::vector<std::wstring>& from, const std::vector<std::wstring>& to,
                           size_t* comparisons = nullptr);
std::vector<int> MatchRows(const ItemList& from, const ItemList& to, size_t* comparisons = nullptr);

// Selected rows of `from` as rows of `to`, in order; rows whose items are gone drop out.
std::vector<int> MapSelection(const std::vector<int>& match, const std::vector<int>& rows);
// A place in the list (the top row shown, the caret) as a row of `to`: a row whose item is gone
// goes to just after the nearest earlier item that is still there (the top when none is).
int MapPosition(const std::vector<int>& match, int row);

}  // namespace nesk
