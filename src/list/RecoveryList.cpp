#include "list/RecoveryList.h"

#include <cstdio>

#include "list/ListFile.h"
#include "list/TextFile.h"
#include "platform/NameRules.h"
#include "platform/Probes.h"
#include "platform/Services.h"

namespace nesk {

namespace {

constexpr wchar_t kListExtension[] = L".Nesk.log";
// Beyond this many windows recovering the same list within one minute, the last name is reused.
constexpr int kMaxCopies = 99;

std::wstring Key(const std::wstring& path)
{
    std::wstring key = path;
    for (wchar_t& c : key)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return key;
}

std::wstring TwoDigits(int value)
{
    wchar_t text[8];
    std::swprintf(text, 8, L"%02d", value);
    return text;
}

}  // namespace

std::wstring RecoveryBaseName(const std::wstring& listFile)
{
    if (listFile.empty()) return kProgramTitle;
    std::wstring name = FileNamePart(listFile);
    const std::wstring extension = kListExtension;
    if (name.size() > extension.size() && Key(name.substr(name.size() - extension.size())) == Key(extension))
        name.resize(name.size() - extension.size());
    return name;
}

std::wstring RecoveryListName(const std::wstring& base, const LocalMinute& when, int copy)
{
    std::wstring name = base + L" (recovered " + std::to_wstring(when.year) + L"-" + TwoDigits(when.month) + L"-" +
                        TwoDigits(when.day) + L" " + TwoDigits(when.hour) + L"." + TwoDigits(when.minute) + L")";
    if (copy > 1) name += L" (" + std::to_wstring(copy) + L")";
    // The base comes from a list's text, which may hold "/" or ":": the name stays one plain file.
    return OwnFileName(name + kListExtension);
}

ListRecovery::Outcome ListRecovery::Recover(const std::wstring& listFile, const std::wstring& listName,
                                            const std::vector<std::wstring>& items, const std::wstring& dataFolder,
                                            const LocalMinute& now)
{
    Outcome outcome;
    const std::wstring key = Key(listFile);
    auto known = recovered_.find(key);
    outcome.firstFailure = known == recovered_.end();
    if (!outcome.firstFailure) {
        outcome.path = known->second;
    } else {
        // Never another window's recovery list, nor a file the user keeps.
        for (int copy = 1; copy <= kMaxCopies; ++copy) {
            outcome.path = dataFolder + RecoveryListName(listName, now, copy);
            if (!ProbeFile(outcome.path)) break;
        }
        outcome.created = true;
    }
    WriteNamedList(outcome.path, items);
    recovered_[key] = outcome.path;
    return outcome;
}

std::wstring ListRecovery::Written(const std::wstring& listFile)
{
    auto known = recovered_.find(Key(listFile));
    if (known == recovered_.end()) return std::wstring();
    std::wstring path = known->second;
    recovered_.erase(known);
    // A recovery list that another program holds open right now stays; it is a list like any other.
    Fs().DeleteFile(path);
    return ProbeFile(path) ? std::wstring() : path;
}

bool ListRecovery::Failing(const std::wstring& listFile) const { return recovered_.count(Key(listFile)) != 0; }

bool RemoveRecentEntry(std::vector<std::wstring>& recent, const std::wstring& path)
{
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (Collation().CompareIgnoreCase(*it, path) == 0) {
            recent.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace nesk
