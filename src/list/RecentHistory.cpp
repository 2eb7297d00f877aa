#include "list/RecentHistory.h"

#include "platform/Probes.h"

namespace nesk {

void PruneRecent(std::vector<std::wstring>& recent)
{
    // The first ten entries whose file is there are what stays; a history file of any length
    // costs no more probes than it takes to find them.
    std::vector<std::wstring> kept;
    for (size_t i = 0; i < recent.size() && kept.size() < kRecentShown; ++i)
        if (ProbeFile(recent[i]))
            kept.push_back(std::move(recent[i]));
    recent = std::move(kept);
}

std::vector<std::wstring> RecentMenuEntries(const std::vector<std::wstring>& recent)
{
    size_t count = recent.size() < kRecentShown ? recent.size() : kRecentShown;
    return std::vector<std::wstring>(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(count));
}

std::wstring MenuCaption(const std::wstring& text)
{
    std::wstring caption;
    caption.reserve(text.size());
    for (wchar_t ch : text) {
        caption += ch;
        if (ch == L'&')
            caption += L'&';
    }
    return caption;
}

}  // namespace nesk
