/*
 * Gives the program its Win32 file access: whole-file reads, whole-file writes, attribute, find
 * and open probes, deletes and folder creation. Most calls, and every call through Open, pass
 * their path through ExtendedPath, which switches long paths to the "\\?\" form, and most set
 * QuietCriticalErrors so a missing medium fails the call instead of showing a dialog. Writes go
 * through ReplaceFileContent, with Win32ReplaceOps supplying the real disk steps: resolving links,
 * writing a new file or writing in place, moving and deleting. Failures either throw FileError
 * through Fail or come back as Win32 error codes where 0 means success.
 */
#include "platform/win32/WinApi.h"

#include "platform/win32/Win32FileSystem.h"

#include "platform/SafeReplace.h"
#include "platform/win32/Handles.h"

#include <algorithm>
#include <memory>

namespace nesk {

namespace {

// CreateDirectoryW refuses plain paths from MAX_PATH - 12 characters on; from there on every
// call gets the extended form.
constexpr size_t kPlainPathLimit = MAX_PATH - 12;

// ASCII letters only, as used to spot a drive letter.
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    // rfind starting at 0 can only match at the very start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

// A failed open yields an empty handle and leaves the error in GetLastError for the caller.
UniqueHandle Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    return OwnFileHandle(::CreateFileW(ExtendedPath(path).c_str(), access, share, nullptr, disposition, flags, nullptr));
}

[[noreturn]] void Fail(const std::wstring& path, DWORD error) { throw FileError{path, error}; }

// 0 when every byte is written and flushed, else the error.
DWORD WriteAllTo(HANDLE h, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // Each chunk is at most 16 MiB so the count fits a DWORD even for vectors over 4 GiB; 40
        // MiB goes out as 16, 16 and 8 MiB.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr))
            return ::GetLastError();
        // A success that writes nothing would loop forever, so it is reported as a write fault.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    // The data must be on disk before the rename makes it the file, or a crash could leave
    // an empty file where the old one was.
    if (!::FlushFileBuffers(h))
        return ::GetLastError();
    return 0;
}

// "\\?\C:\x" gives "C:\x", "\\?\UNC\server\share" gives "\\server\share".
std::wstring PlainPath(const std::wstring& path)
{
    // substr(7) keeps the backslash that ends "\\?\UNC" and one more is prepended, so
    // "\\?\UNC\server\share" becomes "\" + "\server\share".
    if (StartsWith(path, L"\\\\?\\UNC\\"))
        return L"\\" + path.substr(7);
    // Only the drive form is stripped; "\\?\Volume{...}" fails the letter-and-colon test and stays
    // as it is.
    if (StartsWith(path, L"\\\\?\\") && path.size() >= 6 && IsLetter(path[4]) && path[5] == L':')
        return path.substr(4);
    return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    // Ordinal and case-insensitive, independent of the user locale.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The disk steps of a safe replacement, on the real calls.
class Win32ReplaceOps : public IReplaceOps {
public:
    uint32_t ProcessId() override { return ::GetCurrentProcessId(); }

    bool ProcessRunning(uint32_t id) override
    {
        UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
        if (!process)
            // A process we may not open still runs; one that is gone cannot be opened at all.
            return ::GetLastError() == ERROR_ACCESS_DENIED;
        // A zero timeout returns at once: WAIT_TIMEOUT means not yet signalled, so still running.
        return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
    }

    std::wstring FinalPath(const std::wstring& path) override
    {
        // Opening without FILE_FLAG_OPEN_REPARSE_POINT follows every link on the way, so the
        // handle names the file that really holds the content.
        UniqueHandle h = Open(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS);
        if (!h) {
            // Saved first, because GetFileAttributesW overwrites the last error.
            DWORD error = ::GetLastError();
            DWORD attributes = ::GetFileAttributesW(ExtendedPath(path).c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                Fail(path, error);  // a link to nowhere: writing would replace the link itself
            // Any other failure, such as a missing file, keeps the caller's path, and the later
            // write reports the problem.
            return path;
        }
        std::wstring final(512, L'\0');
        for (;;) {
            DWORD n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n == 0)
                return path;
            // When the name fits, the call returns its length without the terminator; otherwise it
            // returns the size needed, so the buffer grows to that and the loop asks again.
            if (n < final.size()) {
                final.resize(n);
                break;
            }
            final.resize(n + 1);
        }
        // The prefix is dropped so the result can be compared with the plain form that
        // FullPathName gives.
        std::wstring plain = PlainPath(final);
        // Keep the caller's spelling when it is the same file by the same name (letter case,
        // short names): only a link leads somewhere else.
        return SamePath(plain, FullPathName(path)) ? path : plain;
    }

    AttributeResult Attributes(const std::wstring& path) override
    {
        AttributeResult r;
        DWORD attributes = ::GetFileAttributesW(ExtendedPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // ok stays false; the error is passed on for the caller to judge.
            r.error = ::GetLastError();
        } else {
            r.ok = true;
            r.attributes = attributes;
        }
        return r;
    }

    bool SetAttributes(const std::wstring& path, uint32_t attributes) override
    {
        return ::SetFileAttributesW(ExtendedPath(path).c_str(), attributes) != 0;
    }

    std::vector<std::wstring> Names(const std::wstring& folder, const std::wstring& pattern) override
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data{};
        // The folder is joined to the pattern as given, so it must end in its own separator; a
        // failed search gives the same empty list as no match.
        UniqueFindHandle find = OwnFindHandle(::FindFirstFileW(ExtendedPath(folder + pattern).c_str(), &data));
        if (!find)
            return names;
        do {
            // Only files are listed; folders are skipped.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.emplace_back(data.cFileName);
        } while (::FindNextFileW(find.get(), &data));
        return names;
    }

    uint32_t WriteNew(const std::wstring& path, const std::vector<uint8_t>& bytes) override
    {
        // CREATE_ALWAYS truncates an existing file, and share 0 keeps others out while it is
        // written.
        UniqueHandle h = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
        if (!h)
            return ::GetLastError();
        return WriteAllTo(h.get(), bytes);
    }

    uint32_t Move(const std::wstring& from, const std::wstring& to) override
    {
        // WRITE_THROUGH makes the call return only once the move is on disk.
        if (::MoveFileExW(ExtendedPath(from).c_str(), ExtendedPath(to).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        return ::GetLastError();
    }

    uint32_t WriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes, bool* changed) override
    {
        *changed = false;
        // OPEN_EXISTING does not truncate; once the file is open, *changed is true because even a
        // failed write may have altered it.
        UniqueHandle h = Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0);
        if (!h)
            return ::GetLastError();
        *changed = true;
        if (DWORD error = WriteAllTo(h.get(), bytes))
            return error;
        // Cuts off the old tail when the new content is shorter.
        if (!::SetEndOfFile(h.get()))
            return ::GetLastError();
        return ::FlushFileBuffers(h.get()) ? 0 : ::GetLastError();
    }

    bool Delete(const std::wstring& path) override { return ::DeleteFileW(ExtendedPath(path).c_str()) != 0; }
};

}  // namespace

std::wstring FullPathName(const std::wstring& path)
{
    // GetFullPathNameW returns the length without the terminator when it fits, else the size it
    // needs; on failure the input comes back unchanged.
    std::wstring buffer(path.size() + 64, L'\0');
    for (;;) {
        DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (n == 0)
            return path;
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(n + 1);
    }
}

std::wstring SystemDirectory()
{
    // Asking with no buffer gives the size including the terminator; a success gives a smaller
    // length, so anything else yields an empty string.
    UINT size = ::GetSystemDirectoryW(nullptr, 0);
    std::wstring folder(size, L'\0');
    UINT n = size ? ::GetSystemDirectoryW(folder.data(), size) : 0;
    folder.resize(n < size ? n : 0);
    return folder;
}

std::wstring ExtendedPath(const std::wstring& path)
{
    // Short paths and paths already in "\\?\" or "\\.\" form pass unchanged; the limit is 260 - 12
    // = 248 characters.
    if (path.size() < kPlainPathLimit || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\"))
        return path;
    std::wstring full = FullPathName(path);
    // "C:\a\b" becomes "\\?\C:\a\b" and "\\server\share\x" becomes "\\?\UNC\server\share\x"; any
    // other full path goes back without the prefix.
    if (full.size() >= 3 && IsLetter(full[0]) && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return full;
}

// Process-wide, unlike the per-thread QuietCriticalErrors, and returns the previous mode.
unsigned Win32FileSystem::SetErrorMode(unsigned mode) { return ::SetErrorMode(mode); }

bool Win32FileSystem::QueryVolumeSize(const std::wstring& root)
{
    QuietCriticalErrors quiet;
    ULARGE_INTEGER total{};
    // Only success counts; the size is discarded, so this is a probe of whether the volume
    // answers.
    return ::GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr) != 0;
}

AttributeResult Win32FileSystem::GetAttributes(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    return Win32ReplaceOps().Attributes(path);
}

uint32_t Win32FileSystem::TryOpenForRead(const std::wstring& path, bool backupSemantics)
{
    QuietCriticalErrors quiet;
    UniqueHandle h = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                          backupSemantics ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    // The handle closes on return: the result only says whether the open works, as 0 or the error.
    return h ? 0 : ::GetLastError();
}

FindResult Win32FileSystem::FindFirst(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    FindResult r;
    WIN32_FIND_DATAW data{};
    // The temporary handle closes at the end of this statement; only the first match is read.
    if (!OwnFindHandle(::FindFirstFileW(ExtendedPath(path).c_str(), &data)))
        return r;
    r.found = true;
    r.name = data.cFileName;
    r.attributes = data.dwFileAttributes;
    return r;
}

std::wstring Win32FileSystem::FullPath(const std::wstring& path) { return FullPathName(path); }

std::vector<uint8_t> Win32FileSystem::ReadAll(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    // Sharing delete lets another window replace the file by rename while this one reads.
    UniqueHandle h = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN);
    if (!h)
        Fail(path, ::GetLastError());
    LARGE_INTEGER size{};
    std::vector<uint8_t> bytes;
    // The size is only a hint for reserve; the loop reads until the end, so a file that grows or
    // shrinks meanwhile is still read whole.
    if (::GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<size_t>(size.QuadPart));
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(h.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr))
            Fail(path, ::GetLastError());
        // A successful read of zero bytes is the end of the file.
        if (read == 0)
            break;
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + read);
    }
    return bytes;
}

void Win32FileSystem::WriteAll(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    QuietCriticalErrors quiet;
    Win32ReplaceOps ops;
    // The order of the replacement steps is decided in ReplaceFileContent; the ops only carry them
    // out on disk.
    ReplaceFileContent(ops, path, bytes);
}

bool Win32FileSystem::CanOpenExclusive(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    // Share 0 makes the open fail while any other handle is open on the file.
    UniqueHandle h = Open(path, GENERIC_READ, 0, OPEN_EXISTING, 0);
    if (h)
        return true;
    DWORD error = ::GetLastError();
    // A missing file counts as free, since nothing can hold it.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool Win32FileSystem::DeleteFile(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    return ::DeleteFileW(ExtendedPath(path).c_str()) != 0;
}

bool Win32FileSystem::CreateFolder(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    return ::CreateDirectoryW(ExtendedPath(path).c_str(), nullptr) != 0;
}

void Win32FileSystem::SetCurrentDirectory(const std::wstring& path)
{
    QuietCriticalErrors quiet;
    ::SetCurrentDirectoryW(path.c_str());
}

std::wstring Win32FileSystem::ExecutablePath()
{
    // GetModuleFileNameW says nothing about the length it needs: a full buffer means the
    // name may have been cut, so it is asked again with twice the room.
    std::wstring buffer(512, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // Failure gives an empty string.
        if (n == 0)
            return std::wstring();
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        // The room doubles each round: 512, 1024, 2048 characters.
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace nesk
