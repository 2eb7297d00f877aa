/*
 * Helpers that let a test drive a running Nesk.exe from a separate Windows process under Wine.
 * They convert between wide and UTF-8 text and between Windows and Unix paths, prepare its data
 * folder and per-call temporary folders, and read and write UTF-16 list files. NeskProcess starts
 * or adopts the process, finds its TMainForm window and closes or kills it. Window probes find the
 * list box, message boxes and popup menus by class and process. Unix programs such as xdotool and
 * the XDND drag source run through the unixside layer, and each reports back through a status
 * file. Every failure throws std::runtime_error through Fail.
 */
#include "e2e/Driver.h"
#include "support/TestFiles.h"
#include "support/UnixSide.h"

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <stdexcept>

namespace nesk::e2e {

namespace {

// The default argument is evaluated at the call site, so it captures the error of the call that
// just failed before Utf8 can change it. Callers pass 0 when no system call is to blame, which
// keeps a stale error code out of the message.
[[noreturn]] void Fail(const std::wstring& what, DWORD error = GetLastError())
{
    std::string message = Utf8(what);
    if (error) message += " (error " + std::to_string(error) + ")";
    throw std::runtime_error(message);
}

// Win32 uses both null and INVALID_HANDLE_VALUE as "no handle", so either one is skipped here.
struct HandleCloser {
    void operator()(HANDLE h) const
    {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// FindFirstFileW signals failure with INVALID_HANDLE_VALUE rather than null, so unique_ptr still
// calls this deleter for it; the check keeps FindClose from seeing that value.
struct FindCloser {
    void operator()(HANDLE h) const
    {
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
    }
};
using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

// Wine's own exports for crossing between Unix and Windows names; absent on Windows.
using ToDos = wchar_t*(__cdecl*)(const char*);

using AnyFunction = void (*)();

// GetProcAddress yields null when the export does not exist, as on plain Windows, so callers must
// test the result before calling it.
AnyFunction WineExport(const char* name)
{
    return reinterpret_cast<AnyFunction>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name));
}

// A cross-process message that cannot hang the test when the other side does.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG together with the 5 s limit turns a hung or dead target into a thrown
    // failure instead of a blocked test.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
        Fail(L"no answer to message " + std::to_wstring(message));
    return static_cast<LRESULT>(result);
}

std::wstring ClassName(HWND window)
{
    // 256 characters is the longest class name a window class can have.
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

DWORD ProcessOf(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

struct TopLevelSearch {
    DWORD processId;
    const wchar_t* className;
    bool visibleOnly;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first match, so the window found is the first one in
// enumeration order that fits. Its result is stored in the search record because the callback's
// own return value only controls the enumeration.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    if (ProcessOf(window) != search->processId || ClassName(window) != search->className) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(DWORD processId, const wchar_t* className, bool visibleOnly = false)
{
    TopLevelSearch search{processId, className, visibleOnly, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CreateFolder(const std::wstring& path)
{
    // An existing folder counts as success, so callers can ask for the same folder more than once.
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        Fail(L"cannot create folder " + path);
}

// The drag source is a Unix program; scripts/test names it, and a developer running ctest
// by hand gets the one the native preset built beside this build.
std::string XdndDropProgram()
{
    // NESK_EXE_DIR is a Unix path; for "/w/build/wine" the fallback is
    // "/w/build/native/xdnd_drop", a sibling folder of the build folder. A set but empty variable
    // also falls back.
    if (const char* configured = std::getenv("NESK_XDND_DROP"); configured && *configured) return configured;
    std::string dir = NESK_EXE_DIR;
    return dir.substr(0, dir.find_last_of('/')) + "/native/xdnd_drop";
}

}  // namespace

std::string Utf8(std::wstring_view text)
{
    // Both conversions first measure the output length, then convert into a buffer of exactly that
    // size. If the measuring call fails it returns 0, which gives an empty result.
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string UnixPath(const std::wstring& windowsPath)
{
    // This check comes first so that a run outside Wine gets its own clear message, without a
    // misleading system error code.
    if (!unixside::Reachable()) Fail(L"not running under Wine: no Unix name for " + windowsPath, 0);
    std::optional<std::string> name = unixside::UnixPath(windowsPath);
    if (!name) Fail(L"no Unix name for " + windowsPath);
    return *name;
}

std::wstring WindowsPath(const std::string& unixPath)
{
    // The name Wine returns is allocated on the process heap, so it is copied into a std::wstring
    // and then freed with HeapFree.
    if (auto toDos = reinterpret_cast<ToDos>(WineExport("wine_get_dos_file_name"))) {
        if (wchar_t* name = toDos(unixPath.c_str())) {
            std::wstring result = name;
            HeapFree(GetProcessHeap(), 0, name);
            return result;
        }
    }
    // Without the Wine export, the code treats drive Z: as the Unix root, so "/tmp/x" becomes
    // "Z:\tmp\x".
    std::wstring result = L"Z:" + Wide(unixPath);
    for (auto& c : result)
        if (c == L'/') c = L'\\';
    return result;
}

std::wstring QuoteArgument(const std::wstring& argument)
{
    return unixside::QuoteArgument(argument);
}

std::wstring BuildDir()
{
    // The static makes sure the path is converted only once per process.
    static const std::wstring dir = WindowsPath(NESK_EXE_DIR);
    return dir;
}

std::wstring NeskExe() { return BuildDir() + L"\\Nesk.exe"; }

std::wstring DataFolder()
{
    wchar_t appData[MAX_PATH] = {};
    // SHGetFolderPathW writes at most MAX_PATH characters. The result always ends in a backslash,
    // so callers simply append file names.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData))) Fail(L"no application data folder", 0);
    return std::wstring(appData) + L"\\Lark Project\\Nesk\\";
}

void ResetDataFolder()
{
    std::wstring folder = DataFolder();
    // CreateDirectoryW makes only the last level of a path, so the parent folder is created first.
    // The parent is the data folder with its final "Nesk\" removed, five characters.
    CreateFolder(folder.substr(0, folder.size() - std::wstring(L"Nesk\\").size()));
    CreateFolder(folder);
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &data));
    if (find.get() == INVALID_HANDLE_VALUE) return;
    do {
        // Subfolders, including "." and "..", are left alone; only files are deleted.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring path = folder + data.cFileName;
        // Attributes are reset first so that read-only files can be deleted too.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(path.c_str())) Fail(L"cannot delete " + path);
    } while (FindNextFileW(find.get(), &data));
}

std::wstring TempFolder()
{
    static unsigned counter = 0;
    std::wstring base = testfiles::SystemTempFolder() + L"nesk_e2e\\";
    // Folders of earlier runs go when a run first asks for one.
    if (counter == 0) testfiles::RemoveTree(base);
    CreateFolder(base);
    // The process id plus a counter keeps names apart across processes and calls, for example
    // "1234_1\" and then "1234_2\".
    std::wstring folder = base + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter) + L"\\";
    CreateFolder(folder);
    return folder;
}

bool FileExists(const std::wstring& path)
{
    return testfiles::FileExists(path);
}

std::string ReadBytes(const std::wstring& path)
{
    std::optional<std::string> bytes = testfiles::ReadWholeFile(path);
    if (!bytes) Fail(L"cannot open " + path);
    return *bytes;
}

void WriteBytes(const std::wstring& path, std::string_view bytes)
{
    if (!testfiles::WriteWholeFile(path, bytes)) Fail(L"cannot write " + path);
}

void WriteLines(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    // An empty list still writes the two-byte byte-order mark.
    std::wstring text = L"\xFEFF";
    for (const auto& line : lines) text += line + L"\r\n";
    std::string bytes;
    for (wchar_t c : text) {
        // Each UTF-16 unit goes out low byte first, so L'A' (0x0041) becomes 0x41 0x00.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    WriteBytes(path, bytes);
}

std::vector<std::wstring> ReadLines(const std::wstring& path)
{
    std::string bytes = ReadBytes(path);
    // An odd byte count cannot be split into 16-bit units, so the file is rejected instead of
    // having its last byte dropped.
    if (bytes.size() % 2) Fail(L"odd number of bytes in UTF-16 file " + path, 0);
    std::wstring text;
    for (size_t i = 0; i < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    if (!text.empty() && text[0] == L'\xFEFF') text.erase(0, 1);
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one line end; a lone CR or LF counts as one each. So "a\r\nb" gives
        // {"a","b"}, while "a\r\r" gives {"a",""}, because the second CR ends an empty line.
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool WaitFor(const std::function<bool()>& cond, DWORD timeoutMs)
{
    // The unsigned subtraction below stays correct even when GetTickCount wraps around.
    DWORD start = GetTickCount();
    for (;;) {
        if (cond()) return true;
        // The condition gets one last check after the time-out, so a state reached during the
        // final sleep still counts as success.
        if (GetTickCount() - start >= timeoutMs) return cond();
        // A window of the test's own process must keep answering while the test waits.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

NeskProcess::NeskProcess(const std::wstring& arguments, const std::wstring& exe)
{
    std::wstring commandLine = QuoteArgument(exe);
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into its command-line buffer, which is why it is given the string's
    // writable data. The program name is quoted so that a path with spaces stays a single
    // argument.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        Fail(L"cannot start " + commandLine);
    // Only the process handle is kept; the thread handle is closed at once so it does not leak.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    // The result is not checked, so a process that never goes idle only costs up to 10 s here.
    // MainWindow does the real readiness check.
    WaitForInputIdle(process_, 10000);
}

std::unique_ptr<NeskProcess> NeskProcess::StartWithLocale(const std::string& locale, const std::wstring& argument,
                                                          DWORD timeoutMs)
{
    // The window is later found by class alone, not by process, so an existing Nesk window would
    // be adopted by mistake.
    if (FindWindowW(L"TMainForm", nullptr)) Fail(L"another Nesk window is open", 0);
    // Wine starts a Unix program without handing back a process handle; the Windows program
    // it starts in turn is found by its window. NESK_WINE is the loader scripts/wine-env chose.
    std::wstring statusFile = TempFolder() + L"locale.status";
    // The trailing & runs Wine in the background, so the status reports only whether the launch
    // worked. $1 is the locale, $2 the Unix path of Nesk.exe and $3 the one argument. The callback
    // pumps this thread's messages for about 20 ms between polls.
    std::optional<int> status = unixside::RunShell(
        L"LANG=\"$1\" LC_ALL=\"$1\" \"${NESK_WINE:-wine}\" \"$2\" \"$3\" </dev/null >/dev/null 2>&1 &",
        {Wide(locale), Wide(UnixPath(NeskExe())), argument}, statusFile, timeoutMs,
        [] { WaitFor([] { return false; }, 20); });
    if (!status || *status != 0) Fail(L"the Unix side did not start Nesk.exe", 0);
    HWND window = nullptr;
    if (!WaitFor([&] { return (window = FindWindowW(L"TMainForm", nullptr)) != nullptr; }, timeoutMs))
        Fail(L"no TMainForm window after " + std::to_wstring(timeoutMs) + L" ms", 0);
    std::unique_ptr<NeskProcess> nesk(new NeskProcess(Adopted{}));
    nesk->id_ = ProcessOf(window);
    // SYNCHRONIZE allows the waits, PROCESS_QUERY_LIMITED_INFORMATION allows ExitCode, and
    // PROCESS_TERMINATE allows Kill.
    nesk->process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, nesk->id_);
    if (!nesk->process_) Fail(L"cannot open the process of the Nesk window");
    return nesk;
}

NeskProcess::~NeskProcess()
{
    if (Running()) Kill();
    CloseHandle(process_);
}

// A zero-time wait returns WAIT_TIMEOUT only while the process object is not yet signaled, meaning
// it has not ended.
bool NeskProcess::Running() const { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool NeskProcess::WaitForExit(DWORD timeoutMs) const { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

DWORD NeskProcess::ExitCode() const
{
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void NeskProcess::Kill()
{
    // TerminateProcess does not wait for the process to end, so the wait that follows lets it
    // finish, up to 5 s, before the caller goes on.
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
}

HWND NeskProcess::MainWindow(DWORD timeoutMs) const
{
    DWORD start = GetTickCount();
    HWND window = nullptr;
    // The wait also ends early if the process exits, so a crash at start-up is reported at once
    // instead of after the full time-out.
    WaitFor([&] { return (window = FindTopLevel(id_, L"TMainForm")) != nullptr || !Running(); }, timeoutMs);
    if (window) {
        // The window exists from the start of its creation, long before the list is loaded
        // and the window shown; it answers a message only once its thread waits for input.
        DWORD elapsed = GetTickCount() - start;
        DWORD_PTR ignored = 0;
        // The probe gets whatever time is left; if the window was found after 3000 of 10000 ms, it
        // gets 7000 ms. The limit never drops below 1 ms.
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, elapsed < timeoutMs ? timeoutMs - elapsed : 1,
                                 &ignored))
            Fail(L"the TMainForm window does not answer messages");
        return window;
    }
    if (!Running()) Fail(L"the process ended with exit code " + std::to_wstring(ExitCode()) + L" without a main window", 0);
    Fail(L"no TMainForm window after " + std::to_wstring(timeoutMs) + L" ms", 0);
}

bool NeskProcess::Close(DWORD timeoutMs)
{
    if (!Running()) return true;
    // MainWindow throws if the process has no answering main window, so Close never posts to a
    // null window.
    if (!PostMessageW(MainWindow(timeoutMs), WM_CLOSE, 0, 0)) Fail(L"cannot post WM_CLOSE");
    return WaitForExit(timeoutMs);
}

std::wstring Title(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

HWND ListBox(HWND mainWindow)
{
    // Control ID 100 is how the list box is found.
    HWND list = GetDlgItem(mainWindow, 100);
    if (!list) Fail(L"the main window has no control 100");
    return list;
}

std::vector<std::wstring> ListItems(HWND mainWindow)
{
    HWND list = ListBox(mainWindow);
    LRESULT count = SendTo(list, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR) Fail(L"LB_GETCOUNT failed", 0);
    std::vector<std::wstring> items;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendTo(list, LB_GETTEXTLEN, i, 0);
        if (length == LB_ERR) Fail(L"LB_GETTEXTLEN failed for row " + std::to_wstring(i), 0);
        // LB_GETTEXTLEN leaves out the terminating null, so one extra character is allocated. The
        // string is then cut to the length LB_GETTEXT reports.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        LRESULT copied = SendTo(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        if (copied == LB_ERR) Fail(L"LB_GETTEXT failed for row " + std::to_wstring(i), 0);
        text.resize(static_cast<size_t>(copied));
        items.push_back(std::move(text));
    }
    return items;
}

POINT ListRowPoint(HWND mainWindow, int row)
{
    HWND list = ListBox(mainWindow);
    LRESULT count = SendTo(list, LB_GETCOUNT, 0, 0);
    RECT rect = {};
    // With an empty list there is no row to measure, so a 40-pixel-wide row of the item height at
    // the top is assumed, and its centre is returned.
    if (count <= 0) {
        LRESULT height = SendTo(list, LB_GETITEMHEIGHT, 0, 0);
        rect = {0, 0, 40, static_cast<LONG>(height)};
    } else {
        int measured = row < count ? row : static_cast<int>(count) - 1;
        if (SendTo(list, LB_GETITEMRECT, measured, reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
            Fail(L"LB_GETITEMRECT failed for row " + std::to_wstring(row), 0);
        // For a row past the end, the last row is measured and shifted down by whole row heights.
        // With 3 rows and row 3, row 2 is moved down by one height, just below the list's end.
        if (row >= count) OffsetRect(&rect, 0, (rect.bottom - rect.top) * (row - measured));
    }
    POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
}

POINT ScreenCenter(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::optional<MessageBoxInfo> FindMessageBox(DWORD processId)
{
    // A dialog is created hidden and shown once its texts are in place.
    HWND box = FindTopLevel(processId, L"#32770", true);
    if (!box) return std::nullopt;
    MessageBoxInfo info;
    info.window = box;
    info.caption = Title(box);
    // MessageBox keeps its text in the static control 0xFFFF on Windows and on Wine.
    if (HWND text = GetDlgItem(box, 0xFFFF)) info.text = Title(text);
    return info;
}

MessageBoxInfo WaitForMessageBox(DWORD processId, DWORD timeoutMs)
{
    std::optional<MessageBoxInfo> box;
    if (!WaitFor([&] { return (box = FindMessageBox(processId)).has_value(); }, timeoutMs))
        Fail(L"no message box after " + std::to_wstring(timeoutMs) + L" ms", 0);
    return *box;
}

void PressButton(HWND dialog, int id, DWORD timeoutMs)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button) Fail(L"the dialog has no button " + std::to_wstring(id));
    // Posting returns at once rather than waiting inside the dialog's modal loop. The wait that
    // follows confirms the click took effect.
    if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button)))
        Fail(L"cannot post to the dialog");
    if (!WaitFor([&] { return !IsWindow(dialog); }, timeoutMs)) Fail(L"the dialog is still open", 0);
}

namespace {

// Wine runs a Unix program from CreateProcess but hands back no process handle, so the program
// reports through a status file that it renames into place; this waits for that report.
std::string RunUnixProgram(std::wstring commandLine, const std::wstring& statusFile, DWORD timeoutMs,
                           const std::wstring& what)
{
    // A window of the test's own process must keep answering while the test waits.
    std::optional<std::string> report =
        unixside::RunReporting(std::move(commandLine), statusFile, timeoutMs, [] { WaitFor([] { return false; }, 20); });
    // The hint about DISPLAY is there because every Unix program run this way needs the X display.
    if (!report) Fail(what + L" did not start or did not report; is DISPLAY set?", 0);
    return *report;
}

}  // namespace

void Xdotool(const std::vector<std::wstring>& arguments, DWORD timeoutMs)
{
    std::wstring statusFile = TempFolder() + L"xdotool.status";
    std::wstring commandLine = unixside::ShellCommandLine(L"xdotool \"$@\"", statusFile, arguments);
    std::string report = RunUnixProgram(commandLine, statusFile, timeoutMs, L"xdotool");
    // The report is read as a decimal number, and any non-zero exit status of xdotool is a
    // failure.
    if (std::strtol(report.c_str(), nullptr, 10) != 0) Fail(L"xdotool failed with status " + Wide(report), 0);
}

HWND FindPopupMenu(DWORD processId)
{
    // "#32768" is the system class of popup menus. As with message boxes, only visible ones are
    // returned.
    return FindTopLevel(processId, L"#32768", true);
}

DropResult Drop(POINT screenPoint, const std::vector<std::wstring>& items, const DropOptions& options)
{
    std::wstring statusFile = TempFolder() + L"drop.status";
    std::string program = XdndDropProgram();
    // The drag source's Unix path is turned into a Windows name so it can go on a Windows command
    // line.
    std::wstring commandLine = QuoteArgument(WindowsPath(program));
    auto add = [&](const std::wstring& argument) { commandLine += L" " + QuoteArgument(argument); };
    add(L"--x");
    add(std::to_wstring(screenPoint.x));
    add(L"--y");
    add(std::to_wstring(screenPoint.y));
    add(L"--action");
    add(options.action);
    add(L"--timeout");
    add(std::to_wstring(options.timeoutMs));
    for (const auto& type : options.types) {
        add(L"--type");
        add(type);
    }
    if (!options.title.empty()) {
        add(L"--title");
        add(options.title);
    }
    add(L"--status-file");
    // The drag source is a Unix program, so it gets the status file under its Unix name.
    add(Wide(UnixPath(statusFile)));
    add(L"--");
    // Items containing "://" are passed on as URIs unchanged; all others are taken as Windows
    // paths and replaced by their Unix names.
    for (const auto& item : items) add(item.find(L"://") != std::wstring::npos ? item : Wide(UnixPath(item)));

    // The limit allows two answers from the target plus 5 s to start, so the default 5000 ms gives
    // 15000 ms in all.
    std::string report = RunUnixProgram(commandLine, statusFile, options.timeoutMs * 2 + 5000,
                                        L"the drag source " + Wide(program) +
                                            L" (build the native preset, or set NESK_XDND_DROP)");
    DropResult result;
    char* rest = nullptr;
    // A report of "0 dropped\n" gives status 0 and message "dropped". If no space follows the
    // number, the whole report becomes the message. Trailing CR and LF characters are then
    // removed.
    result.status = static_cast<int>(std::strtol(report.c_str(), &rest, 10));
    if (rest == report.c_str()) Fail(L"unreadable report of the drag source: " + Wide(report), 0);
    result.message = rest && *rest == ' ' ? std::string(rest + 1) : report;
    while (!result.message.empty() && (result.message.back() == '\n' || result.message.back() == '\r'))
        result.message.pop_back();
    return result;
}

}  // namespace nesk::e2e
