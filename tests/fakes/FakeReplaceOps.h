// The disk steps of a safe replacement on top of the in-memory file system, with the states a
// real disk adds: symbolic links, files another program holds open for writing without letting
// them be replaced, other windows that run or are gone, and rewrites that break off.
//
// - Storage is the FakeFileSystem given: its locks (no sharing at all: neither the rename nor
//   the rewrite gets in), read-only files, full disk and missing folders apply as there.
// - Link(path, target): `path` is a symbolic link to `target`; FinalPath follows it (and
//   throws FileError when the target is missing and `dangling` was given).
// - HoldForWriting(path): another program has the file open for writing, sharing reading and
//   writing but not deletion: Move over it fails with a sharing violation, WriteInPlace works.
// - running: the process ids that still run; processId is ours.
// - breakRewrite: WriteInPlace writes the first half of the bytes and fails (disk full).
// - moveError: when set, every Move fails with it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes/FakeFileSystem.h"
#include "platform/SafeReplace.h"

namespace nesk::fakes {

class FakeReplaceOps : public IReplaceOps {
public:
    explicit FakeReplaceOps(FakeFileSystem& fs) : fs_(fs) {}

    void Link(const std::wstring& path, const std::wstring& target, bool dangling = false);
    void HoldForWriting(const std::wstring& path) { held_.insert(FakePathKey(path)); }
    bool IsLink(const std::wstring& path) const { return links_.count(FakePathKey(path)) != 0; }

    uint32_t processId = 4242;
    std::set<uint32_t> running;
    bool breakRewrite = false;
    uint32_t moveError = 0;
    std::vector<std::wstring> log;  // "<Step> <path>" for every step taken

    uint32_t ProcessId() override { return processId; }
    bool ProcessRunning(uint32_t id) override { return id == processId || running.count(id) != 0; }
    std::wstring FinalPath(const std::wstring& path) override;
    AttributeResult Attributes(const std::wstring& path) override;
    bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
    std::vector<std::wstring> Names(const std::wstring& folder, const std::wstring& pattern) override;
    uint32_t WriteNew(const std::wstring& path, const std::vector<uint8_t>& bytes) override;
    uint32_t Move(const std::wstring& from, const std::wstring& to) override;
    uint32_t WriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes, bool* changed) override;
    bool Delete(const std::wstring& path) override;

    std::map<std::wstring, uint32_t> attributesSet;  // by key

private:
    struct LinkInfo {
        std::wstring target;
        bool dangling = false;
    };
    FakeFileSystem& fs_;
    std::map<std::wstring, LinkInfo> links_;
    std::set<std::wstring> held_;
};

}  // namespace nesk::fakes
