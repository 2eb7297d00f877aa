// The file formats of a file drag: which paths each carries, in which encoding.
#include <gtest/gtest.h>

#include "platform/DropFilesBlock.h"
#include "fakes/FakePlatform.h"
#include "ole/FileDataFormat.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;
using Block = std::vector<uint8_t>;

// Fixture from the fake platform; it adds no set-up of its own.
class FileDataFormat : public fakes::FakePlatformTest {};

TEST_F(FileDataFormat, EachFormatCarriesItsPaths)
{
    // The name is over 300 characters, so it would not fit a MAX_PATH buffer. The round trip at
    // the end checks it is carried whole.
    std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\\u65E5.txt";  // longer than MAX_PATH
    std::vector<std::wstring> files{deep, L"C:\\b.txt"};
    // The 8-bit form of deep that the AnsiFilename case expects from the platform's code page.
    std::string deepAnsi = "C:\\" + std::string(300, 'd') + "\\\x93\xFA.txt";

    struct Case {
        const char* name;
        K format;
        std::vector<std::wstring> files;
        std::optional<Block> expected;
    } cases[] = {
        {"the whole list as a drop block", K::File, files, BuildDropFiles(files)},
        {"the first path, wide", K::UnicodeFilename, files, UnicodeTextBytes(deep)},
        {"the first path in the code page", K::AnsiFilename, files, AnsiTextBytes(deepAnsi)},
        {"a first path the code page cannot hold", K::AnsiFilename, {L"C:\\\u00E9.txt", L"C:\\b.txt"}, std::nullopt},
        {"no paths", K::File, {}, std::nullopt},
        {"no paths, wide name", K::UnicodeFilename, {}, std::nullopt},
        {"identifier lists need the shell", K::PIDL, files, std::nullopt},
        {"mapped names are never filled", K::UnicodeFilenameMap, files, std::nullopt},
    };
    // Only the first path goes into the single-name formats, while the drop block carries the
    // whole list. An empty list offers nothing in either kind, and a first path the code page
    // cannot hold offers no 8-bit name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileFormatBytes(c.format, c.files), c.expected);
    }
    // A round trip through ParseDropFiles. The block is built twice, once for its data and once
    // for its size, and both temporaries live until the end of the statement.
    DropFilesContent back = ParseDropFiles(BuildDropFiles(files).data(), BuildDropFiles(files).size());
    EXPECT_EQ(back.names, files) << "the long path travels whole";
}

}  // namespace
}  // namespace nesk
