// What the list's copy keys put on the clipboard: the selected files as the file manager's own
// Copy puts them, so its Paste copies them, and item texts as plain text. Every format is
// rendered at once, so the clipboard keeps them after Nesk has closed.
#pragma once

#include "platform/win32/WinApi.h"

#include <string>
#include <vector>

namespace nesk {

// CF_HDROP, "Shell IDList Array" (when the namespace knows every path), "FileNameW",
// "FileName" and "Preferred DropEffect" = copy; with a non-empty `text`, that text as Unicode
// text too. Throws std::system_error when another program keeps the clipboard open.
void CopyFilesToClipboard(HWND owner, const std::vector<std::wstring>& files, const std::wstring& text);

// The text as Unicode text (the system offers it as 8-bit text as well).
void CopyTextToClipboard(HWND owner, const std::wstring& text);

}  // namespace nesk
