/*
 * StartsWithIgnoringCase and NamePart feed FindRowByName's wrapping scan over item names.
 * TTypeToFind keeps the typed text and the time of the last key between calls, so Type can grow or
 * restart the text and Next can repeat its search.
 */
#include "commands/TypeToFind.h"

namespace nesk {
namespace {

bool StartsWithIgnoringCase(const std::wstring& name, const std::wstring& prefix, ICollation& collation)
{
    // A name shorter than the prefix cannot start with it, and the check keeps the compare within
    // the name's characters.
    if (name.size() < prefix.size())
        return false;
    return collation.CompareRunsIgnoreCase(name.data(), prefix.size(), prefix.data(), prefix.size()) == 0;
}

// "aaa" typed in a row is the file manager's way of stepping through the names that start
// with "a", not a search for "aaa".
bool OneLetterRepeated(const std::wstring& text)
{
    // Two characters at least: a single letter is an ordinary text, not a repeat.
    return text.size() > 1 && text.find_first_not_of(text.front()) == std::wstring::npos;
}

}  // namespace

std::wstring NamePart(const std::wstring& item)
{
    size_t end = item.size();
    size_t separator = item.find_last_of(L"\\/");
    // A text without a separator, or one ending in one such as "C:\", is returned whole.
    if (separator == std::wstring::npos || separator + 1 == end)
        return item;
    return item.substr(separator + 1);
}

int FindRowByName(const ItemTexts& items, const std::wstring& prefix, int from, ICollation& collation)
{
    int count = static_cast<int>(items.size());
    if (count == 0 || prefix.empty())
        return -1;
    // An out-of-range start, such as current + 1 past the last row, begins at row 0.
    if (from < 0 || from >= count)
        from = 0;
    for (int k = 0; k < count; ++k) {
        // The modulo visits each row once: with 5 rows from row 3 the order is 3, 4, 0, 1, 2.
        int row = (from + k) % count;
        if (StartsWithIgnoringCase(NamePart(items[row]), prefix, collation))
            return row;
    }
    return -1;
}

int TTypeToFind::Type(wchar_t ch, uint32_t nowMs, const ItemTexts& items, int current, ICollation& collation)
{
    // When nowMs is below lastMs_ the unsigned difference is huge, so the text starts anew.
    bool extends = !text_.empty() && nowMs - lastMs_ <= kPauseMs;
    lastMs_ = nowMs;
    if (!extends)
        text_.clear();
    text_.push_back(ch);
    // A growing text first searches from the current row itself, so the caret stays while that row
    // still matches; otherwise the search starts one row further.
    if (extends && !OneLetterRepeated(text_)) {
        int row = FindRowByName(items, text_, current, collation);
        if (row >= 0)
            return row;
    }
    // Repeated letters search by their first letter only: "aaa" finds the next name after the
    // caret that starts with "a".
    std::wstring text = OneLetterRepeated(text_) ? text_.substr(0, 1) : text_;
    return FindRowByName(items, text, current + 1, collation);
}

int TTypeToFind::Next(const ItemTexts& items, int current, ICollation& collation) const
{
    std::wstring text = OneLetterRepeated(text_) ? text_.substr(0, 1) : text_;
    return FindRowByName(items, text, current + 1, collation);
}

}  // namespace nesk
