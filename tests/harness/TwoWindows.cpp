// Two Nesk.exe windows on one data folder for a few minutes: cutting in one and pasting in the
// other, changing tray pictures, switching lists through the history and closing and starting
// windows (which writes the settings and the history), while a reader thread reads every file
// of the data folder over and over. Every read must succeed and give a whole file; neither
// window may crash or stop answering.
//
//   nesk_harness_two_windows [minutes, default 3]
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "chrome/CommandIds.h"
#include "e2e/Driver.h"
#include "support/TestFiles.h"

using namespace nesk::e2e;
using namespace nesk;

namespace {

std::atomic<bool> stop{false};
std::atomic<long> reads{0}, badReads{0};

bool EndsWithBreak(const std::string& bytes, bool utf16)
{
    if (utf16) return bytes.size() >= 6 && bytes.compare(bytes.size() - 4, 4, std::string("\r\0\n\0", 4)) == 0;
    return bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
}

// Whole as the program writes it: a list is the UTF-16 mark alone or ends with a line break;
// the small files and the settings end with a line break when they hold anything.
bool LooksWhole(const std::wstring& name, const std::string& bytes)
{
    bool utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    if (name == L"Nesk.lst") return utf16 && bytes.size() % 2 == 0 && (bytes.size() == 2 || EndsWithBreak(bytes, true));
    if (utf16 && bytes.size() == 2) return true;
    return bytes.empty() || EndsWithBreak(bytes, utf16);
}

bool IsOwnTemporary(const std::wstring& name)
{
    // "<file>.<process id>.tmp"
    if (name.size() < 6 || name.compare(name.size() - 4, 4, L".tmp") != 0) return false;
    size_t dot = name.rfind(L'.', name.size() - 5);
    if (dot == std::wstring::npos || dot + 1 >= name.size() - 4) return false;
    for (size_t i = dot + 1; i < name.size() - 4; ++i)
        if (name[i] < L'0' || name[i] > L'9') return false;
    return true;
}

void ReadEverything()
{
    while (!stop) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((DataFolder() + L"*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            std::wstring name = data.cFileName;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsOwnTemporary(name)) continue;
            std::optional<std::string> read = nesk::testfiles::ReadWholeFile(DataFolder() + name);
            ++reads;
            if (!read) {
                ++badReads;
                std::printf("FAULT: %ls cannot be opened (error %lu)\n", name.c_str(), GetLastError());
                continue;
            }
            const std::string& bytes = *read;
            if (!LooksWhole(name, bytes)) {
                ++badReads;
                std::printf("FAULT: %ls is not whole (%zu bytes)\n", name.c_str(), bytes.size());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
}

std::string ListBytes(const std::vector<std::wstring>& lines)
{
    std::string bytes("\xFF\xFE", 2);
    for (const std::wstring& line : lines)
        for (wchar_t c : line + L"\r\n") {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
    return bytes;
}

std::vector<std::wstring> Items(const std::wstring& prefix, int count, bool header)
{
    std::vector<std::wstring> items;
    if (header) items.push_back(L"### Nesk ###");
    for (int i = 0; i < count; ++i) items.push_back(L"C:\\" + prefix + L"\\item " + std::to_wstring(i));
    return items;
}

// Sends a command and waits for the window to finish it; false when it does not answer.
bool Command(HWND main, int id)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(main, WM_COMMAND, id, 0, SMTO_NORMAL, 15000, &result) != 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const double minutes = argc > 1 ? _wtof(argv[1]) : 3.0;
    ResetDataFolder();
    const std::wstring lists = TempFolder();
    const std::wstring one = lists + L"One.Nesk.log", two = lists + L"Two.Nesk.log";
    WriteBytes(DataFolder() + L"Nesk.lst", ListBytes(Items(L"default", 300, false)));
    WriteBytes(one, ListBytes(Items(L"one", 200, true)));
    WriteBytes(two, ListBytes(Items(L"two", 200, true)));
    WriteBytes(DataFolder() + L"Recent.lst", "");
    {
        std::string recent;
        for (const std::wstring& path : {one, two}) recent += Utf8(path) + "\r\n";  // ASCII paths
        WriteBytes(DataFolder() + L"Recent.lst", recent);
    }

    std::thread reader(ReadEverything);
    auto a = std::make_unique<NeskProcess>();
    auto b = std::make_unique<NeskProcess>(QuoteArgument(one));
    HWND windowA = a->MainWindow(), windowB = b->MainWindow();

    std::mt19937 random(4711);
    long actions = 0, cuts = 0, pastes = 0, trays = 0, switches = 0, restarts = 0, hangs = 0, crashes = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    while (std::chrono::steady_clock::now() < deadline && hangs == 0 && crashes == 0) {
        ++actions;
        const bool fromA = random() % 2 == 0;
        HWND from = fromA ? windowA : windowB, to = fromA ? windowB : windowA;
        bool answered = true;
        switch (random() % 8) {
        case 0: case 1: case 2: case 3: {
            int count = static_cast<int>(SendMessageW(ListBox(from), LB_GETCOUNT, 0, 0));
            if (count <= 0) break;
            SendMessageW(ListBox(from), LB_SETSEL, FALSE, -1);
            int first = static_cast<int>(random() % count);
            for (int i = first; i < count && i < first + 1 + static_cast<int>(random() % 3); ++i)
                SendMessageW(ListBox(from), LB_SETSEL, TRUE, i);
            answered = Command(from, ID_TBCUT);
            ++cuts;
            SendMessageW(ListBox(to), LB_SETSEL, FALSE, -1);
            answered = answered && Command(to, ID_TBPASTE);
            ++pastes;
            break;
        }
        case 4: case 5:
            answered = Command(from, ID_PPTRAYICON0 + static_cast<int>(random() % 4));
            ++trays;
            break;
        case 6:
            answered = Command(windowB, ID_PPRECENT0 + static_cast<int>(random() % 2));
            ++switches;
            break;
        case 7: {
            // Closing writes the settings and the history; then the window comes back.
            std::unique_ptr<NeskProcess>& process = fromA ? a : b;
            if (!process->Close(15000)) {
                ++hangs;
                std::printf("FAULT: a window did not close\n");
                break;
            }
            process = fromA ? std::make_unique<NeskProcess>() : std::make_unique<NeskProcess>(QuoteArgument(one));
            (fromA ? windowA : windowB) = process->MainWindow();
            ++restarts;
            break;
        }
        }
        if (!answered) {
            ++hangs;
            std::printf("FAULT: a window stopped answering\n");
        }
        if (!a->Running() || !b->Running()) {
            ++crashes;
            std::printf("FAULT: a window ended by itself\n");
        }
    }
    stop = true;
    reader.join();
    a->Close(15000);
    b->Close(15000);
    std::printf("%.1f min: %ld actions (%ld cuts, %ld pastes, %ld tray pictures, %ld history switches, %ld restarts); "
                "%ld reads of data-folder files, %ld not readable or not whole; %ld hangs, %ld crashes\n",
                minutes, actions, cuts, pastes, trays, switches, restarts, reads.load(), badReads.load(), hangs, crashes);
    ResetDataFolder();
    return badReads || hangs || crashes ? 1 : 0;
}
