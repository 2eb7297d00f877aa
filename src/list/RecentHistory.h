// The recent history as the file menu shows it: pruned when loaded, ten entries in each of the
// two history submenus.
#pragma once

#include <string>
#include <vector>

namespace nesk {

constexpr size_t kRecentShown = 10;
// The history's menu items: each shown entry once to open here (tags 0-9) and once to open in
// a new window (tags 10-19).
constexpr int kRecentMenuTags = 2 * static_cast<int>(kRecentShown);

// One change this window made to the history. The history file takes a window's changes on
// top of what the other windows wrote since, instead of the window's whole copy.
struct RecentChange {
    enum class Kind {
        Opened,   // the list was opened or saved here: it goes to the top
        Removed,  // the list is no history entry any more (its file is gone, a recovery list was put back)
    };
    Kind kind;
    std::wstring path;
};

// The history as the file holds it, with the changes made in order (paths compared ignoring
// letter case) and cut after the tenth entry: the file never holds more than the menus show.
std::vector<std::wstring> MergeRecentChanges(std::vector<std::wstring> onDisk, const std::vector<RecentChange>& changes);

// The first ten entries whose file is there, in their order; entries after the tenth kept one
// are never probed.
void PruneRecent(std::vector<std::wstring>& recent);
// The same, telling which entries went because their file is gone, as changes for the file.
std::vector<RecentChange> PruneRecentChanges(std::vector<std::wstring>& recent);

// The entries both history submenus show, in order: the first ten.
std::vector<std::wstring> RecentMenuEntries(const std::vector<std::wstring>& recent);

// A path as a menu caption: "&" would otherwise vanish and underline the next letter.
std::wstring MenuCaption(const std::wstring& text);

}  // namespace nesk
