#include "platform/SafeReplace.h"

namespace nesk {

namespace {

constexpr wchar_t kTemporaryExtension[] = L".tmp";

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualIgnoringAsciiCase(const std::wstring& a, size_t offset, const std::wstring& b)
{
    if (a.size() < offset + b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (UpperAscii(a[offset + i]) != UpperAscii(b[i])) return false;
    return true;
}

// Folder part with its trailing backslash, and the file name.
void SplitPath(const std::wstring& path, std::wstring* folder, std::wstring* name)
{
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        folder->clear();
        *name = path;
    } else {
        *folder = path.substr(0, slash + 1);
        *name = path.substr(slash + 1);
    }
}

// A killed window leaves its temporary file behind; the next save of the same target clears
// it. A file of a window that still runs may be its save in progress and is left alone.
void RemoveStaleTemporaries(IReplaceOps& ops, const std::wstring& target)
{
    std::wstring folder, name;
    SplitPath(target, &folder, &name);
    const uint32_t self = ops.ProcessId();
    for (const std::wstring& found : ops.Names(folder, name + L".*" + kTemporaryExtension)) {
        uint32_t owner = 0;
        if (!IsTemporaryNameFor(found, name, &owner)) continue;
        if (owner == self || !ops.ProcessRunning(owner)) ops.Delete(folder + found);
    }
}

}  // namespace

std::wstring TemporaryNameFor(const std::wstring& target, uint32_t processId)
{
    return target + L"." + std::to_wstring(processId) + kTemporaryExtension;
}

bool IsTemporaryNameFor(const std::wstring& name, const std::wstring& targetName, uint32_t* processId)
{
    const std::wstring extension = kTemporaryExtension;
    // name = targetName "." digits ".tmp"
    if (name.size() < targetName.size() + 1 + 1 + extension.size()) return false;
    if (!EqualIgnoringAsciiCase(name, 0, targetName) || name[targetName.size()] != L'.') return false;
    if (!EqualIgnoringAsciiCase(name, name.size() - extension.size(), extension)) return false;
    const size_t first = targetName.size() + 1;
    const size_t end = name.size() - extension.size();
    if (end - first > 10) return false;
    uint64_t id = 0;
    for (size_t i = first; i < end; ++i) {
        if (name[i] < L'0' || name[i] > L'9') return false;
        id = id * 10 + static_cast<uint64_t>(name[i] - L'0');
    }
    if (id > 0xFFFFFFFFu) return false;
    if (processId) *processId = static_cast<uint32_t>(id);
    return true;
}

void ReplaceFileContent(IReplaceOps& ops, const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    const std::wstring target = ops.FinalPath(path);
    const AttributeResult old = ops.Attributes(target);
    // Windows refuses to rename over a read-only file and Wine does not; refusing here keeps a
    // read-only list read-only everywhere, and the in-place way must not get round it either.
    if (old.ok && (old.attributes & kAttrReadOnly)) throw FileError{path, kErrorAccessDenied};
    if (old.ok && (old.attributes & kAttrDirectory)) throw FileError{path, kErrorAccessDenied};

    RemoveStaleTemporaries(ops, target);
    const std::wstring temporary = TemporaryNameFor(target, ops.ProcessId());
    if (uint32_t error = ops.WriteNew(temporary, bytes)) {
        ops.Delete(temporary);
        throw FileError{path, error};
    }
    // A hidden or system file stays so after the replacement.
    if (old.ok && (old.attributes & (kAttrHidden | kAttrSystem)))
        ops.SetAttributes(temporary, old.attributes & (kAttrHidden | kAttrSystem));

    const uint32_t moveError = ops.Move(temporary, target);
    if (moveError == 0) return;
    // Another program may hold the file open for writing while refusing to let it be replaced
    // (an editor, a sync client). Its content can still be rewritten, now that the whole copy
    // beside it is on disk: should the rewrite break off half way, that copy stays until the
    // next save of the file, which clears it.
    bool changed = false;
    const bool rewritten = old.ok && ops.WriteInPlace(target, bytes, &changed) == 0;
    if (rewritten || !changed) ops.Delete(temporary);
    if (!rewritten) throw FileError{path, moveError};
}

}  // namespace nesk
