// How long the editing commands take in the real main window on lists of 1,000 and 20,000
// items: from the button's command to the list painted again, with the icons of the rows
// that show, the horizontal extent and the save of the list file included; then the parts
// every edit pays, duplicate merging alone on 100,000 items, and a list of 100,000 items
// (about 70 characters a path) put into the window, with the private memory it then holds.
// Each figure is the middle of five runs, remove missing excepted (one run). Not a test:
// run it by hand (it uses the data folder of the Wine prefix) and read the figures.
//   scripts/wine-exec build/win32/tests/nesk_bench_commands.exe [commands|parts|merge|long]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/StartupReport.h"
#include "chrome/CommandIds.h"
#include "commands/ItemCommands.h"
#include "platform/Services.h"
#include "platform/win32/Win32Services.h"

namespace {

using namespace nesk;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring Folder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"nesk-bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

// Half the items exist (200 real files, each listed many times), half are missing; every
// fifth existing item is written in another letter case.
std::vector<std::wstring> MakeItems(int count)
{
    std::wstring folder = Folder();
    std::vector<std::wstring> items;
    for (int k = 0; k < count; ++k) {
        if (k % 2 == 0) {
            std::wstring path = folder + L"ファイル" + std::to_wstring(k % 400) + L".txt";
            if (k < 400)
                CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            if (k % 10 == 0)
                std::transform(path.begin(), path.end(), path.begin(), [](wchar_t ch) { return ch == L'f' ? L'F' : ch; });
            items.push_back(path);
        } else {
            items.push_back(L"C:\\Users\\someone\\Documents\\old project\\gone" + std::to_wstring(k) + L".txt");
        }
    }
    return items;
}

class Bench {
public:
    Bench() : form_(TMainForm::Create(L"/New", true, SW_SHOWNORMAL)) { Pump(); }

    TMainForm& Form() { return *form_; }

    void Load(const std::vector<std::wstring>& items)
    {
        form_->SetItems(items);
        form_->RebuildIcons();
        Pump();
    }

    void Select(const std::vector<int>& rows)
    {
        SendMessageW(form_->ListBox(), WM_SETREDRAW, FALSE, 0);
        SendMessageW(form_->ListBox(), LB_SETSEL, FALSE, -1);
        for (int row : rows)
            SendMessageW(form_->ListBox(), LB_SETSEL, TRUE, row);
        SendMessageW(form_->ListBox(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(form_->ListBox(), nullptr, TRUE);
        Pump();
    }

    // From the command to the list painted again.
    double Run(int command)
    {
        auto start = Clock::now();
        SendMessageW(form_->Handle(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(form_->ToolBar()));
        UpdateWindow(form_->ListBox());
        return Milliseconds(Clock::now() - start);
    }

private:
    std::unique_ptr<TMainForm> form_;
};

// The machine is shared, and under Wine a flush to disk or the scheduler now and then holds a
// run up by tens of milliseconds: each figure is the middle one of kRuns runs.
constexpr int kRuns = 5;

double Median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void Measure(Bench& bench, int count)
{
    std::vector<std::wstring> items = MakeItems(count);
    std::vector<int> block, every10th, everyOther;
    for (int k = count / 2; k < count / 2 + count / 10; ++k)
        block.push_back(k);
    for (int k = 0; k < count; k += 10)
        every10th.push_back(k);
    for (int k = 0; k < count; k += 2)
        everyOther.push_back(k);

    struct CutCase {
        const char* name;
        const std::vector<int>* rows;
    } cuts[] = {{"one row", nullptr}, {"a block of 10%", &block}, {"every 10th row", &every10th},
                {"every other row", &everyOther}};
    for (const auto& cut : cuts) {
        std::vector<int> rows = cut.rows ? *cut.rows : std::vector<int>{count / 2};
        std::vector<double> cutTimes, pasteTimes;
        for (int run = 0; run < kRuns; ++run) {
            bench.Load(items);
            bench.Select(rows);
            cutTimes.push_back(bench.Run(ID_TBCUT));
            bench.Select({1});
            pasteTimes.push_back(bench.Run(ID_TBPASTE));
        }
        std::printf("%6d items  cut %-16s %8.1f ms   paste it back %8.1f ms   (%zu rows)\n", count, cut.name,
                    Median(cutTimes), Median(pasteTimes), rows.size());
    }

    bench.Load(items);
    double missing = bench.Run(ID_TBEXISTS);
    std::printf("%6d items  remove missing            %8.1f ms   %6.1f us per item (%d asked, %zu left)\n", count,
                missing, 1000.0 * missing / count, count, bench.Form().Items().size());

    std::vector<double> purges;
    for (int run = 0; run < kRuns; ++run) {
        bench.Load(items);
        purges.push_back(bench.Run(ID_TBPURGE));
    }
    std::printf("%6d items  remove duplicates         %8.1f ms   (%zu left)\n", count, Median(purges),
                bench.Form().Items().size());

    // All different, nothing to remove: the worst case for the comparisons of letter case.
    std::vector<std::wstring> distinct;
    for (int k = 0; k < count; ++k)
        distinct.push_back(L"C:\\Users\\someone\\Documents\\project\\file" + std::to_wstring(k) + L".txt");
    std::vector<double> purgesDistinct;
    for (int run = 0; run < kRuns; ++run) {
        bench.Load(distinct);
        purgesDistinct.push_back(bench.Run(ID_TBPURGE));
    }
    std::printf("%6d items  remove duplicates, none   %8.1f ms\n", count, Median(purgesDistinct));
}

// What every edit pays besides its own work, on a list of `count` items.
void MeasureParts(Bench& bench, int count)
{
    std::vector<std::wstring> items = MakeItems(count);
    bench.Load(items);
    auto time = [&](auto step) {
        std::vector<double> runs;
        for (int run = 0; run < kRuns; ++run) {
            auto start = Clock::now();
            step();
            runs.push_back(Milliseconds(Clock::now() - start));
        }
        return Median(runs);
    };
    double fill = time([&] { bench.Form().SetItems(items); });
    double icons = time([&] { bench.Form().RebuildIcons(); });
    double extent = time([&] {
        bench.Form().SetListFontSize(bench.Form().ListFontSize());  // a new font: measured anew
        bench.Form().UpdateHorizontalExtent();
    });
    double save = time([&] { bench.Form().SaveList(); });
    double paint = time([&] {
        InvalidateRect(bench.Form().ListBox(), nullptr, TRUE);
        UpdateWindow(bench.Form().ListBox());
    });
    std::vector<double> resets;
    for (int run = 0; run < kRuns; ++run) {
        bench.Form().SetItems(items);
        auto start = Clock::now();
        SendMessageW(bench.Form().ListBox(), WM_SETREDRAW, FALSE, 0);
        SendMessageW(bench.Form().ListBox(), LB_RESETCONTENT, 0, 0);
        SendMessageW(bench.Form().ListBox(), WM_SETREDRAW, TRUE, 0);
        resets.push_back(Milliseconds(Clock::now() - start));
    }
    double reset = Median(resets);
    bench.Load(items);
    std::printf("%6d items  parts: fill the list %.1f ms (emptying it %.1f ms of that), icons %.1f ms, extent %.1f ms, "
                "save %.1f ms, paint %.1f ms\n",
                count, fill, reset, icons, extent, save, paint);
}

// A long list put into the window as the start-up does, and the memory it holds then.
void MeasureLongList(Bench& bench, int count)
{
    std::vector<std::wstring> items;
    for (int k = 0; k < count; ++k) {
        wchar_t text[128];
        std::swprintf(text, 128, L"C:\\Users\\someone\\Documents\\\u8cc7\u6599\\project %02d\\sub folder %03d\\file_%06d.txt",
                      k % 97, k % 251, k);
        items.push_back(text);
    }
    bench.Load({});
    SIZE_T before = StartupReport::PrivateBytes();
    auto start = Clock::now();
    bench.Load(items);
    double load = Milliseconds(Clock::now() - start);
    items.clear();
    items.shrink_to_fit();
    SIZE_T after = StartupReport::PrivateBytes();
    std::printf("%6d items  into the window            %8.1f ms   private memory %.1f MiB (%.1f MiB more than empty)\n",
                count, load, after / 1048576.0, (after - before) / 1048576.0);
    bench.Load({});
}

void MeasureMergeAlone(int count)
{
    std::vector<std::wstring> items;
    for (int k = 0; k < count; ++k) {
        std::wstring text = L"C:\\Users\\someone\\Documents\\project\\file" + std::to_wstring(k % (count * 3 / 5)) + L".txt";
        if (k % 7 == 0)
            text[0] = L'c';
        items.push_back(text);
    }
    std::vector<double> runs;
    size_t left = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        std::vector<std::wstring> merged = RemoveDuplicates(items, Collation());
        runs.push_back(Milliseconds(Clock::now() - start));
        left = merged.size();
    }
    std::printf("%6d items  duplicates merged alone   %8.1f ms   (%zu left)\n", count, Median(runs), left);
    // The locale's comparison is the dearest step: what as many comparisons of neighbours cost.
    std::vector<std::wstring> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    auto start = Clock::now();
    int sum = 0;
    for (size_t k = 1; k < sorted.size(); ++k)
        sum += Collation().CompareIgnoreCase(sorted[k - 1], sorted[k]) < 0;
    std::printf("%6zu comparisons of neighbours in the locale's order alone %8.1f ms (%d less)\n", sorted.size() - 1,
                Milliseconds(Clock::now() - start), sum);
}

}  // namespace

// With an argument (commands, parts, merge or long) only that part runs.
int main(int argc, char** argv)
{
    std::string only = argc > 1 ? argv[1] : "";
    auto runs = [&](const char* part) { return only.empty() || only == part; };
    InstallWin32Services();
    if (!CreateDataFolder(L"Nesk")) {
        std::printf("no data folder\n");
        return 1;
    }
    Bench bench;
    if (runs("commands"))
        for (int count : {1000, 20000})
            Measure(bench, count);
    if (runs("parts"))
        MeasureParts(bench, 20000);
    if (runs("merge"))
        MeasureMergeAlone(100000);
    if (runs("long"))
        MeasureLongList(bench, 100000);
    return 0;
}
