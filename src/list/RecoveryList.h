// Recovery lists: when a list cannot be written into its own file (read-only, locked, its
// folder or drive gone, a full disk), its items go to a named list file in the data folder
// instead, "<list name> (recovered YYYY-MM-DD HH.MM).Nesk.log", so nothing the user had is lost.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace nesk {

struct LocalMinute {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The name a list goes by: "Nesk" for the default list (an empty `listFile`), else the file
// name without ".Nesk.log" (or the whole file name when it has another ending).
std::wstring RecoveryBaseName(const std::wstring& listFile);
// "<base> (recovered 2026-12-11 15.32).Nesk.log"; `copy` 2 and up adds " (2)" before the
// extension, for a name another window took within the same minute. Always one plain file name
// (OwnFileName), whatever the base holds.
std::wstring RecoveryListName(const std::wstring& base, const LocalMinute& when, int copy = 1);

// What one window knows about the lists it could not write.
class ListRecovery {
public:
    struct Outcome {
        std::wstring path;          // the recovery list now holding the items
        bool firstFailure = false;  // the list's own file had been written (or not tried) before
        bool created = false;       // a new recovery list, not one rewritten
    };

    // `listFile` (the path the list should have gone to; the default list's path for it) could
    // not be written: its items go to its recovery list in `dataFolder`, the same file at every
    // failure of this list until its own file is written again. `listName` is the list's name
    // as RecoveryBaseName gives it. Throws FileError when even the recovery list cannot be written.
    Outcome Recover(const std::wstring& listFile, const std::wstring& listName,
                    const std::vector<std::wstring>& items, const std::wstring& dataFolder, const LocalMinute& now);

    // `listFile` has been written: its recovery list is no longer needed and is removed. Returns
    // the path of the removed recovery list, empty when there was none.
    std::wstring Written(const std::wstring& listFile);

    bool Failing(const std::wstring& listFile) const;

private:
    std::map<std::wstring, std::wstring> recovered_;  // list file (upper case) -> recovery list
};

// Removes `path` from the recent history (letter case ignored); true when it was there.
bool RemoveRecentEntry(std::vector<std::wstring>& recent, const std::wstring& path);

}  // namespace nesk
