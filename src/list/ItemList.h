// The item texts of a list, kept compactly: one block of bytes holding every text (each code
// unit as one to three bytes, as UTF-8 would; anything wider as five) and the end of each
// text in it. A list of 100,000 paths of 70 characters takes about 8 MB this way instead of
// the 18 MB of as many separate strings, and the list control holds its own copy besides.
// Texts come back exactly as they went in, whatever code units they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nesk {

class ItemList {
public:
    ItemList() = default;
    explicit ItemList(const std::vector<std::wstring>& texts) { Assign(texts); }
    ItemList(const ItemList&) = default;
    ItemList& operator=(const ItemList&) = default;
    // A list moved from is empty, and its version says so.
    ItemList(ItemList&& other) noexcept { *this = std::move(other); }
    ItemList& operator=(ItemList&& other) noexcept
    {
        bytes_ = std::move(other.bytes_);
        ends_ = std::move(other.ends_);
        version_ = other.version_;
        other.bytes_.clear();
        other.ends_.clear();
        other.version_ = 0;
        return *this;
    }

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::wstring operator[](size_t row) const;
    // The same text into a string the caller keeps reusing.
    void TextInto(size_t row, std::wstring& text) const;
    std::vector<std::wstring> Texts() const;
    bool operator==(const std::vector<std::wstring>& texts) const;
    // The same texts in the same order (the encoding of a text is unique).
    bool operator==(const ItemList& other) const { return ends_ == other.ends_ && bytes_ == other.bytes_; }

    void Assign(const std::vector<std::wstring>& texts);
    // Adds one text at the end (room is the caller's business: see Reserve).
    void Append(const std::wstring& text);
    // Adds one text given as UTF-16LE code units, each kept as it is (a surrogate pair stays
    // two units, as it is in a 16-bit wchar_t).
    void AppendUtf16Le(const uint8_t* units, size_t count);
    void Reserve(size_t texts, size_t bytes);
    void ShrinkToFit();
    void Clear();
    // The rows in descending order (as the commands plan them); rows out of range are ignored.
    void EraseRows(const std::vector<int>& rowsDescending);
    // `position` is clamped to the list.
    void Insert(size_t position, const std::vector<std::wstring>& texts);

    // Calls `unit(row, codeUnit)` for every code unit of every text in order, and
    // `end(row)` after each text: for walks over a long list without a string per item.
    template <typename Unit, typename End>
    void ForEachUnit(Unit&& unit, End&& end) const
    {
        size_t at = 0;
        for (size_t row = 0; row < ends_.size(); ++row) {
            while (at < ends_[row])
                unit(row, static_cast<wchar_t>(DecodeAt(bytes_.data(), at)));
            end(row);
        }
    }

    size_t EncodedBytes() const { return bytes_.size(); }
    // Changes with every edit: equal versions mean equal texts (also across lists).
    uint64_t Version() const { return version_; }

private:
    static void Encode(std::vector<uint8_t>& out, const std::wstring& text);
    static size_t EncodedSize(const std::wstring& text);
    static uint32_t DecodeAt(const uint8_t* bytes, size_t& at);
    size_t Begin(size_t row) const { return row == 0 ? 0 : ends_[row - 1]; }

    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> ends_;
    uint64_t version_ = 0;  // 0: empty as built
    void Changed();
};

}  // namespace nesk
