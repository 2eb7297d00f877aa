// Kills Nesk.exe at random moments while it saves a list of 100,000 items, again and again,
// and checks after every kill that the list file is the old list or the new list, whole, and
// that no temporary file outlives the next save that runs to its end.
//
//   nesk_harness_kill [trials, default 1000] [minutes, default 20] [items, default 100000]
//
// Stops at whichever limit comes first and prints what it did; exit code 1 on any fault.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "e2e/Driver.h"
#include "chrome/CommandIds.h"

using namespace nesk::e2e;
using nesk::ID_TBCLEAR;

namespace {

std::string ListBytes(const std::vector<std::wstring>& items)
{
    std::string bytes("\xFF\xFE", 2);
    for (const std::wstring& item : items) {
        for (wchar_t c : item + L"\r\n") {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
    }
    return bytes;
}

std::vector<std::wstring> TemporaryFiles()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((DataFolder() + L"Nesk.lst.*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// Removes the first row through the toolbar, which saves the list; posted, so the caller can
// kill the process while it saves.
void PostRemoveFirstRow(HWND main)
{
    SendMessageW(ListBox(main), LB_SETSEL, FALSE, -1);
    SendMessageW(ListBox(main), LB_SETSEL, TRUE, 0);
    PostMessageW(main, WM_COMMAND, ID_TBCLEAR, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int trials = argc > 1 ? _wtoi(argv[1]) : 1000;
    const double minutes = argc > 2 ? _wtof(argv[2]) : 20.0;
    const int itemCount = argc > 3 ? _wtoi(argv[3]) : 100000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);

    ResetDataFolder();
    std::vector<std::wstring> items;
    for (int i = 0; i < itemCount; ++i)
        items.push_back(L"C:\\Users\\someone\\Documents\\project " + std::to_wstring(i / 100) + L"\\file " +
                        std::to_wstring(i) + L".txt");
    const std::wstring list = DataFolder() + L"Nesk.lst";
    WriteBytes(list, ListBytes(items));

    // How long one whole save takes, so the kills spread over it.
    DWORD saveMs = 0;
    {
        NeskProcess nesk;
        HWND main = nesk.MainWindow(60000);
        SendMessageW(ListBox(main), LB_SETSEL, TRUE, 0);
        DWORD start = GetTickCount();
        SendMessageW(main, WM_COMMAND, ID_TBCLEAR, 0);
        saveMs = GetTickCount() - start;
        nesk.Kill();
        items.erase(items.begin());
        if (ReadBytes(list) != ListBytes(items)) {
            std::printf("FAULT: the calibration save did not write the list\n");
            return 1;
        }
    }
    std::printf("one save (remove a row, rewrite %zu items): %lu ms\n", items.size(), saveMs);

    std::mt19937 random(12345);
    int done = 0, sawOld = 0, sawNew = 0, faults = 0, tmpLeft = 0, cleanChecks = 0;
    for (; done < trials && std::chrono::steady_clock::now() < deadline; ++done) {
        const std::string oldBytes = ReadBytes(list);
        std::vector<std::wstring> next(items.begin() + 1, items.end());
        const std::string newBytes = ListBytes(next);

        NeskProcess nesk;
        HWND main = nesk.MainWindow(60000);
        // Every tenth trial lets the save finish: the temporaries of the killed ones must be gone.
        const bool complete = done % 10 == 9;
        if (complete) {
            SendMessageW(ListBox(main), LB_SETSEL, FALSE, -1);
            SendMessageW(ListBox(main), LB_SETSEL, TRUE, 0);
            SendMessageW(main, WM_COMMAND, ID_TBCLEAR, 0);
            ++cleanChecks;
            std::vector<std::wstring> left = TemporaryFiles();
            if (!left.empty()) {
                ++faults;
                std::printf("FAULT trial %d: %zu temporary file(s) outlived a whole save\n", done, left.size());
            }
            nesk.Kill();
        } else {
            std::uniform_int_distribution<DWORD> delay(0, saveMs + saveMs / 5 + 1);
            PostRemoveFirstRow(main);
            Sleep(delay(random));
            nesk.Kill();
        }
        nesk.WaitForExit(10000);

        if (!FileExists(list)) {
            ++faults;
            std::printf("FAULT trial %d: the list file is missing\n", done);
            break;
        }
        const std::string now = ReadBytes(list);
        if (now == oldBytes) {
            ++sawOld;
        } else if (now == newBytes) {
            ++sawNew;
            items = std::move(next);
        } else {
            ++faults;
            std::printf("FAULT trial %d: the list file is torn (%zu bytes; old %zu, new %zu)\n", done, now.size(),
                        oldBytes.size(), newBytes.size());
            break;
        }
        if (!TemporaryFiles().empty()) ++tmpLeft;
        if (done % 50 == 0) std::printf("trial %d: old %d, new %d\n", done, sawOld, sawNew), std::fflush(stdout);
    }
    std::printf("trials %d (asked %d, %.1f min limit): old list %d, new list %d, torn/missing %d, "
                "killed saves that left a temporary file %d, whole saves checked for leftovers %d, faults %d\n",
                done, trials, minutes, sawOld, sawNew, faults, tmpLeft, cleanChecks, faults);
    ResetDataFolder();
    return faults ? 1 : 0;
}
