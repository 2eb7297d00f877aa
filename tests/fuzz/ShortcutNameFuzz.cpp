// Any UTF-16 title and address as a dropped link: the Internet Shortcut file written for them.
// Whatever the browser's window is called and whatever the address holds, the file lies
// directly in the data folder under a name Windows can create and opens as a file (no
// character a name cannot hold, no lone half of a surrogate pair, no device name, at most 128
// characters before ".url"), and it holds exactly the two lines "[InternetShortcut]" and
// "URL=<address>" with no control character in the address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/ShortcutFiles.h"
#include "fuzz/FuzzPlatform.h"
#include "list/TextFile.h"

namespace {

std::wstring Utf16(const std::vector<uint8_t>& bytes)
{
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool WholeSurrogatePairs(const std::wstring& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1]))
                return false;
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

// What breaks a line or ends a text early; DEL is left alone, as file names may hold it.
bool IsControl(wchar_t c) { return c < 0x20; }

// Windows opens a device for these stems, whatever follows the first dot and with blanks or
// dots before it; the superscript digits count as digits there.
bool IsDeviceName(const std::wstring& fileName)
{
    std::wstring stem = fileName.substr(0, fileName.find(L'.'));
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L'.'))
        stem.pop_back();
    for (auto& c : stem)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (stem == device)
            return true;
    if (stem.size() != 4 || !(stem.starts_with(L"COM") || stem.starts_with(L"LPT")))
        return false;
    wchar_t digit = stem[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nesk;
    fakes::FakeFileSystem& fs = fuzz::InstallFakePlatform();
    static bool folder = [&] {
        fs.AddFolder(L"C:\\Data");
        return true;
    }();
    (void)folder;
    fuzz::InputCursor input(data, size);
    const std::wstring title = Utf16(input.Block());
    const std::wstring address = Utf16(input.Block());
    const std::wstring dataFolder = L"C:\\Data\\";

    const std::wstring name = ShortcutNameFromTitle(title);
    FUZZ_CHECK(name.size() <= 128);
    for (wchar_t c : name)
        FUZZ_CHECK(!IsControl(c) && std::wstring_view(L"\"*/:<>?\\|").find(c) == std::wstring_view::npos);
    FUZZ_CHECK(WholeSurrogatePairs(name));
    FUZZ_CHECK(!IsDeviceName(name + L".url"));

    std::optional<std::wstring> written = WriteShortcutFile(dataFolder, title, address);
    FUZZ_CHECK(written.has_value());
    const std::wstring& path = *written;
    FUZZ_CHECK(path.starts_with(dataFolder) && path.ends_with(L".url"));
    FUZZ_CHECK(path.find(L'\\', dataFolder.size()) == std::wstring::npos);

    std::vector<uint8_t> bytes = fs.Content(path);
    TextLines text = DecodeText(bytes);
    FUZZ_CHECK(text.encoding == TextEncoding::Utf16LE);
    FUZZ_CHECK(text.lines.size() == 2);
    FUZZ_CHECK(text.lines[0] == L"[InternetShortcut]");
    FUZZ_CHECK(text.lines[1].starts_with(L"URL="));
    for (wchar_t c : text.lines[1])
        FUZZ_CHECK(!IsControl(c));
    // The address as read back when the link is dragged out again.
    FUZZ_CHECK(ReadShortcutAddress(path) == text.lines[1].substr(4));

    fs.Remove(path);
    fs.ResetCounts();
    fs.log.clear();
    fs.errorModeLog.clear();
    fs.volumeQueryModes.clear();
    fs.volumeQueries.clear();
    return 0;
}
