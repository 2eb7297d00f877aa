/*
 * Stores every text of a list in one byte vector, each wchar_t code unit encoded by Encode as one
 * to three UTF-8-style bytes or as a five-byte marked form. ends_ holds the offset just past each
 * text, so Begin(row) is the previous row's end. Reading decodes a row's byte range through
 * DecodeAt, and writing goes through Encode, whose byte count must match EncodedSize exactly. Each
 * edit calls Changed, and offsets are uint32_t, so each adding method checks the total against
 * UINT32_MAX before writing.
 */
#include "list/ItemList.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace nesk {

void ItemList::Changed()
{
    // One counter shared by all lists, so no two edits anywhere in the process get the same
    // version, and zero is never handed out.
    static std::atomic<uint64_t> versions{0};
    version_ = ++versions;
}

size_t ItemList::EncodedSize(const std::wstring& text)
{
    size_t size = 0;
    for (wchar_t ch : text) {
        auto value = static_cast<uint32_t>(ch);
        // Must agree byte for byte with Encode: L"é" (0xE9) counts 2, and a unit above 0xFFFF
        // counts 5, the mark plus four bytes.
        size += value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 5;
    }
    return size;
}

void ItemList::Encode(std::vector<uint8_t>& out, const std::wstring& text)
{
    for (wchar_t ch : text) {
        auto value = static_cast<uint32_t>(ch);
        if (value < 0x10000) {
            // Surrogate halves too, each as it is: the list gives back exactly what it was given.
            AppendUtf8CodePoint(out, value);
        } else {
            // Only where wchar_t is wider than 16 bits: the value as it is, after a mark.
            out.push_back(0xF8);
            // Four bytes, least significant first, as DecodeAt reads them back.
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
}

uint32_t ItemList::DecodeAt(const uint8_t* bytes, size_t& at)
{
    uint32_t lead = bytes[at];
    if (lead < 0x80) {
        at += 1;
        return lead;
    }
    // Leads 0xC0 to 0xDF take two bytes. `at` always sits on a lead byte, so continuation bytes
    // 0x80 to 0xBF never arrive here.
    if (lead < 0xE0) {
        uint32_t value = ((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F);
        at += 2;
        return value;
    }
    // Three bytes, e.g. E2 82 AC gives (2 << 12) | (2 << 6) | 0x2C = 0x20AC.
    if (lead < 0xF8) {
        uint32_t value = ((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) | (bytes[at + 2] & 0x3F);
        at += 3;
        return value;
    }
    // Lead 0xF8 is the marked form: the four bytes after it, little-endian.
    uint32_t value = bytes[at + 1] | (bytes[at + 2] << 8) | (bytes[at + 3] << 16) | (static_cast<uint32_t>(bytes[at + 4]) << 24);
    at += 5;
    return value;
}

std::wstring ItemList::operator[](size_t row) const
{
    std::wstring text;
    TextInto(row, text);
    return text;
}

void ItemList::TextInto(size_t row, std::wstring& text) const
{
    if (row >= ends_.size())
        throw std::out_of_range("ItemList");
    size_t at = Begin(row), end = ends_[row];
    // Never longer than its bytes; cut to what was decoded.
    text.resize(end - at);
    size_t length = 0;
    const uint8_t* bytes = bytes_.data();
    while (at < end) {
        // ASCII bytes are copied inline, skipping the call.
        if (bytes[at] < 0x80)
            text[length++] = static_cast<wchar_t>(bytes[at++]);
        else
            text[length++] = static_cast<wchar_t>(DecodeAt(bytes, at));
    }
    text.resize(length);
}

std::vector<std::wstring> ItemList::Texts() const
{
    std::vector<std::wstring> texts;
    texts.reserve(ends_.size());
    for (size_t row = 0; row < ends_.size(); ++row)
        texts.push_back((*this)[row]);
    return texts;
}

bool ItemList::operator==(const std::vector<std::wstring>& texts) const
{
    if (texts.size() != ends_.size())
        return false;
    for (size_t row = 0; row < ends_.size(); ++row) {
        size_t at = Begin(row), end = ends_[row];
        for (wchar_t ch : texts[row]) {
            // Testing `at` against `end` first makes a given text that is longer than the stored
            // one fail, instead of decoding into the next row.
            if (at >= end || DecodeAt(bytes_.data(), at) != static_cast<uint32_t>(ch))
                return false;
        }
        // Bytes left over mean the stored text is longer.
        if (at != end)
            return false;
    }
    return true;
}

void ItemList::Assign(const std::vector<std::wstring>& texts)
{
    // Built aside: texts too long to hold leave this list as it was.
    ItemList built;
    built.Insert(0, texts);
    Changed();
    bytes_ = std::move(built.bytes_);
    ends_ = std::move(built.ends_);
}

void ItemList::Append(const std::wstring& text)
{
    Changed();
    if (bytes_.size() + EncodedSize(text) > UINT32_MAX)
        throw std::length_error("ItemList");
    Encode(bytes_, text);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
}

void ItemList::AppendUtf16Le(const uint8_t* units, size_t count)
{
    Changed();
    // Three bytes is the most a 16-bit unit can take, so this bounds the growth without a first
    // pass over the units.
    if (bytes_.size() + 3 * count > UINT32_MAX)
        throw std::length_error("ItemList");
    for (size_t k = 0; k < count; ++k) {
        // Encoded here directly, surrogates included as three bytes each: 0x00E9 becomes C3 A9.
        uint32_t value = units[2 * k] | units[2 * k + 1] << 8;
        if (value < 0x80) {
            bytes_.push_back(static_cast<uint8_t>(value));
        } else if (value < 0x800) {
            bytes_.push_back(static_cast<uint8_t>(0xC0 | (value >> 6)));
            bytes_.push_back(static_cast<uint8_t>(0x80 | (value & 0x3F)));
        } else {
            bytes_.push_back(static_cast<uint8_t>(0xE0 | (value >> 12)));
            bytes_.push_back(static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F)));
            bytes_.push_back(static_cast<uint8_t>(0x80 | (value & 0x3F)));
        }
    }
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
}

void ItemList::Reserve(size_t texts, size_t bytes)
{
    ends_.reserve(texts);
    bytes_.reserve(bytes);
}

void ItemList::ShrinkToFit()
{
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
}

void ItemList::Clear()
{
    Changed();
    bytes_ = {};
    ends_ = {};
}

void ItemList::EraseRows(const std::vector<int>& rowsDescending)
{
    if (rowsDescending.empty())
        return;
    Changed();
    // Flags instead of relying on the order, so duplicate and out-of-range rows do no harm.
    std::vector<char> gone(ends_.size(), 0);
    for (int row : rowsDescending)
        if (row >= 0 && static_cast<size_t>(row) < ends_.size())
            gone[row] = 1;
    size_t write = 0, kept = 0;
    for (size_t row = 0; row < ends_.size(); ++row) {
        size_t begin = Begin(row), end = ends_[row];
        if (gone[row])
            continue;
        // `write` never passes `begin`, so copying left within the same vector only overwrites
        // bytes already moved or dropped.
        if (write != begin)
            std::copy(bytes_.begin() + begin, bytes_.begin() + end, bytes_.begin() + write);
        write += end - begin;
        ends_[kept++] = static_cast<uint32_t>(write);
    }
    bytes_.resize(write);
    ends_.resize(kept);
    // A list that lost much of itself gives the memory back.
    if (bytes_.capacity() > bytes_.size() + bytes_.size() / 4 + 4096) {
        // With 10,000 bytes kept, this happens only once capacity exceeds 16,596.
        bytes_.shrink_to_fit();
        ends_.shrink_to_fit();
    }
}

void ItemList::Insert(size_t position, const std::vector<std::wstring>& texts)
{
    if (texts.empty())
        return;
    Changed();
    position = std::min(position, ends_.size());
    size_t added = 0;
    for (const auto& text : texts)
        added += EncodedSize(text);
    // Checked before any byte or end changes, so a throw leaves the rows as they were.
    if (bytes_.size() + added > UINT32_MAX)
        throw std::length_error("ItemList");
    size_t at = Begin(position);
    std::vector<uint8_t> block;
    block.reserve(added);
    std::vector<uint32_t> ends;
    ends.reserve(texts.size());
    for (const auto& text : texts) {
        Encode(block, text);
        ends.push_back(static_cast<uint32_t>(at + block.size()));
    }
    bytes_.insert(bytes_.begin() + at, block.begin(), block.end());
    // With ends [2,3] for "ab","c", inserting "xy" at 1 gives at = 2 and a new end of 4, and the
    // old 3 becomes 5, so the result is [2,4,5].
    for (size_t row = position; row < ends_.size(); ++row)
        ends_[row] += static_cast<uint32_t>(added);
    ends_.insert(ends_.begin() + position, ends.begin(), ends.end());
}

}  // namespace nesk
