// The small files every window of the data folder shares (the history, the tray pictures):
// a window changes them by taking what is on disk and making its own one change on it, never
// by writing back its whole copy, so two windows never lose each other's entries.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nesk {

// Reads the lines of `path` (none when it does not exist), lets `change` alter them and writes
// them back in one step when they changed (nothing is written otherwise), in the encoding they were read in. Returns the lines
// as the file now holds them. A file that exists but cannot be read right now throws FileError
// and is left alone: writing without its lines would drop what other windows wrote.
std::vector<std::wstring> UpdateSmallFile(const std::wstring& path,
                                          const std::function<void(std::vector<std::wstring>&)>& change);

}  // namespace nesk
