#include "list/ListSync.h"

#include "list/ListFile.h"
#include "list/ListMerge.h"

namespace nesk {

TakenIn TakeInListFile(const ItemList& base, const ItemList& mine, const std::vector<uint8_t>& bytes, bool named)
{
    TakenIn result;
    if (!ShouldTakeIn(bytes, named))
        return result;
    result.taken = true;
    result.base = ListItemsFromBytes(bytes, named);
    // Nothing edited here since the last read or write: the file's content as it is, without
    // the cost of a merge (the common case: another window saved).
    if (mine == base) {
        result.items = result.base;
        return result;
    }
    result.items = MergeListEdits(base, mine, result.base);
    result.mustSave = !(result.items == result.base);
    return result;
}

}  // namespace nesk
