/*
 * Builds and reads the byte layouts of Windows clipboard formats: DWORDs, zero-terminated ANSI and
 * UTF-16 texts, name lists, file group descriptors and CIDA id-list arrays. Every number is
 * little-endian, written by PutU32 and read by U32At whatever the host. Readers take a raw pointer
 * and a size and give nullopt or an empty text for a null pointer; the structured ones check that
 * the counted items fit before reading them. Writers start from zero-filled buffers.
 */
#include "ole/ClipboardBytes.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/Unicode.h"

namespace nesk {
namespace {

constexpr size_t kDescriptorNameOffset = 72;  // dwFlags, clsid, sizel, pointl, attributes, 3 times, sizes
constexpr size_t kDescriptorSizeLowOffset = 68;
// Names are copied for at most kMaxPath - 1 characters, so the zero-filled last one always ends
// them.
constexpr size_t kMaxPath = 260;

// Byte 0 is the lowest: 01 02 00 00 reads as 0x0201, or 513.
uint32_t U32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendU32(FormatBytes& out, uint32_t value)
{
    uint8_t bytes[4];
    PutU32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

FormatBytes DwordBytes(uint32_t value)
{
    FormatBytes bytes(4);
    PutU32(bytes.data(), value);
    return bytes;
}

std::optional<uint32_t> ReadDword(const uint8_t* data, size_t size)
{
    if (!data || size < 4)
        return std::nullopt;
    return U32At(data);
}

std::optional<FormatBytes> ReadClsid(const uint8_t* data, size_t size)
{
    if (!data || size != kClsidSize)
        return std::nullopt;
    return FormatBytes(data, data + size);
}

FormatBytes AnsiTextBytes(const std::string& text)
{
    FormatBytes bytes(text.begin(), text.end());
    // One terminator is added unless the text already ends in a zero byte, so "abc" gives four
    // bytes and an empty text gives a single zero.
    if (bytes.empty() || bytes.back() != 0)
        bytes.push_back(0);
    return bytes;
}

std::string ReadAnsiText(const uint8_t* data, size_t size, bool trimZeroes)
{
    if (!data)
        return {};
    const uint8_t* end = data + size;
    // With trimZeroes the text ends at the first zero byte; without it, every byte is kept, zeroes
    // included.
    if (trimZeroes)
        end = std::find(data, end, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(end - data));
}

FormatBytes UnicodeTextBytes(const std::wstring& text)
{
    FormatBytes bytes;
    AppendUtf16(bytes, text, false);
    // Two zero bytes are added unless the encoded text already ends in a zero unit; an empty text
    // gives just the two.
    if (bytes.size() < 2 || bytes[bytes.size() - 1] != 0 || bytes[bytes.size() - 2] != 0)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::wstring ReadUnicodeText(const uint8_t* data, size_t size)
{
    if (!data)
        return {};
    // Only whole 16-bit units are read, so an odd last byte is ignored. Reading stops at the first
    // zero unit, and a size of 5 reads at most two units.
    size_t units = size / 2;
    size_t length = 0;
    while (length < units && (data[2 * length] | data[2 * length + 1]) != 0)
        ++length;
    return DecodeUtf16(data, 2 * length, false);
}

FormatBytes NameListBytes(const std::vector<std::wstring>& names, bool wide)
{
    FormatBytes bytes;
    for (const auto& name : names) {
        if (wide) {
            AppendUtf16(bytes, name, false);
            bytes.insert(bytes.end(), {0, 0});
        } else {
            std::string ansi;
            CodePage().Encode(name, &ansi);
            bytes.insert(bytes.end(), ansi.begin(), ansi.end());
            bytes.push_back(0);
        }
    }
    // This terminator follows the last name's own, so the list ends in a doubled zero; an empty
    // list is this terminator alone.
    bytes.insert(bytes.end(), wide ? 2 : 1, 0);
    return bytes;
}

FormatBytes FileGroupDescriptorBytes(const std::string& fileName, uint32_t fileSize, bool wide)
{
    size_t itemSize = wide ? kWideFileDescriptorSize : kAnsiFileDescriptorSize;
    // A count field and exactly one item, all zero except the count of 1, the flags, the low size
    // and the name.
    FormatBytes bytes(4 + itemSize, 0);
    PutU32(bytes.data(), 1);
    uint8_t* item = bytes.data() + 4;
    PutU32(item, kFdLinkUI | kFdFileSize);
    PutU32(item + kDescriptorSizeLowOffset, fileSize);
    uint8_t* name = item + kDescriptorNameOffset;
    if (wide) {
        FormatBytes units;
        // The ANSI `fileName` is decoded with the code page before UTF-16 encoding, and is capped
        // at 259 units (518 bytes).
        AppendUtf16(units, CodePage().Decode(fileName), false);
        std::copy_n(units.begin(), std::min(units.size(), 2 * (kMaxPath - 1)), name);
    } else {
        std::copy_n(fileName.begin(), std::min(fileName.size(), kMaxPath - 1), name);
    }
    return bytes;
}

std::optional<FileGroupDescriptor> ReadFileGroupDescriptor(const uint8_t* data, size_t size, bool wide)
{
    if (!data || size < 4)
        return std::nullopt;
    uint64_t itemSize = wide ? kWideFileDescriptorSize : kAnsiFileDescriptorSize;
    FileGroupDescriptor descriptor;
    descriptor.count = U32At(data);
    // `itemSize` is 64-bit, so count * itemSize cannot wrap and a count of 0xFFFFFFFF is rejected.
    // Every counted item must fit, although only the first name is read.
    if (4 + descriptor.count * itemSize > size)
        return std::nullopt;
    if (descriptor.count == 0)
        return descriptor;
    const uint8_t* name = data + 4 + kDescriptorNameOffset;
    if (wide) {
        descriptor.firstName = ReadUnicodeText(name, 2 * kMaxPath);
    } else {
        descriptor.firstName = CodePage().Decode(ReadAnsiText(name, kMaxPath));
    }
    return descriptor;
}

namespace {

constexpr size_t kAttributesOffset = 36;
constexpr size_t kCreationOffset = 40;
constexpr size_t kWriteOffset = 56;
constexpr size_t kSizeHighOffset = 64;

uint64_t U64At(const uint8_t* p) { return U32At(p) | (uint64_t{U32At(p + 4)} << 32); }

void PutU64(uint8_t* p, uint64_t value)
{
    PutU32(p, static_cast<uint32_t>(value));
    PutU32(p + 4, static_cast<uint32_t>(value >> 32));
}

}  // namespace

std::optional<std::vector<FileDescriptorItem>> ReadFileDescriptorItems(const uint8_t* data, size_t size, bool wide)
{
    if (!data || size < 4)
        return std::nullopt;
    uint64_t itemSize = wide ? kWideFileDescriptorSize : kAnsiFileDescriptorSize;
    uint64_t count = U32At(data);
    if (4 + count * itemSize > size)
        return std::nullopt;
    std::vector<FileDescriptorItem> items;
    items.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* item = data + 4 + i * itemSize;
        FileDescriptorItem read;
        read.flags = U32At(item);
        read.attributes = U32At(item + kAttributesOffset);
        read.creationTime = U64At(item + kCreationOffset);
        read.lastWriteTime = U64At(item + kWriteOffset);
        // The high half sits at its own offset and the low half where FileGroupDescriptorBytes
        // puts the size: high 1 with low 2 gives 0x100000002.
        read.size = (uint64_t{U32At(item + kSizeHighOffset)} << 32) | U32At(item + kDescriptorSizeLowOffset);
        const uint8_t* name = item + kDescriptorNameOffset;
        read.name = wide ? ReadUnicodeText(name, 2 * kMaxPath) : CodePage().Decode(ReadAnsiText(name, kMaxPath));
        items.push_back(std::move(read));
    }
    return items;
}

FormatBytes FileDescriptorItemsBytes(const std::vector<FileDescriptorItem>& items, bool wide)
{
    size_t itemSize = wide ? kWideFileDescriptorSize : kAnsiFileDescriptorSize;
    FormatBytes bytes(4 + items.size() * itemSize, 0);
    PutU32(bytes.data(), static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t* item = bytes.data() + 4 + i * itemSize;
        const FileDescriptorItem& from = items[i];
        PutU32(item, from.flags);
        PutU32(item + kAttributesOffset, from.attributes);
        PutU64(item + kCreationOffset, from.creationTime);
        PutU64(item + kWriteOffset, from.lastWriteTime);
        PutU32(item + kSizeHighOffset, static_cast<uint32_t>(from.size >> 32));
        PutU32(item + kDescriptorSizeLowOffset, static_cast<uint32_t>(from.size));
        uint8_t* name = item + kDescriptorNameOffset;
        if (wide) {
            FormatBytes units;
            AppendUtf16(units, from.name, false);
            std::copy_n(units.begin(), std::min(units.size(), 2 * (kMaxPath - 1)), name);
        } else {
            std::string ansi;
            CodePage().Encode(from.name, &ansi);
            std::copy_n(ansi.begin(), std::min(ansi.size(), kMaxPath - 1), name);
        }
    }
    return bytes;
}

FormatBytes BuildCida(const std::vector<FormatBytes>& idLists)
{
    FormatBytes bytes;
    if (idLists.empty())
        return bytes;
    // The count field holds one less than the number of lists; ParseCida adds the one back.
    AppendU32(bytes, static_cast<uint32_t>(idLists.size() - 1));
    // Offsets count from the buffer's start, past the count field and one offset per list: two
    // lists of 10 and 20 bytes get offsets 12 and 22, for 42 bytes in all.
    size_t offset = 4 * (idLists.size() + 1);
    for (const auto& list : idLists) {
        AppendU32(bytes, static_cast<uint32_t>(offset));
        offset += list.size();
    }
    for (const auto& list : idLists)
        bytes.insert(bytes.end(), list.begin(), list.end());
    return bytes;
}

std::optional<std::vector<FormatBytes>> ParseCida(const uint8_t* data, size_t size)
{
    if (!data || size < 4)
        return std::nullopt;
    // This is 64-bit, so a count field of 0xFFFFFFFF gives 2^32 lists instead of wrapping to 0,
    // and the whole offset table must fit the buffer.
    uint64_t lists = static_cast<uint64_t>(U32At(data)) + 1;
    if (4 * (lists + 1) > size)
        return std::nullopt;
    std::vector<FormatBytes> result;
    for (uint64_t i = 0; i < lists; ++i) {
        size_t start = U32At(data + 4 + 4 * i);
        size_t at = start;
        // Each list is a run of items, each one starting with its little-endian 16-bit size, and
        // the run ends with a zero size.
        while (true) {
            if (at > size || size - at < 2)
                return std::nullopt;
            size_t cb = data[at] | data[at + 1] << 8;
            if (cb == 0)
                break;
            // An item must at least hold its own 2-byte size and must lie inside the buffer.
            if (cb < 2 || cb > size - at)
                return std::nullopt;
            at += cb;
        }
        // The copy runs from the list's offset through its two terminating zero bytes.
        result.emplace_back(data + start, data + at + 2);
    }
    return result;
}

}  // namespace nesk
