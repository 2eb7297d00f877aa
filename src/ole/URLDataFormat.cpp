/*
 * Converts a link, an 8-bit address plus a wide title, into the bytes of its clipboard formats and
 * reads one back from dropped data. On the producing side, URLFormatBytes picks the text bytes,
 * the shortcut file text, or a file group descriptor. The descriptor's name comes from
 * MakeShortcutFileName and its size from InternetShortcutContents. On the reading side,
 * ReadURLData takes the wide address first, then passes each compatible format to an Assigner
 * until both address and title are set. ReadCarriedLink can then add an address or title from the
 * browser formats. Addresses taken in are cut at their first control character.
 */
#include "ole/URLDataFormat.h"

#include <algorithm>
#include <cwchar>

#include "platform/DropFilesBlock.h"
#include "list/TextFile.h"
#include "platform/NameRules.h"
#include "platform/Services.h"
#include "platform/Unicode.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;

// Used both to write shortcut text and to find the section in 8-bit shortcut text; the wide
// reading path spells the same section out itself.
constexpr char kSectionLine[] = "[InternetShortcut]";
// Budget for the name part in code-page bytes, counted before ".url" is appended, so a name can
// reach 124 bytes.
constexpr size_t kShortcutNameBytes = 120;

// Only ASCII letters are folded, so comparisons do not depend on the locale; other characters must
// match exactly.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

template <typename S>
bool StartsWithIgnoringCase(const S& text, const S& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

template <typename S>
bool EqualsIgnoringCase(const S& a, const S& b)
{
    return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// The name without its last extension (a name that is only ".url" leaves nothing).
std::wstring WithoutExtension(const std::wstring& name)
{
    // Cuts at the last dot: "a.b.url" gives "a.b", and a name with no dot comes back unchanged.
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// Lines of 8-bit text without their CR, LF or CR LF.
std::vector<std::string> SplitByteLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // CR LF counts as one break, so "a\r\nb" gives two lines and no empty one between
            // them.
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A last line without a break is kept; a trailing break adds no empty line.
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

bool HasByteOrderMark(const uint8_t* data, size_t size)
{
    // The UTF-16 little-endian, UTF-16 big-endian and UTF-8 marks.
    return (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) ||
           (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF);
}

template <typename S>
std::optional<S> AddressInLines(const std::vector<S>& lines, const S& section, const S& key)
{
    // A section line with nothing after it can hold no key.
    if (lines.size() < 2)
        return std::nullopt;
    size_t at = 0;
    // The first line equal to the section, in any case, opens the search; a section on the last
    // line is not considered.
    while (at + 1 < lines.size() && !EqualsIgnoringCase(lines[at], section))
        ++at;
    if (at + 1 >= lines.size())
        return std::nullopt;
    for (size_t i = at + 1; i < lines.size(); ++i) {
        // A line starting with "[" opens another section, so a key found after it is ignored.
        if (!lines[i].empty() && lines[i][0] == '[')
            return std::nullopt;
        // The key matches in any case ("url=" too), and the value is the rest of the line.
        if (StartsWithIgnoringCase(lines[i], key))
            return UpToFirstControl(lines[i].substr(key.size()));
    }
    return std::nullopt;
}

std::string Encoded(const std::wstring& text)
{
    std::string out;
    CodePage().Encode(text, &out);
    return out;
}

// Each run of these characters becomes one blank in a shortcut file name.
bool IsShortcutNameSeparator(wchar_t c) { return std::wstring_view(L"\"'*,/:<>?\\|").find(c) != std::wstring_view::npos; }

// The title's part of a descriptor: what a browser would name the file after.
std::optional<std::wstring> TitleFromDescriptor(const FormatBytes& bytes, bool wide)
{
    auto descriptor = ReadFileGroupDescriptor(bytes.data(), bytes.size(), wide);
    // Only the first name of the descriptor counts, and only when it ends in ".url".
    if (!descriptor || descriptor->count == 0 || !HasURLExtension(descriptor->firstName))
        return std::nullopt;
    return WithoutExtension(descriptor->firstName);
}

// Fills the link one format at a time; ReadURLData checks fileUnreadable after each Assign.
struct Assigner {
    const ShortcutFileReader& readFile;
    TURLDataFormat& link;
    bool fileUnreadable = false;

    // True when the format gave the link something.
    bool Assign(K format, const FormatBytes& bytes)
    {
        switch (format) {
        case K::UnicodeFileGroupDescriptor:
        case K::AnsiFileGroupDescriptor:
            // The first descriptor that gives a title wins; later ones leave it alone.
            if (link.Title.empty())
                if (auto title = TitleFromDescriptor(bytes, format == K::UnicodeFileGroupDescriptor)) {
                    link.Title = *title;
                    return true;
                }
            return false;
        case K::FileContents:
            // Within ReadURLData only a descriptor naming a ".url" file sets a title before this
            // case, so file contents are parsed only when they belong to such a file.
            if (!link.URL.empty() || link.Title.empty())
                return false;
            return TakeAddress(ReadInternetShortcutText(bytes.data(), bytes.size()));
        case K::AnsiURL:
            return link.URL.empty() && TakeAddress(ReadAnsiText(bytes.data(), bytes.size()));
        case K::AnsiText: {
            if (!link.URL.empty())
                return false;
            std::string text = ReadAnsiText(bytes.data(), bytes.size());
            size_t scheme = text.find("://");
            return scheme != std::string::npos && scheme > 0 && TakeAddress(text);
        }
        case K::File:
            return link.URL.empty() && AssignFromDroppedFile(bytes);
        default:
            return false;
        }
    }

    // Whatever the source, an address ends at its first control character: a line break in
    // it would put lines of the source's choosing into the shortcut file.
    bool TakeAddress(std::optional<std::string> address)
    {
        if (!address)
            return false;
        std::string cut = UpToFirstControl(*address);
        // Text that starts with a control character gives nothing, and the link keeps its empty
        // address.
        if (cut.empty())
            return false;
        link.URL = std::move(cut);
        return true;
    }

    bool AssignFromDroppedFile(const FormatBytes& bytes)
    {
        DropFilesContent files = ParseDropFiles(bytes.data(), bytes.size());
        // Only the first dropped file is considered.
        if (files.names.empty() || !HasURLExtension(files.names.front()))
            return false;
        const std::wstring& path = files.names.front();
        std::optional<FormatBytes> content = readFile(path);
        if (!content) {
            // ReadURLData turns this into FileUnreadable and clears the link; a file that opens
            // but has no URL line only returns false.
            fileUnreadable = true;
            return false;
        }
        if (!TakeAddress(ReadInternetShortcutText(content->data(), content->size())))
            return false;
        if (link.Title.empty())
            link.Title = NameWithoutExtension(path);
        return true;
    }
};

}  // namespace

FormatBytes InternetShortcutContents(const std::string& url)
{
    std::string text = std::string(kSectionLine) + "\r\nURL=" + UpToFirstControl(url) + "\r\n";
    return FormatBytes(text.begin(), text.end());
}

std::string MakeShortcutFileName(const std::string& text)
{
    // Worked on as characters, not bytes: a trail byte of a double-byte character may equal
    // "\" or "|" in the code pages of East Asia, and must not be taken for one.
    std::wstring name = CodePage().Decode(text);
    for (const wchar_t* prefix : {L"http://", L"ftp://", L"mailto:", L"file:"})
        if (StartsWithIgnoringCase(name, std::wstring(prefix))) {
            name.erase(0, std::wcslen(prefix));
            break;
        }
    // Counts the characters whose encoded bytes fit in kShortcutNameBytes; a character that
    // encodes to nothing still counts as one byte.
    size_t bytes = 0, keep = 0;
    for (; keep < name.size(); ++keep) {
        bytes += std::max<size_t>(1, Encoded(name.substr(keep, 1)).size());
        if (bytes > kShortcutNameBytes)
            break;
    }
    name.resize(keep);
    // Keeps the part before the first "/", so "example.com/page" becomes "example.com"; without a
    // slash, find gives npos and min keeps the size.
    name.resize(std::min(name.size(), name.find(L'/')));

    std::wstring cleaned;
    bool nextGone = true;  // the end of the text counts as removed
    // Walks backwards so that separators at the end are dropped and each run elsewhere gives one
    // blank: "a:|b|" becomes "a b".
    for (size_t i = name.size(); i-- > 0;) {
        wchar_t c = name[i];
        if (!IsShortcutNameSeparator(c)) {
            cleaned += c;
            nextGone = false;
        } else if (!nextGone) {
            cleaned += L' ';
            nextGone = true;
        }
    }
    std::reverse(cleaned.begin(), cleaned.end());
    // For example, a title of "///" leaves nothing after the cut at "/".
    if (cleaned.empty())
        cleaned = L"untitled";
    return Encoded(cleaned) + ".url";
}

std::optional<FormatBytes> URLFormatBytes(TClipboardFormatKind format, const TURLDataFormat& link)
{
    switch (format) {
    case K::AnsiURL:
    case K::AnsiText:
        return AnsiTextBytes(link.URL);
    case K::FileContents:
        return InternetShortcutContents(link.URL);
    case K::AnsiFileGroupDescriptor:
    case K::UnicodeFileGroupDescriptor: {
        // The title is encoded to the code page because the name is made from 8-bit text; without
        // a title, the address, minus its scheme, names the file.
        std::string name = MakeShortcutFileName(link.Title.empty() ? link.URL : Encoded(link.Title));
        auto size = static_cast<uint32_t>(InternetShortcutContents(link.URL).size());
        return FileGroupDescriptorBytes(name, size, format == K::UnicodeFileGroupDescriptor);
    }
    default:
        return std::nullopt;
    }
}

URLReadResult ReadURLData(IFormatReader& reader, const std::vector<TClipboardFormatKind>& compatible,
                          const ShortcutFileReader& readFile, TURLDataFormat& link)
{
    // The result and the link reflect this drop only, never an earlier one.
    link.Clear();
    bool any = false;
    // Once set, this address makes the Assigner's address cases skip, so the formats after it can
    // add only a title.
    if (auto wide = reader.Read(K::UnicodeURL)) {
        std::wstring address = UpToFirstControl(ReadUnicodeText(wide->data(), wide->size()));
        if (!address.empty()) {
            link.URL = EncodeURLForCodePage(address);
            any = true;
        }
    }
    Assigner assigner{readFile, link};
    for (K format : compatible) {
        if (!link.NeedsData())
            break;
        std::optional<FormatBytes> bytes = reader.Read(format);
        // Empty blocks are passed over as if absent.
        if (bytes && !bytes->empty() && assigner.Assign(format, *bytes))
            any = true;
        if (assigner.fileUnreadable) {
            // An unreadable ".url" file ends the read at once and drops what earlier formats gave.
            link.Clear();
            return URLReadResult::FileUnreadable;
        }
    }
    return any ? URLReadResult::Read : URLReadResult::Nothing;
}

MozURL ParseMozURL(const std::wstring& text)
{
    MozURL link;
    size_t lineEnd = text.find(L'\n');
    link.address = UpToFirstControl(text.substr(0, lineEnd));
    if (lineEnd != std::wstring::npos)
        link.title = UpToFirstControl(text.substr(lineEnd + 1));
    return link;
}

bool LooksLikeAddress(const std::wstring& text)
{
    // A "://" at position 0 has no scheme before it and is rejected.
    size_t scheme = text.find(L"://");
    return scheme != std::wstring::npos && scheme > 0;
}

std::optional<std::wstring> AddressInText(const std::wstring& text)
{
    // Blanks around an address are no part of it, and a selection often has some; anything
    // else beside it, or a blank inside it, makes the text a piece of writing instead.
    constexpr wchar_t kBlanks[] = L" \t\r\n";
    size_t start = text.find_first_not_of(kBlanks);
    if (start == std::wstring::npos)
        return std::nullopt;
    // find_last_not_of cannot give npos here, since a non-blank was found.
    size_t end = text.find_last_not_of(kBlanks) + 1;
    std::wstring address = text.substr(start, end - start);
    if (!LooksLikeAddress(address) || UpToFirstControl(address) != address ||
        address.find(L' ') != std::wstring::npos)
        return std::nullopt;
    return address;
}

bool ReadCarriedLink(IFormatReader& reader, TURLDataFormat& link)
{
    // The carried address fills only an empty address; a non-empty carried title always replaces
    // the title.
    if (auto moz = reader.Read(K::MozURL); moz && !moz->empty()) {
        MozURL carried = ParseMozURL(ReadUnicodeText(moz->data(), moz->size()));
        if (link.URL.empty() && !carried.address.empty())
            link.URL = EncodeURLForCodePage(carried.address);
        if (!carried.title.empty())
            link.Title = carried.title;
    }
    if (link.URL.empty())
        if (auto text = reader.Read(K::UnicodeText); text && !text->empty())
            if (auto address = AddressInText(ReadUnicodeText(text->data(), text->size())))
                link.URL = EncodeURLForCodePage(*address);
    return !link.URL.empty();
}

std::optional<std::string> ReadInternetShortcutText(const uint8_t* data, size_t size)
{
    if (!data)
        return std::nullopt;
    // Without a mark, the bytes are taken as ANSI lines and returned as they are.
    if (!HasByteOrderMark(data, size))
        return AddressInLines(SplitByteLines(data, size), std::string(kSectionLine), std::string("URL="));
    TextLines text = DecodeText(FormatBytes(data, data + size));
    auto address = AddressInLines(text.lines, std::wstring(L"[InternetShortcut]"), std::wstring(L"URL="));
    if (!address)
        return std::nullopt;
    // Decoded lines give a wide address, brought back to the code page like other wide addresses.
    return EncodeURLForCodePage(*address);
}

std::string EncodeURLForCodePage(const std::wstring& url)
{
    std::string whole;
    // A string the code page holds as a whole comes back unchanged.
    if (CodePage().Encode(url, &whole))
        return whole;
    std::string out;
    static const char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < url.size(); ++i) {
        size_t length = 1;
        // With a 2-byte wchar_t, a surrogate pair is kept together, so its UTF-8 is one 4-byte
        // sequence.
        if (sizeof(wchar_t) == 2 && url[i] >= 0xD800 && url[i] <= 0xDBFF && i + 1 < url.size() &&
            url[i + 1] >= 0xDC00 && url[i + 1] <= 0xDFFF)
            length = 2;
        std::wstring character = url.substr(i, length);
        i += length - 1;
        std::string bytes;
        if (CodePage().Encode(character, &bytes)) {
            out += bytes;
            continue;
        }
        FormatBytes utf8;
        AppendUtf8(utf8, character);
        // Each UTF-8 byte becomes %XX in upper-case hex: U+4E2D becomes "%E4%B8%AD".
        for (uint8_t b : utf8) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

bool HasURLExtension(const std::wstring& name)
{
    // Only the name part is checked, so a dot in a directory name does not count.
    std::wstring file = FileNamePart(name);
    size_t dot = file.rfind(L'.');
    return dot != std::wstring::npos && EqualsIgnoringCase(file.substr(dot), std::wstring(L".url"));
}

}  // namespace nesk
