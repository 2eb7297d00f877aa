/*
 * Applies one change to a shared small file's lines as they are on disk now, and writes only when
 * the change altered them.
 */
#include "list/SharedFile.h"

#include "list/TextFile.h"
#include "platform/Probes.h"

namespace nesk {

std::vector<std::wstring> UpdateSmallFile(const std::wstring& path,
                                          const std::function<void(std::vector<std::wstring>&)>& change)
{
    std::vector<std::wstring> lines;
    if (ProbeFile(path))
        lines = ReadSmallFile(path);
    std::vector<std::wstring> before = lines;
    change(lines);
    // Unchanged lines skip the write.
    if (lines != before)
        WriteSmallFile(path, lines);
    return lines;
}

}  // namespace nesk
