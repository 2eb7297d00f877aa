// Reaching the Linux side from a test program under Wine: Unix names of Windows paths, and a
// shell script run with its exit status reported back. Wine starts a Unix program from
// CreateProcess but hands back no process handle, so the script reports through a status file
// that it renames into place once written.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace nesk::unixside {

using ToUnixName = char*(__cdecl*)(const wchar_t*);

inline ToUnixName WineToUnix()
{
    return reinterpret_cast<ToUnixName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

// False when not under Wine: there is no Unix side to ask.
inline bool Reachable()
{
    return WineToUnix() != nullptr;
}

// The Unix name of a Windows path in UTF-8; nothing when there is none.
inline std::optional<std::string> UnixPath(const std::wstring& windowsPath)
{
    ToUnixName toUnix = WineToUnix();
    char* name = toUnix ? toUnix(windowsPath.c_str()) : nullptr;
    if (!name)
        return std::nullopt;
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

inline std::wstring WideFromUtf8(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// One argument of a command line as CommandLineToArgvW and the C runtime split it again.
inline std::wstring QuoteArgument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    for (auto it = argument.begin();; ++it) {
        size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == argument.end()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        out.append(*it == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        out.push_back(*it);
    }
    out.push_back(L'"');
    return out;
}

// Starts a Unix program that writes its report into `statusFile` (a Windows path) and waits up
// to `timeoutMs` for it, calling `idle` between looks. Nothing when the program could not be
// started or did not report in time.
inline std::optional<std::string> RunReporting(std::wstring commandLine, const std::wstring& statusFile,
                                               DWORD timeoutMs, const std::function<void()>& idle)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return std::nullopt;
    if (info.hThread)
        CloseHandle(info.hThread);
    if (info.hProcess)
        CloseHandle(info.hProcess);
    for (DWORD start = GetTickCount(); !testfiles::FileExists(statusFile);) {
        if (GetTickCount() - start > timeoutMs)
            return std::nullopt;
        idle();
    }
    std::optional<std::string> report = testfiles::ReadWholeFile(statusFile);
    DeleteFileW(statusFile.c_str());
    return report;
}

// The command line that runs `script` in /bin/sh with `arguments` as $1.. and writes its exit
// status into `statusFile`.
inline std::wstring ShellCommandLine(const std::wstring& script, const std::wstring& statusFile,
                                     const std::vector<std::wstring>& arguments)
{
    std::wstring commandLine =
        L"Z:\\bin\\sh -c " + QuoteArgument(L"(" + script + L"); echo $? > \"$0.part\"; mv \"$0.part\" \"$0\"") + L" " +
        QuoteArgument(WideFromUtf8(UnixPath(statusFile).value_or(std::string())));
    for (const auto& argument : arguments)
        commandLine += L" " + QuoteArgument(argument);
    return commandLine;
}

// The script's exit status, or nothing when it did not report.
inline std::optional<int> RunShell(const std::wstring& script, const std::vector<std::wstring>& arguments,
                                   const std::wstring& statusFile, DWORD timeoutMs,
                                   const std::function<void()>& idle = [] { Sleep(20); })
{
    std::optional<std::string> report = RunReporting(ShellCommandLine(script, statusFile, arguments), statusFile,
                                                     timeoutMs, idle);
    if (!report)
        return std::nullopt;
    return std::atoi(report->c_str());
}

}  // namespace nesk::unixside
