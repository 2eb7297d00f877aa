/*
 * Turns a file drag's path list into the bytes of one file format: the whole list as a CF_HDROP
 * block, or only the first path as UTF-16 or ANSI text.
 */
#include "ole/FileDataFormat.h"

#include "platform/DropFilesBlock.h"
#include "platform/Services.h"

namespace nesk {

std::optional<FormatBytes> FileFormatBytes(TClipboardFormatKind format, const std::vector<std::wstring>& files)
{
    if (files.empty())
        return std::nullopt;
    switch (format) {
    case TClipboardFormatKind::File:
        return BuildDropFiles(files);
    case TClipboardFormatKind::UnicodeFilename:
        return UnicodeTextBytes(files.front());
    case TClipboardFormatKind::AnsiFilename: {
        std::string path;
        if (!CodePage().Encode(files.front(), &path))
            return std::nullopt;
        return AnsiTextBytes(path);
    }
    default:
        return std::nullopt;
    }
}

}  // namespace nesk
