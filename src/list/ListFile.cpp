/*
 * Reads, writes and recognises the program's list files: UTF-16LE text with a byte-order mark and
 * CR LF after every line, where a named list differs from the default one only by the header line
 * on top. Loading goes through ReadTextFile, or through ListItemsFromBytes for bytes already read;
 * either way a leading header line is dropped only for a named list. Writing goes through one of
 * the two WriteListLines overloads, and only the named writers add the header. IsListFileBytes and
 * ShouldTakeIn decide whether bytes that another program left are taken in as the list.
 */
#include "list/ListFile.h"

#include "list/TextFile.h"
#include "platform/Services.h"

namespace nesk {

std::vector<std::wstring> LoadNamedListItems(const std::wstring& path)
{
    std::vector<std::wstring> items = ReadTextFile(path).lines;
    // Only the first line is compared, so a header text further down stays an item; a file with no
    // lines gives no items.
    if (!items.empty() && items.front() == kHeaderLine) items.erase(items.begin());
    return items;
}

std::vector<std::wstring> LoadDefaultListItems(const std::wstring& path)
{
    return ReadTextFile(path).lines;
}

namespace {

// Both kinds of list are stored the same way; only the named one starts with the header line.
void WriteListLines(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    Fs().WriteAll(path, EncodeText(lines, TextEncoding::Utf16LE, true));
}

// What WriteListLines writes, for the compact list: every code unit as UTF-16LE (a character
// beyond 16 bits, where wchar_t holds one, as its surrogate pair) and CR LF after each line.
void WriteListLines(const std::wstring& path, const std::wstring* header, const ItemList& items)
{
    // These two bytes are the UTF-16LE byte-order mark that ListItemsFromBytes tests for before
    // taking its direct path.
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    // A size estimate so that most lists need no reallocation: 4 bytes per item cover each CR LF,
    // and 64 leave room for the mark and the header.
    bytes.reserve(2 * items.EncodedBytes() + 4 * items.size() + 64);
    // Writes one 16-bit unit, low byte first; values above 0xFFFF never reach it, because
    // character splits or replaces them first.
    auto unit = [&](uint32_t value) {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    };
    auto character = [&](size_t, wchar_t ch) {
        auto value = static_cast<uint32_t>(ch);
        // Nothing above U+10FFFF has a UTF-16 form, so U+FFFD is written in its place.
        if (value > 0x10FFFF) {
            unit(0xFFFD);
        } else if (value > 0xFFFF) {
            // Example: U+1F600 less 0x10000 is 0xF600, which gives 0xD800|0x3D = 0xD83D, then
            // 0xDC00|0x200 = 0xDE00.
            value -= 0x10000;
            unit(0xD800 | (value >> 10));
            unit(0xDC00 | (value & 0x3FF));
        } else {
            unit(value & 0xFFFF);
        }
    };
    // CR, then LF, each as a little-endian unit whose high byte is zero.
    auto lineEnd = [&](size_t) { bytes.insert(bytes.end(), {'\r', 0, '\n', 0}); };
    // The header goes through the same encoder, so it becomes the file's first line, the line
    // IsListFileBytes and IsListFile compare.
    if (header) {
        for (wchar_t ch : *header)
            character(0, ch);
        lineEnd(0);
    }
    // ForEachUnit calls character for each unit of each item and lineEnd after each item; their
    // index arguments are not used here.
    items.ForEachUnit(character, lineEnd);
    Fs().WriteAll(path, bytes);
}

}  // namespace

void WriteDefaultListItems(const std::wstring& path, const ItemList& items)
{
    WriteListLines(path, nullptr, items);
}

void WriteNamedListItems(const std::wstring& path, const ItemList& items)
{
    WriteListLines(path, &kHeaderLine, items);
}

void WriteDefaultList(const std::wstring& path, const std::vector<std::wstring>& items)
{
    WriteListLines(path, items);
}

void WriteNamedList(const std::wstring& path, const std::vector<std::wstring>& items)
{
    // The header is put in front as an ordinary line, so both vector writers share one encoder.
    std::vector<std::wstring> withHeader;
    withHeader.reserve(items.size() + 1);
    withHeader.push_back(kHeaderLine);
    withHeader.insert(withHeader.end(), items.begin(), items.end());
    WriteListLines(path, withHeader);
}

ItemList ListItemsFromBytes(const std::vector<uint8_t>& bytes, bool named)
{
    ItemList items;
    // Without the mark, the general decoder reads the bytes, and a named list loses its header
    // just as in LoadNamedListItems.
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE) {
        std::vector<std::wstring> lines = DecodeText(bytes).lines;
        if (named && !lines.empty() && lines.front() == kHeaderLine) lines.erase(lines.begin());
        items.Assign(lines);
        return items;
    }
    // As DecodeText and SplitLines would cut it: lines end at CR, LF or CR LF, a final break
    // adds no line, an odd last byte is left out, and where wchar_t is wider than UTF-16 a
    // surrogate pair becomes one character (a lone surrogate stays as it is).
    const size_t units = (bytes.size() - 2) / 2;
    // Unit i lies after the two mark bytes, low byte first.
    auto at = [&](size_t i) { return static_cast<uint32_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8); };
    items.Reserve(units / 32, units + units / 2);
    if (sizeof(wchar_t) == 2) {
        // Each line's units go into the list as they are, without a string on the way.
        bool first = true;
        size_t start = 0;
        // The loop runs one step past the last unit, so that i == units closes a last line that
        // has no break. Example: "a\r\nb" appends "a" at i=1, skips the LF, sets start to 3, and
        // appends "b" at i=4.
        for (size_t i = 0; i <= units; ++i) {
            uint32_t unit = i < units ? at(i) : 0;
            if (i < units && unit != '\r' && unit != '\n')
                continue;
            // Example: "a\r\n" leaves start equal to units, so the list gets one item, not a
            // second, empty one.
            if (i == units && start == units)
                break;  // a final break adds no line
            // Only the first line of a named list can be the header, and only with exactly the
            // header's length and every unit equal.
            bool header = first && named && i - start == kHeaderLine.size();
            for (size_t k = 0; header && k < kHeaderLine.size(); ++k)
                header = at(start + k) == static_cast<uint32_t>(kHeaderLine[k]);
            if (!header)
                items.AppendUtf16Le(bytes.data() + 2 + 2 * start, i - start);
            first = false;
            // CR LF is one break, so it yields no empty item; a lone CR or a lone LF each end a
            // line.
            if (i < units && unit == '\r' && i + 1 < units && at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
        items.ShrinkToFit();
        return items;
    }
    // This path is taken when wchar_t is wider than two bytes: each line is gathered into a
    // string, with surrogate pairs joined.
    std::wstring line;
    bool first = true;
    auto finish = [&] {
        if (!(first && named && line == kHeaderLine)) items.Append(line);
        first = false;
        line.clear();
    };
    for (size_t i = 0; i < units; ++i) {
        uint32_t unit = at(i);
        if (unit == '\r' || unit == '\n') {
            finish();
            if (unit == '\r' && i + 1 < units && at(i + 1) == '\n') ++i;
            continue;
        }
        if (sizeof(wchar_t) > 2 && unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && at(i + 1) >= 0xDC00 &&
            at(i + 1) <= 0xDFFF) {
            // Example: 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (at(i + 1) - 0xDC00);
            ++i;
        }
        line.push_back(static_cast<wchar_t>(unit));
    }
    // An unterminated last line is kept; after a final break the line is empty and adds nothing.
    if (!line.empty()) finish();
    items.ShrinkToFit();
    return items;
}

bool IsListFileBytes(const std::vector<uint8_t>& bytes)
{
    // The mark is optional here; bytes without it are still read as UTF-16LE.
    size_t skip = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE ? 2 : 0;
    std::wstring first;
    for (size_t i = skip; i + 1 < bytes.size(); i += 2) {
        wchar_t unit = static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == L'\r' || unit == L'\n') break;
        first.push_back(unit);
        // The loop stops once the first line outgrows the header, so a long file with no breaks
        // costs only a few units.
        if (first.size() > kHeaderLine.size()) return false;
    }
    return first == kHeaderLine;
}

bool ShouldTakeIn(const std::vector<uint8_t>& bytes, bool named)
{
    if (bytes.empty())
        return false;
    // A default list takes in any bytes that are not empty; a named one only with its header.
    return !named || IsListFileBytes(bytes);
}

bool IsListFile(const std::wstring& path)
{
    // Only the first line is read.
    return LoadTextFileFirstLine(path, TextEncoding::Utf16LE) == kHeaderLine;
}

std::wstring NotListFileMessage(const std::wstring& pattern, const std::wstring& path)
{
    std::wstring message = pattern;
    // Only the first placeholder is replaced; a pattern without one comes back unchanged.
    size_t at = message.find(kPathPlaceholder);
    if (at != std::wstring::npos)
        message.replace(at, kPathPlaceholder.size(), path);
    return message;
}

std::wstring ListWindowTitle(const std::wstring& listPath)
{
    std::wstring name = FileNamePart(listPath);
    constexpr size_t kExtensionLength = 9;  // ".Nesk.log"
    // Example: "Work.Nesk.log" (13 characters) gives "Work"; a name of 9 characters or fewer gives
    // an empty name, so the title ends in " - ".
    name.resize(name.size() > kExtensionLength ? name.size() - kExtensionLength : 0);
    return kProgramTitle + L" - " + name;
}

void AddRecentEntry(std::vector<std::wstring>& recent, const std::wstring& path)
{
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        // The comparison ignores letter case, and only the first matching entry is removed.
        if (Collation().CompareIgnoreCase(*it, path) == 0) {
            recent.erase(it);
            break;
        }
    }
    // The path as given now stands first, in its own letter case.
    recent.insert(recent.begin(), path);
}

}  // namespace nesk
