// For the start-up benchmark: when NESK_STARTUP_REPORT names a file, the program appends one
// line to it as soon as its window has shown and painted and nothing waits in its queue, and
// ends there without saving anything:
//   shown <ms since the process was created> private <committed private bytes> usage <bytes>
// ("usage" is what GetProcessMemoryInfo calls PrivateUsage).
// With NESK_STARTUP_SETTLED=1 it waits further, for the work put off until after the window
// showed, and the line starts with "settled". Without the variable nothing changes.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

namespace nesk {

class StartupReport {
public:
    StartupReport()
    {
        const char* file = std::getenv("NESK_STARTUP_REPORT");
        file_ = file && *file ? file : nullptr;
        const char* settled = std::getenv("NESK_STARTUP_SETTLED");
        waitSettled_ = settled && *settled == '1';
    }

    bool Active() const { return file_ != nullptr; }

    // Called with an empty queue; `settled` tells whether the put-off work is done too.
    void Idle(HWND window, bool settled = true)
    {
        if (!file_ || !IsWindowVisible(window) || (waitSettled_ && !settled))
            return;
        FILETIME created{}, exited{}, kernel{}, user{}, now{};
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        GetSystemTimeAsFileTime(&now);
        double ms = (Ticks(now) - Ticks(created)) / 10000.0;
        if (FILE* out = std::fopen(file_, "a")) {
            PROCESS_MEMORY_COUNTERS_EX counters{};
            counters.cb = sizeof counters;
            GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof counters);
            std::fprintf(out, "%s %.1f private %lu usage %lu\n", waitSettled_ ? "settled" : "shown", ms,
                         static_cast<unsigned long>(PrivateBytes()),
                         static_cast<unsigned long>(counters.PrivateUsage));
            std::fclose(out);
        }
        ExitProcess(0);
    }

    // Committed private memory, as Windows counts a process's private bytes: the sum of the
    // committed private regions of the address space (heaps, stacks, our own allocations).
    static SIZE_T PrivateBytes()
    {
        SIZE_T total = 0;
        MEMORY_BASIC_INFORMATION region{};
        for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
             at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
            if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
                total += region.RegionSize;
            if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at)
                break;
        }
        return total;
    }

private:
    static unsigned long long Ticks(FILETIME time)
    {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    }

    const char* file_ = nullptr;
    bool waitSettled_ = false;
};

}  // namespace nesk
