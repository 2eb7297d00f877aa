// Finding a row by typing its name, as the file manager's lists do: letters typed within a
// moment of each other form one text, matched against the start of each item's name (the last
// part of its path), never against the whole path, which starts with the same "C:\" everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "commands/ItemCommands.h"
#include "platform/Collation.h"

namespace nesk {

// What a user reads as an item's name: the text after its last "\" or "/"; a text that ends in
// a separator (a root such as "C:\") is its own name.
std::wstring NamePart(const std::wstring& item);

// The first row from `from` on, going round past the end, whose name starts with `prefix`
// (letter case ignored, in the user locale's comparison); -1 when no row does.
int FindRowByName(const ItemTexts& items, const std::wstring& prefix, int from, ICollation& collation);

class TTypeToFind {
public:
    // Keys typed further apart than this start a new text, as in the file manager.
    static constexpr uint32_t kPauseMs = 1000;

    // A character typed at `nowMs` with the caret on `current`: the row to go to, -1 for none.
    // A text that grows stays on the current row while it still matches; a new text, or the
    // same letter typed again and again, moves on to the next match.
    int Type(wchar_t ch, uint32_t nowMs, const ItemTexts& items, int current, ICollation& collation);
    // The next row after `current` that matches the text typed last (F3); -1 for none.
    int Next(const ItemTexts& items, int current, ICollation& collation) const;
    const std::wstring& Text() const { return text_; }

private:
    std::wstring text_;
    uint32_t lastMs_ = 0;
};

}  // namespace nesk
