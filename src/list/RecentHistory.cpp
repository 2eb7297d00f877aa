#include "list/RecentHistory.h"

#include "list/ListFile.h"
#include "list/RecoveryList.h"
#include "platform/Probes.h"

namespace nesk {

std::vector<std::wstring> MergeRecentChanges(std::vector<std::wstring> onDisk, const std::vector<RecentChange>& changes)
{
    for (const auto& change : changes) {
        if (change.kind == RecentChange::Kind::Opened)
            AddRecentEntry(onDisk, change.path);
        else
            RemoveRecentEntry(onDisk, change.path);
    }
    if (onDisk.size() > kRecentShown)
        onDisk.resize(kRecentShown);
    return onDisk;
}

void PruneRecent(std::vector<std::wstring>& recent) { PruneRecentChanges(recent); }

std::vector<RecentChange> PruneRecentChanges(std::vector<std::wstring>& recent)
{
    std::vector<RecentChange> gone;
    for (size_t i = recent.size(); i-- > 0;) {
        if (!ProbeFile(recent[i])) {
            gone.push_back(RecentChange{RecentChange::Kind::Removed, recent[i]});
            recent.erase(recent.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (recent.size() > kRecentShown)
        recent.resize(kRecentShown);
    return gone;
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
