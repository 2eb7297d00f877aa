// Reading the clipboard back as another program reads it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DropTestSupport.h"

namespace nesk::testing {

// The result is nullopt when the clipboard cannot be opened, the format is absent or the lock
// fails. The clipboard is closed on every path after a successful open. The copy spans GlobalSize,
// which may exceed the data written.
inline std::optional<std::vector<uint8_t>> ClipboardBytes(UINT format)
{
    if (!OpenClipboardSoon())
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    if (HANDLE data = GetClipboardData(format)) {
        auto* begin = static_cast<const uint8_t*>(GlobalLock(data));
        if (begin)
            bytes.emplace(begin, begin + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

inline std::wstring ClipboardText()
{
    std::optional<std::vector<uint8_t>> bytes = ClipboardBytes(CF_UNICODETEXT);
    if (!bytes)
        return L"(none)";
    // The block may be larger than the text, so the string is cut at the first null. For example,
    // 12 bytes holding L"ab\0" plus padding give L"ab".
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

}  // namespace nesk::testing
