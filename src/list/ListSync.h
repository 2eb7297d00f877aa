// A window following its list file: what it last read or wrote there, and what it does when the
// file holds something else now (another window, an editor or a sync client wrote it).
#pragma once

#include <cstdint>
#include <vector>

#include "list/ItemList.h"

namespace nesk {

// The cheap look at a file that tells whether it may have changed: no read of its content.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    uint64_t writeTime = 0;
    bool operator==(const FileStamp&) const = default;
};

// What the window does with the bytes its list file holds now.
struct TakenIn {
    bool taken = false;     // false: no list (or one being written in place); items and base stay
    ItemList items;         // the window's items from now: the file's with this window's edits
    ItemList base;          // what the file holds
    bool mustSave = false;  // the window's edits are not in the file yet
};

// `base` is what the window last read from or wrote to the file (empty when it never could
// read it: then all of `mine` are the window's own additions), `mine` its items now.
TakenIn TakeInListFile(const ItemList& base, const ItemList& mine, const std::vector<uint8_t>& bytes, bool named);

}  // namespace nesk
