/*
 * Keeps one Startup-folder shortcut per list that starts this program on that list. StartupFolder
 * and ProgramPath give the default folder and target. Find scans the folder's Nesk*.lnk files and
 * keeps those whose stored target has this program's file name and whose arguments name the list.
 * Create and Remove both begin with Find, so they act only on what Find matches. COM failures
 * while building a link become ComError through NewShellLink and Check, but ReadLink answers
 * nullopt, so Find passes over a file it cannot read.
 */
#include "shell/win32/StartupShortcut.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"
#include "shell/StartupShortcutNames.h"

namespace nesk {
namespace {

constexpr wchar_t kDescription[] = L"Nesk";

// The part after the last backslash or slash: "C:\Tools\Nesk.exe" gives "Nesk.exe"; a path with
// neither comes back whole.
std::wstring FileNameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Everything before the last separator, so "C:\Tools\Nesk.exe" gives "C:\Tools"; with no separator
// it is empty, and the shortcut then gets an empty working directory.
std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Ordinal and case-blind, with no locale rules: "NESK.EXE" matches "nesk.exe".
bool SameFileName(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

ComPtr<IShellLinkW> NewShellLink()
{
    ComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid());
    if (FAILED(result))
        throw ComError(result, "CoCreateInstance(CLSID_ShellLink)");
    return link;
}

void Check(HRESULT result, const char* what)
{
    if (FAILED(result))
        throw ComError(result, what);
}

// The target and arguments of a shortcut file; nothing when it cannot be read as one.
struct LinkContent {
    std::wstring target, arguments;
};

// The file is loaded read-only into a fresh shell link. A load, GetPath or GetArguments failure
// gives nullopt rather than a throw.
std::optional<LinkContent> ReadLink(const std::wstring& path)
{
    ComPtr<IShellLinkW> link = NewShellLink();
    ComPtr<IPersistFile> file = link.As<IPersistFile>();
    if (!file || FAILED(file->Load(path.c_str(), STGM_READ)))
        return std::nullopt;
    // Raw: the path as stored, not searched for (a moved program must not be looked up).
    std::vector<wchar_t> target(32768, L'\0');
    if (FAILED(link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH)))
        return std::nullopt;
    // Each buffer holds 32768 characters and starts zeroed; LinkContent copies each string up to
    // its first null.
    std::vector<wchar_t> arguments(32768, L'\0');
    if (FAILED(link->GetArguments(arguments.data(), static_cast<int>(arguments.size()))))
        return std::nullopt;
    return LinkContent{target.data(), arguments.data()};
}

}  // namespace

std::wstring StartupFolder()
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    std::wstring folder = path;
    // Strips every trailing backslash so the joins with "\\" below never double it: "...\Startup\"
    // becomes "...\Startup".
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

std::wstring ProgramPath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A length equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats: 260 characters, then 520, then 1040. A length of 0 is a failure
        // and gives an empty path.
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

StartupShortcut::StartupShortcut(std::wstring listFile, std::wstring folder, std::wstring program)
    : listFile_(std::move(listFile)), folder_(std::move(folder)), program_(std::move(program))
{
}

std::vector<std::wstring> StartupShortcut::Find() const
{
    std::vector<std::wstring> found;
    // With no Startup folder nothing is searched; otherwise the pattern would become "\Nesk*.lnk"
    // at the root of the current drive.
    if (folder_.empty())
        return found;
    WIN32_FIND_DATAW entry;
    UniqueFindHandle search = OwnFindHandle(FindFirstFileW((folder_ + L"\\Nesk*.lnk").c_str(), &entry));
    if (!search)
        return found;
    std::wstring programName = FileNameOf(program_);
    do {
        // A directory whose name fits the pattern is passed over.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        std::wstring path = folder_ + L"\\" + entry.cFileName;
        // The target's file name decides, not its folder. The arguments must name this list, as
        // StartupArgumentsNameList judges.
        std::optional<LinkContent> link = ReadLink(path);
        if (link && SameFileName(FileNameOf(link->target), programName) &&
            StartupArgumentsNameList(link->arguments, listFile_))
            found.push_back(path);
    } while (FindNextFileW(search.get(), &entry));
    return found;
}

std::wstring StartupShortcut::Create() const
{
    // An existing shortcut for this list is returned untouched, so a second Create writes no
    // second file.
    if (std::vector<std::wstring> existing = Find(); !existing.empty())
        return existing.front();
    if (folder_.empty())
        throw ComError(E_FAIL, "no Startup folder");
    std::wstring path;
    // Tries copy numbers 1, 2, 3 and stops at the first name no file holds, or at copy 100.
    for (int copy = 1;; ++copy) {
        path = folder_ + L"\\" + StartupShortcutFileName(listFile_, copy);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES || copy >= 100)
            break;
    }
    ComPtr<IShellLinkW> link = NewShellLink();
    // Any failing setter throws through Check before Save, so a half-filled link is never written.
    Check(link->SetPath(program_.c_str()), "IShellLinkW::SetPath");
    Check(link->SetArguments(StartupShortcutArguments(listFile_).c_str()), "IShellLinkW::SetArguments");
    Check(link->SetWorkingDirectory(FolderOf(program_).c_str()), "IShellLinkW::SetWorkingDirectory");
    Check(link->SetDescription(kDescription), "IShellLinkW::SetDescription");
    ComPtr<IPersistFile> file = link.As<IPersistFile>();
    if (!file)
        throw ComError(E_NOINTERFACE, "IPersistFile");
    // TRUE makes the saved path the link's current file. A failed save throws, so no path is
    // returned.
    Check(file->Save(path.c_str(), TRUE), "IPersistFile::Save");
    return path;
}

bool StartupShortcut::Remove() const
{
    bool removed = true;
    // DeleteFileW stands before the && so every shortcut is still tried after one fails. When Find
    // returns nothing, the answer is true.
    for (const std::wstring& path : Find())
        removed = DeleteFileW(path.c_str()) && removed;
    return removed;
}

}  // namespace nesk
