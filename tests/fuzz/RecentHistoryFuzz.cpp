// Any bytes as the data folder's Recent.lst, read as the window reads it at start-up: the
// history kept is the first ten entries whose file is there, in the file's order, and reading
// it probes no more entries than it needs to find them (a history of a hundred thousand lines
// must not cost a probe per line). Each kept entry becomes a menu caption that shows the text
// as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzPlatform.h"
#include "list/RecentHistory.h"
#include "list/TextFile.h"
#include "platform/Probes.h"

namespace {

// Lists that exist: short names, so that the fuzzer finds them and runs past ten of them.
const wchar_t* const kExisting[] = {L"C:\\0", L"C:\\1", L"C:\\2", L"C:\\3", L"C:\\4", L"C:\\5", L"C:\\6",
                                    L"C:\\7", L"C:\\8", L"C:\\9", L"C:\\a", L"C:\\b", L"C:\\L\\x.Nesk.log"};

void InstallFiles(nesk::fakes::FakeFileSystem& fs)
{
    static bool done = [&] {
        for (const wchar_t* path : kExisting)
            fs.AddFile(path, std::string("\xFF\xFE", 2));
        fs.AddFolder(L"C:\\F");  // a folder is no list
        fs.AddFolder(L"C:\\Data");
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nesk;
    fakes::FakeFileSystem& fs = fuzz::InstallFakePlatform();
    InstallFiles(fs);
    const std::wstring path = L"C:\\Data\\Recent.lst";
    fs.AddFile(path, std::vector<uint8_t>(data, data + size));

    std::vector<std::wstring> lines = ReadSmallFile(path);
    std::vector<std::wstring> history = lines;
    fs.ResetCounts();
    fs.log.clear();
    PruneRecent(history);
    const int pruneCalls = fs.calls.Total();

    // What must be kept, told entry by entry from the top.
    std::vector<std::wstring> expected;
    size_t needed = 0;  // entries up to and including the last one kept (all when fewer are there)
    for (const std::wstring& line : lines) {
        if (expected.size() == kRecentShown)
            break;
        ++needed;
        if (ProbeFile(line))
            expected.push_back(line);
    }
    FUZZ_CHECK(history == expected);
    // A probe costs a handful of calls (error mode, volume, attributes, a directory look-up).
    FUZZ_CHECK(pruneCalls <= static_cast<int>(6 * needed + 6));

    std::vector<std::wstring> shown = RecentMenuEntries(history);
    FUZZ_CHECK(shown.size() <= kRecentShown);
    for (const std::wstring& entry : shown) {
        std::wstring caption = MenuCaption(entry);
        // Every "&" doubled, nothing else changed: the menu shows the text itself.
        std::wstring back;
        for (size_t i = 0; i < caption.size(); ++i) {
            back += caption[i];
            if (caption[i] == L'&') {
                FUZZ_CHECK(i + 1 < caption.size() && caption[i + 1] == L'&');
                ++i;
            }
        }
        FUZZ_CHECK(back == entry);
    }

    fs.Remove(path);
    fs.ResetCounts();
    fs.log.clear();
    fs.errorModeLog.clear();
    fs.volumeQueryModes.clear();
    fs.volumeQueries.clear();
    ForgetSmallFileEncodings();
    return 0;
}
