// Which picture each row of the list shows, remembered by the row's text so that an edit does
// not send every row that shows back to the shell. The rule: a text's picture is kept; after
// every command (Refresh) each row that is drawn again checks its path once, by one cheap
// presence read (missing, file or folder); the shell is asked again only for a text it has
// not answered yet, or whose path appeared, went, or turned from file to folder or back since
// its picture was made. Texts that are no path are never checked (they show the fallback).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace nesk {

class RowPictures {
public:
    // The shell's picture of a text (an index the caller understands, or negative for none),
    // told what stands at the path (0 for a text that is no path).
    using Ask = std::function<int(const std::wstring&, uint32_t presence)>;
    // What stands at the path now; the same value while nothing changed there.
    using Presence = std::function<uint32_t(const std::wstring&)>;
    // Whether a text is a path worth checking at all.
    using IsPath = std::function<bool(const std::wstring&)>;

    RowPictures(Ask ask, Presence presence, IsPath isPath);

    // The picture of `row` showing `text`: settled once per refresh, and again whenever the
    // row shows another text.
    int Settle(int row, const std::wstring& text);
    // After a command: every row settles again when it is next drawn (from what is known).
    void Refresh();
    // Forgets everything, the known texts included.
    void Reset();

    // The picture a row settled on since the last refresh, or `kNone` when it has not.
    int PictureOfRow(int row) const;
    // Rows settled since the last refresh or reset, in that order.
    const std::vector<int>& SettledRows() const { return settled_; }
    // How often the shell was asked in all.
    size_t ShellAsks() const { return shellAsks_; }
    size_t KnownTexts() const { return known_.size(); }

    static constexpr int kNone = -1;

private:
    struct Known {
        int picture = kNone;
        uint32_t presence = 0;
        uint64_t checked = 0;  // the refresh in which the presence was last read
    };
    struct Row {
        int picture = kNone;
        std::wstring text;
    };

    Ask ask_;
    Presence presence_;
    IsPath isPath_;
    std::unordered_map<std::wstring, Known> known_;
    std::unordered_map<int, Row> rows_;
    std::vector<int> settled_;
    uint64_t generation_ = 1;
    size_t shellAsks_ = 0;
};

// The widest of `estimates.size()` texts by `exact`. The estimates are taken as exact once
// `sample` texts with the widest estimates, measured, agree with them; texts marked `unsure`
// are always measured. When any measured text disagrees with its estimate, every text is
// measured and the answer is the plain maximum. 0 for no texts.
int WidestText(const std::vector<int>& estimates, const std::vector<char>& unsure,
               const std::function<int(size_t)>& exact, size_t sample = 32);

}  // namespace nesk
