/*
 * Turns the bytes of a text file into lines and back, in ANSI, UTF-8 or UTF-16 of either byte
 * order, with small path helpers. DecodeText picks the encoding from a leading byte order mark,
 * LoadTextFile and SaveTextFile take it from the caller, and every written line ends in CR LF.
 * ReadSmallFile records in a process-wide map how each small file was encoded, so that
 * WriteSmallFile can keep a marked encoding; otherwise it writes ANSI, or UTF-8 with a mark when
 * ANSI would lose characters.
 */
#include "list/TextFile.h"

#include <algorithm>
#include <map>

#include "platform/Probes.h"
#include "platform/Services.h"
#include "platform/Unicode.h"

namespace nesk {

namespace {

const uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
const uint8_t kUtf16LEMark[] = {0xFF, 0xFE};
const uint8_t kUtf16BEMark[] = {0xFE, 0xFF};

bool StartsWith(const std::vector<uint8_t>& bytes, const uint8_t* mark, size_t size)
{
    return bytes.size() >= size && std::equal(mark, mark + size, bytes.begin());
}

size_t MarkSize(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return sizeof kUtf8Mark;
    case TextEncoding::Utf16LE: return sizeof kUtf16LEMark;
    case TextEncoding::Utf16BE: return sizeof kUtf16BEMark;
    case TextEncoding::Ansi: return 0;
    }
    return 0;
}

const uint8_t* Mark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return kUtf8Mark;
    case TextEncoding::Utf16LE: return kUtf16LEMark;
    case TextEncoding::Utf16BE: return kUtf16BEMark;
    case TextEncoding::Ansi: return nullptr;
    }
    return nullptr;
}

// An ANSI value, or any value outside the enum, falls through to the CodePage() decoding.
std::wstring Decode(const uint8_t* data, size_t size, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return DecodeUtf8(data, size);
    case TextEncoding::Utf16LE: return DecodeUtf16(data, size, false);
    case TextEncoding::Utf16BE: return DecodeUtf16(data, size, true);
    case TextEncoding::Ansi: break;
    }
    return CodePage().Decode(std::string(reinterpret_cast<const char*>(data), size));
}

// The lines as ANSI text with CR LF after each; false when the code page lost a character.
bool EncodeAnsi(const std::vector<std::wstring>& lines, std::vector<uint8_t>* out)
{
    size_t units = 0;
    for (const std::wstring& line : lines) units += line.size() + 2;
    std::wstring text;
    text.reserve(units);
    for (const std::wstring& line : lines) text.append(line).append(L"\r\n");
    std::string bytes;
    bool lossless = CodePage().Encode(text, &bytes);
    // Even when the result is false, `out` holds the lossy bytes.
    out->assign(bytes.begin(), bytes.end());
    return lossless;
}

// How a small file was last read or written: its encoding, and whether it starts with a mark.
struct Remembered {
    TextEncoding encoding = TextEncoding::Ansi;
    bool byteOrderMark = false;
};

// Paths compare without letter case, as the file system does.
std::wstring MemoryKey(const std::wstring& path)
{
    std::wstring key = path;
    for (wchar_t& c : key)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return key;
}

// One map for the whole process, so every read and write of a path shares what is remembered;
// ForgetSmallFileEncodings empties it.
std::map<std::wstring, Remembered>& SmallFileMemory()
{
    static std::map<std::wstring, Remembered> memory;
    return memory;
}

}  // namespace

// CR, LF and CR LF each end a line, and a final terminator adds no empty line: a CR LF CR LF b LF
// gives "a", "" and "b". An empty text gives no lines.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        wchar_t c = text[i];
        if (c != L'\r' && c != L'\n') continue;
        lines.emplace_back(text, start, i - start);
        // A CR followed directly by LF is one break; the LF is skipped so that it does not end an
        // empty line.
        if (c == L'\r' && i + 1 < size && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    if (start < size) lines.emplace_back(text, start, size - start);
    return lines;
}

TextLines DecodeText(const std::vector<uint8_t>& bytes)
{
    TextLines result;
    // The marks are tried in this order. A file with none keeps TextLines's starting encoding and
    // is decoded whole.
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        if (StartsWith(bytes, Mark(e), MarkSize(e))) {
            result.encoding = e;
            result.byteOrderMark = true;
            break;
        }
    }
    size_t skip = result.byteOrderMark ? MarkSize(result.encoding) : 0;
    result.lines = SplitLines(Decode(bytes.data() + skip, bytes.size() - skip, result.encoding));
    return result;
}

std::vector<uint8_t> EncodeText(const std::vector<std::wstring>& lines, TextEncoding encoding,
                                bool byteOrderMark)
{
    std::vector<uint8_t> out;
    // ANSI gets no mark, whatever `byteOrderMark` says.
    if (encoding == TextEncoding::Ansi) {
        EncodeAnsi(lines, &out);
        return out;
    }
    size_t units = 0;
    for (const std::wstring& line : lines) units += line.size() + 2;
    // Each line counts two extra units for its CR LF; the reservation is only an estimate.
    out.reserve(MarkSize(encoding) + units * (encoding == TextEncoding::Utf8 ? 3 : 2));
    if (byteOrderMark) out.assign(Mark(encoding), Mark(encoding) + MarkSize(encoding));
    // Every line, the last one included, is followed by CR LF in the encoding's unit size, so the
    // file ends in a line break.
    for (const std::wstring& line : lines) {
        switch (encoding) {
        case TextEncoding::Utf8:
            AppendUtf8(out, line);
            out.insert(out.end(), {'\r', '\n'});
            break;
        case TextEncoding::Utf16LE:
            AppendUtf16(out, line, false);
            out.insert(out.end(), {'\r', 0, '\n', 0});
            break;
        case TextEncoding::Utf16BE:
            AppendUtf16(out, line, true);
            out.insert(out.end(), {0, '\r', 0, '\n'});
            break;
        case TextEncoding::Ansi: break;
        }
    }
    return out;
}

TextLines ReadTextFile(const std::wstring& path) { return DecodeText(Fs().ReadAll(path)); }

void WriteSmallFile(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    auto& memory = SmallFileMemory();
    const std::wstring key = MemoryKey(path);
    auto it = memory.find(key);
    std::vector<uint8_t> bytes;
    Remembered written;
    // A file last seen with a mark is written again in that encoding and with its mark, so a
    // UTF-16 file stays UTF-16.
    if (it != memory.end() && it->second.byteOrderMark) {
        written = it->second;
        bytes = EncodeText(lines, written.encoding, true);
    } else if (!EncodeAnsi(lines, &bytes)) {
        // The ANSI code page would turn these characters into "?"; UTF-8 with its mark keeps
        // them, and reading by the mark brings them back.
        written = Remembered{TextEncoding::Utf8, true};
        bytes = EncodeText(lines, written.encoding, true);
    }
    // When ANSI was lossless, `bytes` already holds it and `written` keeps its default of ANSI
    // without a mark. A throw here leaves the memory unchanged.
    Fs().WriteAll(path, bytes);
    // The file now is what was written, as if it had been read back.
    memory[key] = written;
}

std::vector<std::wstring> ReadSmallFile(const std::wstring& path)
{
    // Recording the encoding is what lets a later WriteSmallFile of this path keep a marked
    // encoding.
    TextLines text = ReadTextFile(path);
    SmallFileMemory()[MemoryKey(path)] = Remembered{text.encoding, text.byteOrderMark};
    return std::move(text.lines);
}

void ForgetSmallFileEncodings() { SmallFileMemory().clear(); }

// A missing file empties the list and returns 0. A leading mark is skipped only when it is the
// mark of the given `encoding`; ANSI skips nothing.
int LoadTextFile(std::vector<std::wstring>& list, const std::wstring& path, TextEncoding encoding)
{
    list.clear();
    if (ProbeFile(path)) {
        std::vector<uint8_t> bytes = Fs().ReadAll(path);
        size_t skip = StartsWith(bytes, Mark(encoding), MarkSize(encoding)) ? MarkSize(encoding) : 0;
        list = SplitLines(Decode(bytes.data() + skip, bytes.size() - skip, encoding));
    }
    int count = static_cast<int>(list.size());
    ResetCurrentDirectory();
    return count;
}

std::wstring LoadTextFileFirstLine(const std::wstring& path, TextEncoding encoding)
{
    std::wstring first;
    if (ProbeFile(path)) {
        std::vector<uint8_t> bytes = Fs().ReadAll(path);
        size_t skip = StartsWith(bytes, Mark(encoding), MarkSize(encoding)) ? MarkSize(encoding) : 0;
        size_t end = bytes.size();
        // UTF-8 and ANSI files are decoded whole; only UTF-16 is cut before decoding.
        if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
            // Only the code units up to the first CR or LF need decoding.
            const size_t hi = encoding == TextEncoding::Utf16BE ? 0 : 1;
            // Steps one code unit at a time. For LE (hi 1), the bytes 'A', 0, CR, 0 stop at i = 2,
            // where bytes[3] is zero and bytes[2] is CR.
            for (size_t i = skip; i + 1 < bytes.size(); i += 2) {
                uint8_t low = bytes[i + 1 - hi];
                if (bytes[i + hi] == 0 && (low == '\r' || low == '\n')) {
                    end = i;
                    break;
                }
            }
        }
        std::vector<std::wstring> lines = SplitLines(Decode(bytes.data() + skip, end - skip, encoding));
        if (!lines.empty()) first = std::move(lines.front());
    }
    ResetCurrentDirectory();
    return first;
}

bool SaveTextFile(const std::vector<std::wstring>& list, const std::wstring& path,
                  TextEncoding encoding)
{
    // A file that cannot be opened exclusively is not written, and false is returned without
    // throwing.
    bool writable = Fs().CanOpenExclusive(path);
    if (writable) {
        try {
            Fs().WriteAll(path, EncodeText(list, encoding, true));
        } catch (...) {
            ResetCurrentDirectory();
            throw;
        }
    }
    ResetCurrentDirectory();
    return writable;
}

void ResetCurrentDirectory()
{
    Fs().SetCurrentDirectory(FolderOfPath(Fs().ExecutablePath()));
}

std::wstring FolderOfPath(const std::wstring& path)
{
    size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    std::wstring folder = path.substr(0, slash);
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}

// Cuts after the last backslash or colon, so C:x.txt gives x.txt; a path with neither is returned
// whole.
std::wstring FileNamePart(const std::wstring& path)
{
    size_t pos = path.find_last_of(L"\\:");
    return pos == std::wstring::npos ? path : path.substr(pos + 1);
}

int LastCharPos(wchar_t ch, const std::wstring& text)
{
    size_t pos = text.rfind(ch);
    return pos == std::wstring::npos ? 0 : static_cast<int>(pos) + 1;
}

std::wstring NameWithoutExtension(const std::wstring& path)
{
    std::wstring name = FileNamePart(path);
    int dot = LastCharPos(L'.', name);
    // LastCharPos is one-based, so a.b.txt gives a dot at 4 and returns a.b. A name whose only dot
    // comes first, such as .log, becomes empty.
    return dot > 0 ? name.substr(0, static_cast<size_t>(dot) - 1) : name;
}

}  // namespace nesk
