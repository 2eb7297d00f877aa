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

// The first ten entries whose file is there, in their order; entries after the tenth kept one
// are never probed.
void PruneRecent(std::vector<std::wstring>& recent);

// The entries both history submenus show, in order: the first ten.
std::vector<std::wstring> RecentMenuEntries(const std::vector<std::wstring>& recent);

// A path as a menu caption: "&" would otherwise vanish and underline the next letter.
std::wstring MenuCaption(const std::wstring& text);

}  // namespace nesk
