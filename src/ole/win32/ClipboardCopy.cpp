/*
 * Puts selected files, or item texts, on the clipboard. Every block is built in memory first. The
 * clipboard is then opened with retries and emptied, and each block is placed as moveable global
 * memory. ClipboardForWriting's destructor closes it on every exit, including the
 * std::system_error thrown by Put or by the open itself.
 */
#include "ole/win32/ClipboardCopy.h"

#include <cstring>
#include <system_error>

#include "ole/DropEffects.h"
#include "ole/FileDataFormat.h"
#include "ole/win32/ClipboardMedia.h"
#include "ole/win32/DropFileSource.h"
#include "platform/win32/Handles.h"

namespace nesk {
namespace {

FormatBytes BytesOfText(const std::wstring& text)
{
    // Includes the terminating null: "ab" takes 6 bytes with a 2-byte wchar_t.
    FormatBytes bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// The clipboard takes the memory only when SetClipboardData succeeds.
void Put(UINT format, const FormatBytes& bytes)
{
    UniqueHglobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!memory)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GlobalAlloc");
    {
        // The lock ends with this scope, so the block is unlocked before the clipboard takes it.
        GlobalLocked<uint8_t> locked(memory.get());
        if (!locked.Get())
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GlobalLock");
        std::memcpy(locked.Get(), bytes.data(), bytes.size());
    }
    // When the clipboard refuses a format, UniqueHglobal frees the block and the other formats are
    // still placed.
    if (SetClipboardData(format, memory.get()))
        memory.release();
}

// Another program (a clipboard viewer, a remote session) may hold the clipboard for a moment.
class ClipboardForWriting {
public:
    explicit ClipboardForWriting(HWND owner)
    {
        // Up to eleven tries 20 ms apart, about 200 ms of waiting, before the throw.
        for (int attempt = 0; !OpenClipboard(owner); ++attempt) {
            if (attempt == 10)
                throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "OpenClipboard");
            Sleep(20);
        }
        // Emptying drops the earlier contents and makes `owner` the owner, which SetClipboardData
        // needs.
        EmptyClipboard();
    }
    ~ClipboardForWriting() { CloseClipboard(); }
    // A copy would close the clipboard a second time.
    ClipboardForWriting(const ClipboardForWriting&) = delete;
    ClipboardForWriting& operator=(const ClipboardForWriting&) = delete;
};

}  // namespace

void CopyFilesToClipboard(HWND owner, const std::vector<std::wstring>& files, const std::wstring& text)
{
    // Built before the clipboard is opened: parsing paths in the namespace can take a while,
    // and every other program waits while we hold the clipboard.
    std::vector<std::pair<TClipboardFormatKind, FormatBytes>> formats;
    // A format whose bytes cannot be made is left out; the others are still placed.
    if (std::optional<FormatBytes> drop = FileFormatBytes(TClipboardFormatKind::File, files))
        formats.emplace_back(TClipboardFormatKind::File, std::move(*drop));
    if (std::optional<FormatBytes> lists = ShellIdListArray(files))
        formats.emplace_back(TClipboardFormatKind::PIDL, std::move(*lists));
    for (auto kind : {TClipboardFormatKind::UnicodeFilename, TClipboardFormatKind::AnsiFilename})
        if (std::optional<FormatBytes> name = FileFormatBytes(kind, files))
            formats.emplace_back(kind, std::move(*name));
    // A 32-bit copy effect, so a Paste copies the files instead of moving them.
    const uint32_t copy = kDropEffectCopy;
    FormatBytes effect(sizeof copy);
    std::memcpy(effect.data(), &copy, sizeof copy);
    formats.emplace_back(TClipboardFormatKind::PreferredDropEffect, std::move(effect));

    ClipboardForWriting clipboard(owner);
    for (const auto& [kind, bytes] : formats)
        Put(ClipboardFormatId(kind), bytes);
    // An empty text puts no Unicode text on the clipboard.
    if (!text.empty())
        Put(CF_UNICODETEXT, BytesOfText(text));
}

void CopyTextToClipboard(HWND owner, const std::wstring& text)
{
    // Emptying here also removes any files copied earlier.
    ClipboardForWriting clipboard(owner);
    Put(CF_UNICODETEXT, BytesOfText(text));
}

}  // namespace nesk
