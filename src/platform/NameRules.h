// What Windows allows in a file name and a path, and the names of the files the program writes
// for itself into its data folder.
#pragma once

#include <cstddef>
#include <string>

namespace nesk {

// The longest path the system takes, in UTF-16 units, its terminating NUL included. A longer
// text is no path: it is refused before a path function sees it.
constexpr size_t kMaxPathUnits = 32767;
bool FitsPathLimit(const std::wstring& text);

// Below U+0020, or DEL.
bool IsControlCharacter(wchar_t c);
// U+0001-U+001F, which no file name may hold (nor NUL, which ends the name).
bool IsControlInName(wchar_t c);
// A control character, or one of " * / : < > ? \ |.
bool IsForbiddenInName(wchar_t c);

// True for the names Windows opens a device for: CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM1-COM9, COM¹-COM³, LPT1-LPT9 and LPT¹-LPT³ in any letter case, also with an extension or
// with blanks and dots before one.
bool IsReservedDeviceName(const std::wstring& name);

// `name` made into the name of one plain file directly in the data folder: every character a
// name cannot hold (the separators among them) and every lone surrogate becomes "_", a name of
// dots only (which would name a folder above) becomes underscores, and a device name gets a
// leading "_". What is not one of these stays as it was.
std::wstring OwnFileName(const std::wstring& name);

// `text` up to its first control character: an address ends there, so that no line break or
// other control can reach the files and formats it is written to.
std::wstring UpToFirstControl(const std::wstring& text);
std::string UpToFirstControl(const std::string& text);

// On Windows (UTF-16): a high surrogate followed by a low one. Elsewhere wchar_t holds whole
// code points, and a value in the surrogate range is always lone.
bool IsLoneSurrogateAt(const std::wstring& text, size_t at);
// At most `units` code units of `text`, one fewer when the cut would split a surrogate pair.
std::wstring CutOnWholeCharacter(const std::wstring& text, size_t units);

}  // namespace nesk
