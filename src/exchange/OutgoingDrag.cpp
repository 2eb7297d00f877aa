/*
 * Sorts selected list items into what leaves by drag or goes to the shell's menu, and decides when
 * a left press and the following mouse movement start a drag. Every item must pass IsUsablePath
 * before any probe sees it. ClassifyOutgoing then puts a link file of the data folder apart, and
 * PlanOutgoingDrag and ContextMenuFiles keep list order while dropping what does not exist.
 */
#include "exchange/OutgoingDrag.h"

#include <cstdlib>

#include "commands/ItemPaths.h"

namespace nesk {
namespace {

bool Exists(const std::wstring& item, const OutgoingProbes& probes)
{
    return probes.file(item) || probes.folder(item);
}

}  // namespace

bool IsUsablePath(const std::wstring& item)
{
    if (!MayOpen(item))
        return false;
    // A "\\?\" prefix is skipped, so its question mark is not rejected and the drive colon is
    // checked relative to what follows: "\\?\C:\x" gives start 4 and allows a colon at 5.
    size_t start = item.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0;
    for (size_t i = start; i < item.size(); ++i) {
        wchar_t ch = item[i];
        if (ch == L'"' || ch == L'<' || ch == L'>' || ch == L'|' || ch == L'*' || ch == L'?')
            return false;
        // Only the character right after start may be a colon: "C:\a" passes, while "C:\a:b" fails
        // at its second colon.
        if (ch == L':' && i != start + 1)
            return false;
    }
    return true;
}

OutgoingClass ClassifyOutgoing(const std::wstring& item, const std::wstring& dataFolder, const OutgoingProbes& probes)
{
    if (!IsUsablePath(item))
        return OutgoingClass::Missing;
    // A link item leaves only when the file probe finds it; a folder of that name makes it
    // Missing, not a file drag.
    if (IsShortcutItem(item, dataFolder))
        return probes.file(item) ? OutgoingClass::Shortcut : OutgoingClass::Missing;
    return Exists(item, probes) ? OutgoingClass::FileOrFolder : OutgoingClass::Missing;
}

OutgoingDrag PlanOutgoingDrag(const std::vector<std::wstring>& selected, const std::wstring& dataFolder,
                              const OutgoingProbes& probes)
{
    OutgoingDrag drag;
    for (const auto& item : selected) {
        switch (ClassifyOutgoing(item, dataFolder, probes)) {
        case OutgoingClass::Shortcut: drag.links.push_back(item); break;
        case OutgoingClass::FileOrFolder: drag.files.push_back(item); break;
        case OutgoingClass::Missing: break;
        }
    }
    return drag;
}

std::vector<std::wstring> ContextMenuFiles(const std::vector<std::wstring>& selected, const OutgoingProbes& probes)
{
    std::vector<std::wstring> files;
    for (const auto& item : selected)
        if (IsUsablePath(item) && Exists(item, probes))
            files.push_back(item);
    return files;
}

LeftPress DecideLeftPress(bool onRow, bool rowSelected, bool shift, bool ctrl)
{
    return onRow && rowSelected && !shift && !ctrl ? LeftPress::WaitForDrag : LeftPress::ListSelects;
}

bool BeyondDragDistance(int dx, int dy, int width, int height)
{
    // Twice the offset is compared with the full size, so half the rectangle is the limit without
    // rounding: with width 4, dx 2 stays inside and dx 3 is beyond.
    return 2 * std::abs(dx) > width || 2 * std::abs(dy) > height;
}

}  // namespace nesk
