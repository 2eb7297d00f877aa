// TMainForm: writing the item list away, and the recent history it feeds.
#include "app/MainForm.h"

#include "app/DataFolder.h"
#include "chrome/win32/Texts.h"
#include "list/ListFile.h"
#include "list/TextFile.h"
#include "resource.h"

namespace nesk {
namespace {

LocalMinute Now()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalMinute{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

}  // namespace

void TMainForm::SaveList()
{
    // A named list whose file vanished while it is open is written back to its own file:
    // sending its items to the default list would silently destroy that list.
    if (!MFile.empty())
        SaveNamedList();
    else
        WriteDefaultListFile();
}

void TMainForm::SaveNamedList()
{
    const std::wstring path = MFile;
    if (!ListFileReadable())
        return;
    if (WriteListOrRecover(path, RecoveryBaseName(path), [&] {
            CatchUpBeforeSave(path, true);
            WriteNamedListItems(path, items_);
        })) {
        ListWritten(path);
        AddRecent();
    }
}

void TMainForm::WriteDefaultListFile()
{
    const std::wstring path = DataFolder() + kDefaultListName;
    if (!ListFileReadable())
        return;
    if (WriteListOrRecover(path, RecoveryBaseName(std::wstring()), [&] {
            CatchUpBeforeSave(path, false);
            WriteDefaultListItems(path, items_);
        }))
        ListWritten(path);
}

bool TMainForm::WriteListOrRecover(const std::wstring& listFile, const std::wstring& listName,
                                   const std::function<void()>& write)
{
    try {
        write();
    } catch (const FileError& failure) {
        ListRecovery::Outcome outcome;
        try {
            outcome = RecoverItems(listFile, listName);
        } catch (...) {
            throw failure;  // nowhere to put the items: the save fails as a whole
        }
        // The user hears of a list that cannot be written once; after that every edit is kept
        // in the recovery list without holding the window up again.
        if (outcome.firstFailure)
            throw RecoveredSaveFailure{failure, outcome.path};
        return false;
    }
    std::wstring recovered = recovery_.Written(listFile);
    if (!recovered.empty())
        NoteRecent(RecentChange::Kind::Removed, recovered);
    return true;
}

ListRecovery::Outcome TMainForm::RecoverItems(const std::wstring& listFile, const std::wstring& listName)
{
    ListRecovery::Outcome outcome = recovery_.Recover(listFile, listName, items_.Texts(), DataFolder(), Now());
    NoteRecent(RecentChange::Kind::Opened, outcome.path);
    if (outcome.created) {
        // The history file says where the items are even if this window never closes
        // normally; it is written again at close anyway.
        try {
            WriteRecentFile();
        } catch (const FileError&) {
        }
    }
    return outcome;
}

void TMainForm::KeepUnreadListItems()
{
    if (!items_.empty())
        RecoverItems(ListPath(), RecoveryBaseName(MFile));
}

std::exception_ptr TMainForm::SaveOutgoingList(bool named)
{
    // The items are safe in the recovery list, so the user may go on to the next list; the
    // failure is reported when the command has done its work.
    try {
        if (named)
            SaveNamedList();
        else
            SaveList();
    } catch (const RecoveredSaveFailure&) {
        return std::current_exception();
    }
    return nullptr;
}

void TMainForm::AddRecent()
{
    NoteRecent(RecentChange::Kind::Opened, MFile);
}

void TMainForm::OpenListFile(const std::wstring& path)
{
    // Read before anything changes: a file that another program locked since it was checked
    // leaves the window on its previous list, so no later save can write this window's items
    // into the other list's file.
    FileStamp stamp = StampOf(path);
    std::vector<std::wstring> items = LoadNamedListItems(path);
    MakeListCurrent(path, ListWindowTitle(path), &items);
    RememberListFile(path, stamp, items_);
    AddRecent();
}

bool TMainForm::CheckListFile(const std::wstring& path)
{
    if (IsListFile(path))
        return true;
    ShowNotListFile(path);
    return false;
}

void TMainForm::ShowNotListFile(const std::wstring& path)
{
    // Owned by the window even while it is hidden, so it stays in front of it.
    MessageBoxW(hwnd_, NotListFileMessage(Text(IDS_NOT_LIST_FILE), path).c_str(), kProgramTitle.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace nesk
