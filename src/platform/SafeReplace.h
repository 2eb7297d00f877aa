// Replacing a file's content so that a crash, a kill or a full disk never leaves it torn: the
// new bytes go to a temporary file of our own beside the target, are flushed, and then take the
// target's place in one rename. The steps that touch the disk are behind IReplaceOps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace nesk {

class IReplaceOps {
public:
    virtual ~IReplaceOps() = default;

    virtual uint32_t ProcessId() = 0;
    virtual bool ProcessRunning(uint32_t id) = 0;
    // The file that `path` finally names when it is a symbolic link (or lies in a linked
    // folder); `path` itself otherwise, also when it does not exist. Throws FileError for a
    // link that leads nowhere.
    virtual std::wstring FinalPath(const std::wstring& path) = 0;
    virtual AttributeResult Attributes(const std::wstring& path) = 0;
    virtual bool SetAttributes(const std::wstring& path, uint32_t attributes) = 0;
    // Names (not paths) of the entries of `folder` that match the wildcard `pattern`.
    virtual std::vector<std::wstring> Names(const std::wstring& folder, const std::wstring& pattern) = 0;
    // Creates or truncates `path`, writes every byte and flushes it to the disk; 0 or the error.
    virtual uint32_t WriteNew(const std::wstring& path, const std::vector<uint8_t>& bytes) = 0;
    // Renames `from` over `to` (replacing it), written through; 0 or the error.
    virtual uint32_t Move(const std::wstring& from, const std::wstring& to) = 0;
    // Opens the existing `path` for writing, sharing reading and writing, and rewrites its
    // content (written, cut to length, flushed); 0 or the error. `changed` tells whether the
    // file was opened and so may hold part of the new bytes.
    virtual uint32_t WriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes, bool* changed) = 0;
    virtual bool Delete(const std::wstring& path) = 0;
};

constexpr uint32_t kAttrReadOnly = 0x1;
constexpr uint32_t kAttrHidden = 0x2;
constexpr uint32_t kAttrSystem = 0x4;

// "<target>.<process id>.tmp": the name of our temporary file for `target`.
std::wstring TemporaryNameFor(const std::wstring& target, uint32_t processId);
// Whether `name` (a file name, no folder) is a temporary file of ours for the file named
// `targetName` (letter case ignored), and which process made it.
bool IsTemporaryNameFor(const std::wstring& name, const std::wstring& targetName, uint32_t* processId);

// Writes `bytes` as the new content of `path` (throws FileError with `path` when it cannot):
// - a symbolic link stays a link: its target is replaced;
// - a read-only file is refused and stays as it is;
// - temporaries of ours left beside the target by a process that no longer runs are removed;
// - the bytes go to "<target>.<pid>.tmp", flushed, then renamed over the target;
// - a target that another program holds open for writing, but not for replacing, is rewritten
//   in place once the temporary copy is whole; only when both ways fail is the save refused.
void ReplaceFileContent(IReplaceOps& ops, const std::wstring& path, const std::vector<uint8_t>& bytes);

}  // namespace nesk
