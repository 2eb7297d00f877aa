/*
 * Keeps the recent-files history. MergeRecentChanges replays this session's openings and removals
 * onto the history read from disk. PruneRecentChanges drops entries whose file ProbeFile does not
 * find and reports them as removals. RecentMenuEntries and MenuCaption prepare the entries for the
 * menu.
 */
#include "list/RecentHistory.h"

#include "list/ListFile.h"
#include "list/RecoveryList.h"
#include "platform/Probes.h"

namespace nesk {

std::vector<std::wstring> MergeRecentChanges(std::vector<std::wstring> onDisk, const std::vector<RecentChange>& changes)
{
    // Changes are applied in order, so opening a path and then removing it leaves it removed; each
    // opening moves its path to the top.
    for (const auto& change : changes) {
        if (change.kind == RecentChange::Kind::Opened)
            AddRecentEntry(onDisk, change.path);
        else
            RemoveRecentEntry(onDisk, change.path);
    }
    // Trimming comes after the replay, so entries pushed down by later openings drop off.
    if (onDisk.size() > kRecentShown)
        onDisk.resize(kRecentShown);
    return onDisk;
}

void PruneRecent(std::vector<std::wstring>& recent) { PruneRecentChanges(recent); }

std::vector<RecentChange> PruneRecentChanges(std::vector<std::wstring>& recent)
{
    // The first ten entries whose file is there are what stays; a history file of any length
    // costs no more probes than it takes to find them.
    std::vector<RecentChange> gone;
    std::vector<std::wstring> kept;
    // Entries after the kRecentShown-th kept one are dropped unprobed and are not reported as
    // removed.
    for (size_t i = 0; i < recent.size() && kept.size() < kRecentShown; ++i) {
        if (ProbeFile(recent[i]))
            kept.push_back(std::move(recent[i]));
        else
            gone.push_back(RecentChange{RecentChange::Kind::Removed, std::move(recent[i])});
    }
    recent = std::move(kept);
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
        // An ampersand is doubled, so "A&B" becomes "A&&B" and shows as a plain character instead
        // of marking a menu shortcut.
        if (ch == L'&')
            caption += L'&';
    }
    return caption;
}

}  // namespace nesk
