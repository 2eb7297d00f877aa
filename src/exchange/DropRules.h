// What the main window does with a file drop or a clipboard file list: the decision between
// opening a list file, ignoring our own drag and adding paths, and where added paths land;
// PlanDrop makes the whole decision of a file drop in one call.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nesk {

enum class DropAction { OpenListFile, IgnoreOwnDrag, AddPaths };

// `lastOutgoing` holds the paths of the last file drag that started in this window.
DropAction DecideDrop(const std::vector<std::wstring>& dropped, const std::vector<std::wstring>& lastOutgoing);

// Ascending in the user locale's case-insensitive order; names that compare equal stay in
// the order they came.
std::vector<std::wstring> SortedIgnoringCase(std::vector<std::wstring> names);

// Where a block of names inserted one by one at the same row ends up: each name goes in front
// of the one before it, so the block reads descending in front of `row`; a row of -1 appends
// each name instead, so the block reads ascending at the end.
struct InsertionBlock {
    size_t position = 0;
    std::vector<std::wstring> texts;  // in list order from `position` on
};
InsertionBlock BlockForInsertion(const std::vector<std::wstring>& ascending, int row, size_t itemCount);

// What a file drop does to a list of `itemCount` items. `row` is the row under the mouse as
// the list finds rows: the row that holds the point, the item count below the last row, -1
// outside the list. The texts to insert are sorted and spelled in the letter case stored on
// disk (the drive part as delivered); the window inserts them and saves once.
struct DropPlan {
    enum class Step { Ignore, OpenListFile, Insert } step = Step::Ignore;
    std::wstring listFile;  // OpenListFile: the one dropped list file
    InsertionBlock block;   // Insert: never empty
};
DropPlan PlanDrop(const std::vector<std::wstring>& dropped, const std::vector<std::wstring>& lastOutgoing, int row,
                  size_t itemCount);

// A window title as a name for a dropped link: up to the first NUL, without the spaces and
// control characters at its end.
std::wstring CleanWindowTitle(const std::wstring& raw);

}  // namespace nesk
