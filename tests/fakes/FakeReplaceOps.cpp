/*
 * Carries out the disk steps of a replacement against the shared FakeFileSystem, and adds symbolic
 * links, files held open by others, and rewrites or moves that fail on request. Every path is
 * turned into a key with FakePathKey before it is looked up in links_, held_ or attributesSet, so
 * two spellings with the same key count as one file. FinalPath, SetAttributes, WriteNew, Move,
 * WriteInPlace and Delete each append a line to log before they act, which gives tests the order
 * of calls. Failures come back as error codes, except in FinalPath, which throws FileError.
 */
#include "fakes/FakeReplaceOps.h"

#include <cwctype>

namespace nesk::fakes {

namespace {

// Keeps the trailing backslash before keying, so "C:\Dir\a.txt" gives the key of "C:\Dir\". A path
// with no backslash has no parent and gives an empty string.
std::wstring ParentKey(const std::wstring& key)
{
    size_t slash = key.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : FakePathKey(key.substr(0, slash + 1));
}

std::wstring NameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// "*" and "?" as FindFirstFileW takes them; letter case ignored.
bool Matches(const wchar_t* pattern, const wchar_t* name)
{
    if (*pattern == 0) return *name == 0;
    if (*pattern == L'*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
    if (*name == 0) return false;
    if (*pattern != L'?' && std::towupper(*pattern) != std::towupper(*name)) return false;
    return Matches(pattern + 1, name + 1);
}

}  // namespace

void FakeReplaceOps::Link(const std::wstring& path, const std::wstring& target, bool dangling)
{
    links_[FakePathKey(path)] = LinkInfo{target, dangling};
}

std::wstring FakeReplaceOps::FinalPath(const std::wstring& path)
{
    log.push_back(L"FinalPath " + path);
    // A path that is not registered as a link is its own final path.
    auto it = links_.find(FakePathKey(path));
    if (it == links_.end()) return path;
    // A link that is not dangling resolves to its target even when the target is missing. A
    // dangling link whose target is missing fails with the link's own path.
    if (it->second.dangling && !fs_.Exists(it->second.target)) throw FileError{path, kErrorFileNotFound};
    return it->second.target;
}

AttributeResult FakeReplaceOps::Attributes(const std::wstring& path) { return fs_.GetAttributes(path); }

bool FakeReplaceOps::SetAttributes(const std::wstring& path, uint32_t attributes)
{
    log.push_back(L"SetAttributes " + path);
    // Only records the value against the key. The file system's own attributes stay as they were.
    attributesSet[FakePathKey(path)] = attributes;
    return true;
}

std::vector<std::wstring> FakeReplaceOps::Names(const std::wstring& folder, const std::wstring& pattern)
{
    std::vector<std::wstring> names;
    const std::wstring folderKey = FakePathKey(folder);
    for (const std::wstring& file : fs_.Files()) {
        // Only files directly in the folder count. Files in subfolders have a different parent
        // key.
        if (ParentKey(FakePathKey(file)) != folderKey) continue;
        std::wstring name = NameOf(file);
        if (Matches(pattern.c_str(), name.c_str())) names.push_back(name);
    }
    return names;
}

uint32_t FakeReplaceOps::WriteNew(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    log.push_back(L"WriteNew " + path);
    try {
        fs_.WriteAll(path, bytes);
    } catch (const FileError& e) {
        // A failed write reports the file system's error code, and 0 means it was written.
        return e.error;
    }
    return 0;
}

uint32_t FakeReplaceOps::Move(const std::wstring& from, const std::wstring& to)
{
    log.push_back(L"Move " + from + L" -> " + to);
    // The checks run in a fixed order: the forced error, then a held target, then a missing
    // source. A held target therefore reports a sharing violation even when the source is also
    // missing.
    if (moveError) return moveError;
    if (held_.count(FakePathKey(to))) return kErrorSharingViolation;
    if (!fs_.Exists(from)) return kErrorFileNotFound;
    try {
        // Copies first and removes the source only once the copy succeeded, so a failed write
        // leaves the source as it was.
        fs_.WriteAll(to, fs_.Content(from));
    } catch (const FileError& e) {
        return e.error;
    }
    fs_.Remove(from);
    return 0;
}

uint32_t FakeReplaceOps::WriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes, bool* changed)
{
    log.push_back(L"WriteInPlace " + path);
    *changed = false;
    // held_ is not consulted here, so a file held for writing still takes a rewrite, as the header
    // describes.
    if (!fs_.Exists(path)) return kErrorFileNotFound;
    AttributeResult a = fs_.GetAttributes(path);
    if (!a.ok) return a.error;
    if (!fs_.CanOpenExclusive(path)) return kErrorSharingViolation;
    *changed = true;
    std::vector<uint8_t> written = bytes;
    // With breakRewrite, 10 bytes become 5 written, and the step still reports disk full after
    // writing them.
    if (breakRewrite) written.resize(bytes.size() / 2);
    try {
        fs_.WriteAll(path, written);
    } catch (const FileError& e) {
        return e.error;
    }
    return breakRewrite ? kErrorDiskFull : 0;
}

bool FakeReplaceOps::Delete(const std::wstring& path)
{
    log.push_back(L"Delete " + path);
    return fs_.DeleteFile(path);
}

}  // namespace nesk::fakes
