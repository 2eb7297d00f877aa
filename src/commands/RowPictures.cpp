/*
 * Settle answers a row from the text it last showed, else from the per-text Known entry: presence
 * is read at most once per generation, and the shell callback runs only for a new text or a
 * changed presence value. Refresh advances the generation and forgets rows, and Reset also drops
 * the known texts. WidestText measures a sample of the widest estimates and measures everything
 * once a sample disagrees.
 */
#include "commands/RowPictures.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace nesk {

RowPictures::RowPictures(Ask ask, Presence presence, IsPath isPath)
    : ask_(std::move(ask)), presence_(std::move(presence)), isPath_(std::move(isPath))
{
}

// A row still showing the same text returns its stored picture without any lookup; rows_ is
// emptied on Refresh, so this hit only happens within one generation.
int RowPictures::Settle(int row, const std::wstring& text)
{
    auto current = rows_.find(row);
    if (current != rows_.end() && current->second.text == text)
        return current->second.picture;

    // try_emplace adds a default Known only for a text not seen before, and added tells the two
    // cases apart.
    auto [entry, added] = known_.try_emplace(text);
    Known& known = entry->second;
    if (added) {
        // A text failing isPath_ gets presence 0 without a read, and the else branch never
        // re-reads it either.
        known.presence = isPath_(text) ? presence_(text) : 0;
        known.picture = ask_(text, known.presence);
        ++shellAsks_;
    } else if (known.checked != generation_ && isPath_(text)) {
        uint32_t now = presence_(text);
        if (now != known.presence) {
            known.presence = now;
            known.picture = ask_(text, now);
            ++shellAsks_;
        }
    }
    // Marking the text checked keeps other rows with the same text from reading presence again in
    // this generation.
    known.checked = generation_;

    Row& slot = rows_[row];
    slot.picture = known.picture;
    slot.text = text;
    // A row settles again, and appears again in settled_, only when its text changed within the
    // generation.
    settled_.push_back(row);
    return known.picture;
}

void RowPictures::Refresh()
{
    // Every known text becomes due for one presence read, while the pictures themselves stay.
    ++generation_;
    rows_.clear();
    settled_.clear();
}

void RowPictures::Reset()
{
    Refresh();
    known_.clear();
}

int RowPictures::PictureOfRow(int row) const
{
    auto slot = rows_.find(row);
    return slot == rows_.end() ? kNone : slot->second.picture;
}

int WidestText(const std::vector<int>& estimates, const std::vector<char>& unsure,
               const std::function<int(size_t)>& exact, size_t sample)
{
    const size_t count = estimates.size();
    // unsure may be shorter than estimates; indices past its end count as sure.
    auto isUnsure = [&](size_t k) { return k < unsure.size() && unsure[k]; };
    std::vector<size_t> sure;
    sure.reserve(count);
    for (size_t k = 0; k < count; ++k)
        if (!isUnsure(k))
            sure.push_back(k);
    // The sample: the sure texts with the widest estimates.
    size_t taken = std::min(sample, sure.size());
    // nth_element moves the `taken` widest estimates to the front of sure, in no order among
    // themselves: estimates {10, 50, 30, 40} with sample 2 put indices 1 and 3 first.
    std::nth_element(sure.begin(), sure.begin() + taken, sure.end(),
                     [&](size_t a, size_t b) { return estimates[a] > estimates[b]; });
    int widest = 0;
    bool agree = true;
    for (size_t k = 0; k < taken; ++k) {
        int width = exact(sure[k]);
        agree = agree && width == estimates[sure[k]];
        widest = std::max(widest, width);
    }
    // One disagreement distrusts all estimates, so every text is measured, the sampled ones a
    // second time.
    if (!agree) {
        for (size_t k = 0; k < count; ++k)
            widest = std::max(widest, exact(k));
        return widest;
    }
    // With the sample agreeing, the other sure texts count by estimate and only unsure texts are
    // measured; with no texts every loop is skipped and 0 is returned.
    for (size_t k = taken; k < sure.size(); ++k)
        widest = std::max(widest, estimates[sure[k]]);
    for (size_t k = 0; k < count; ++k)
        if (isUnsure(k))
            widest = std::max(widest, exact(k));
    return widest;
}

}  // namespace nesk
