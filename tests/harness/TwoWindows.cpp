// Two Nesk.exe windows on one list (the default list) for a few minutes: each takes files from
// the clipboard, removes items, cuts in one and pastes in the other, changes tray pictures, and
// is closed and started again (which writes the settings and the history), while a reader
// thread reads every file of the data folder over and over. The harness keeps its own record
// of every edit; at the end the list file must hold exactly what the record says, and both
// windows must have shown it. Every read must succeed and give a whole file; neither window may
// crash or stop answering.
//
//   nesk_harness_two_windows [minutes, default 3]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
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

// A DROPFILES block with wide names, as the file manager puts it on the clipboard.
bool PutFileOnClipboard(const std::wstring& name)
{
    std::wstring list = name + L'\0' + L'\0';
    DWORD header[5] = {sizeof header, 0, 0, 0, 1};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + list.size() * sizeof(wchar_t));
    if (!block) return false;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, header, sizeof header);
    std::memcpy(bytes + sizeof header, list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    for (int tries = 0; tries < 50 && !OpenClipboard(nullptr); ++tries) Sleep(10);
    EmptyClipboard();
    bool put = SetClipboardData(CF_HDROP, block) != nullptr;
    CloseClipboard();
    if (!put) GlobalFree(block);
    return put;
}

std::wstring RowText(HWND list, int row)
{
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, row, 0);
    if (length < 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The harness's own record of the list: how often each text should be in it.
using Ledger = std::map<std::wstring, long>;

void Remove(Ledger& ledger, const std::wstring& text)
{
    // A window that had not yet taken in the other's removal of the same item removes nothing more.
    auto found = ledger.find(text);
    if (found != ledger.end() && --found->second == 0) ledger.erase(found);
}

Ledger LedgerOf(const std::vector<std::wstring>& items)
{
    Ledger ledger;
    for (const auto& item : items) ++ledger[item];
    return ledger;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const double minutes = argc > 1 ? _wtof(argv[1]) : 3.0;
    ResetDataFolder();
    const std::wstring lists = TempFolder();
    const std::wstring one = lists + L"One.Nesk.log", two = lists + L"Two.Nesk.log";
    const std::wstring defaultList = DataFolder() + L"Nesk.lst";
    WriteBytes(defaultList, ListBytes(Items(L"default", 300, false)));
    Ledger ledger = LedgerOf(Items(L"default", 300, false));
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
    auto b = std::make_unique<NeskProcess>();
    HWND windowA = a->MainWindow(), windowB = b->MainWindow();

    std::mt19937 random(4711);
    long actions = 0, inserts = 0, removals = 0, cuts = 0, pastes = 0, trays = 0, restarts = 0, hangs = 0, crashes = 0;
    long unsettled = 0, behind = 0, inserted = 0;
    // Waits until the window shows what the list file holds: it followed the other's saves.
    auto settled = [&](HWND window, DWORD timeoutMs) {
        return WaitFor(
            [&] {
                try {
                    return ListItems(window) == ReadLines(defaultList);
                } catch (const std::exception&) {
                    return false;  // the rows changed while they were read: the window is taking in a save
                }
            },
            timeoutMs);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    while (std::chrono::steady_clock::now() < deadline && hangs == 0 && crashes == 0) {
        ++actions;
        const bool fromA = random() % 2 == 0;
        HWND from = fromA ? windowA : windowB, to = fromA ? windowB : windowA;
        // Half the edits start at once, before the window may have taken in the other's last
        // save: then the save itself must bring that save in.
        if (random() % 2 == 0 && !settled(from, 5000)) {
            ++unsettled;
            std::printf("FAULT: a window did not take in the other's save within 5 s\n");
        }
        bool answered = true;
        switch (random() % 8) {
        case 0: case 1: case 2: {
            std::wstring name = L"C:\\harness\\edit " + std::to_wstring(++inserted);
            SendMessageW(ListBox(from), LB_SETSEL, FALSE, -1);
            if (!PutFileOnClipboard(name)) break;
            answered = Command(from, ID_TBCLIP);
            ++ledger[name];
            ++inserts;
            break;
        }
        case 3: case 4: {
            int count = static_cast<int>(SendMessageW(ListBox(from), LB_GETCOUNT, 0, 0));
            if (count <= 0) break;
            int row = static_cast<int>(random() % count);
            std::wstring text = RowText(ListBox(from), row);
            SendMessageW(ListBox(from), LB_SETSEL, FALSE, -1);
            SendMessageW(ListBox(from), LB_SETSEL, TRUE, row);
            answered = Command(from, ID_TBCLEAR);
            Remove(ledger, text);
            ++removals;
            break;
        }
        case 5: {
            // The cut block must be what this window shows, so it starts from the file.
            settled(from, 5000);
            int count = static_cast<int>(SendMessageW(ListBox(from), LB_GETCOUNT, 0, 0));
            if (count <= 0) break;
            SendMessageW(ListBox(from), LB_SETSEL, FALSE, -1);
            int first = static_cast<int>(random() % count);
            std::vector<std::wstring> block;
            for (int i = first; i < count && i < first + 1 + static_cast<int>(random() % 3); ++i) {
                SendMessageW(ListBox(from), LB_SETSEL, TRUE, i);
                block.push_back(RowText(ListBox(from), i));
            }
            answered = Command(from, ID_TBCUT);
            for (const auto& text : block) Remove(ledger, text);
            ++cuts;
            SendMessageW(ListBox(to), LB_SETSEL, FALSE, -1);
            answered = answered && Command(to, ID_TBPASTE);
            for (const auto& text : block) ++ledger[text];
            ++pastes;
            break;
        }
        case 6:
            answered = Command(from, ID_PPTRAYICON0 + static_cast<int>(random() % 4));
            ++trays;
            break;
        case 7: {
            // Closing writes the list, the settings and the history; then the window comes back.
            std::unique_ptr<NeskProcess>& process = fromA ? a : b;
            if (!process->Close(15000)) {
                ++hangs;
                std::printf("FAULT: a window did not close\n");
                break;
            }
            process = std::make_unique<NeskProcess>();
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
    // Both windows show the list as the file holds it, and the file holds every edit.
    for (HWND window : {windowA, windowB})
        if (!settled(window, 10000)) {
            ++behind;
            std::printf("FAULT: a window does not show what the list file holds\n");
        }
    stop = true;
    reader.join();
    a->Close(15000);
    b->Close(15000);
    const Ledger final = LedgerOf(ReadLines(defaultList));
    long missing = 0, extra = 0;
    for (const auto& [text, count] : ledger) {
        auto found = final.find(text);
        long there = found == final.end() ? 0 : found->second;
        if (there < count) missing += count - there;
    }
    for (const auto& [text, count] : final) {
        auto found = ledger.find(text);
        long recorded = found == ledger.end() ? 0 : found->second;
        if (count > recorded) extra += count - recorded;
    }
    long expectedItems = 0;
    for (const auto& entry : ledger) expectedItems += entry.second;
    std::printf("%.1f min: %ld actions (%ld insertions, %ld removals, %ld cuts, %ld pastes, %ld tray pictures, "
                "%ld restarts) by two windows on one list; the list ends with %zu items, the record says %ld: "
                "%ld edits missing, %ld items that should not be there; %ld times a window had not followed within 5 s, "
                "%ld windows behind at the end; %ld reads of data-folder files, %ld not readable or not whole; "
                "%ld hangs, %ld crashes\n",
                minutes, actions, inserts, removals, cuts, pastes, trays, restarts, ReadLines(defaultList).size(),
                expectedItems, missing, extra, unsettled, behind, reads.load(), badReads.load(), hangs, crashes);
    ResetDataFolder();
    return badReads || hangs || crashes || missing || extra || unsettled || behind ? 1 : 0;
}
