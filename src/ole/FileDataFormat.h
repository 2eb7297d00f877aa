// The paths of a file drag as the file formats carry them: CF_HDROP with the whole list, the
// two file name formats with the first path. "Shell IDList Array" needs the shell's namespace
// and is built on the Windows side (IdLists.h, ClipboardBytes.h lay it out).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ole/ClipboardBytes.h"
#include "ole/FormatRegistry.h"

namespace nesk {

// Nothing for an empty list, for a format the paths are not offered in, and for "FileName"
// when the first path has a character the ANSI code page cannot hold: a name with a "?" in
// it would lead the reader to no file or to another one.
std::optional<FormatBytes> FileFormatBytes(TClipboardFormatKind format, const std::vector<std::wstring>& files);

}  // namespace nesk
