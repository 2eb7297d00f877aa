// TMainForm: following the list file. The window keeps what it last read from or wrote to its
// list file (the base) and the file's size and time at that moment; when the file holds
// something else (another window, an editor, a sync client), its content is taken in with this
// window's edits made on it, so no window's edit is lost. A list file that cannot be read at
// start-up is waited for and never written over.
#include "app/MainForm.h"

#include "app/DataFolder.h"
#include "chrome/win32/Texts.h"
#include "list/ListFile.h"
#include "list/ListMerge.h"
#include "list/SharedFile.h"
#include "list/TextFile.h"
#include "platform/Probes.h"
#include "platform/Services.h"
#include "platform/win32/Win32FileSystem.h"
#include "resource.h"

namespace nesk {
namespace {

constexpr UINT_PTR kUnreadListTimer = 0x4E01;
// Long enough to cost nothing, short enough that a scanner's or a sync client's hold is over
// before the user notices.
constexpr UINT kUnreadListRetryMs = 1000;

}  // namespace

std::wstring TMainForm::ListPath() const
{
    return MFile.empty() ? DataFolder() + kDefaultListName : MFile;
}

std::wstring TMainForm::PlainTitle() const
{
    return MFile.empty() ? kProgramTitle : ListWindowTitle(MFile);
}

FileStamp TMainForm::StampOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data))
        return FileStamp{};
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.writeTime = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

void TMainForm::RememberListFile(const std::wstring& path, const FileStamp& stamp, const ItemList& content)
{
    basePath_ = path;
    baseStamp_ = stamp;
    base_ = content;
    StopWaitingForList();
    FollowListFolder();
}

void TMainForm::FollowListFolder()
{
    listWatch_.Watch(hwnd_, kListFileChangedMessage, ListPath());
}

LRESULT TMainForm::OnListFileChanged()
{
    ListFileChanged();
    return 0;
}

LRESULT TMainForm::OnTimer(WPARAM id)
{
    if (id == kUnreadListTimer)
        RetryUnreadList();
    return 0;
}

void TMainForm::ListFileChanged()
{
    listWatch_.Taken();
    if (listUnread_) {
        RetryUnreadList();
        return;
    }
    const std::wstring path = ListPath();
    if (path != basePath_)
        return;  // a new list not saved yet: nothing of its file to follow
    FileStamp now = StampOf(path);
    if (!now.exists || now == baseStamp_)
        return;  // another file of the folder, or this window's own save; a list file gone is written back at the next save
    std::vector<uint8_t> bytes;
    try {
        bytes = Fs().ReadAll(path);
    } catch (const FileError&) {
        return;  // held right now: its writer's next change, or this window's next save, brings it
    }
    TakenIn taken = TakeInListFile(base_, items_, bytes, !MFile.empty());
    // Not a list: the window keeps its items and its base, and the next save writes them back.
    baseStamp_ = now;
    if (!taken.taken)
        return;
    bool mustSave = taken.mustSave;
    ShowTakenIn(std::move(taken));
    if (mustSave)
        ListChanged();
}

void TMainForm::CatchUpBeforeSave(const std::wstring& path, bool named)
{
    if (path != basePath_)
        return;  // saved as another file: that file is written as the user asked
    FileStamp now = StampOf(path);
    if (!now.exists || now == baseStamp_)
        return;
    // A file that cannot be read now raises FileError: the items go to the recovery list
    // rather than over what another window wrote.
    TakenIn taken = TakeInListFile(base_, items_, Fs().ReadAll(path), named);
    if (taken.taken)
        ShowTakenIn(std::move(taken));
}

void TMainForm::ListWritten(const std::wstring& path)
{
    RememberListFile(path, StampOf(path), items_);
}

bool TMainForm::ListFileReadable()
{
    // A list file never read is never written: the user's items wait in its recovery list.
    if (listUnread_ && !ReadUnreadList()) {
        KeepUnreadListItems();
        return false;
    }
    return true;
}

void TMainForm::StopWaitingForList()
{
    if (listUnread_) {
        listUnread_ = false;
        KillTimer(hwnd_, kUnreadListTimer);
    }
}

void TMainForm::ShowTakenIn(TakenIn taken)
{
    HWND list = listView_.Handle();
    std::vector<int> selected = listView_.SelectedIndices();
    int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    int caret = static_cast<int>(SendMessageW(list, LB_GETCARETINDEX, 0, 0));
    std::vector<int> match = MatchRows(items_, taken.items);
    items_ = std::move(taken.items);
    base_ = std::move(taken.base);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    listView_.Reload(true);
    for (int row : MapSelection(match, selected))
        SendMessageW(list, LB_SETSEL, TRUE, row);
    if (!items_.empty()) {
        if (caret >= 0)
            SendMessageW(list, LB_SETCARETINDEX, MapPosition(match, caret), FALSE);
        SendMessageW(list, LB_SETTOPINDEX, MapPosition(match, top), 0);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    listView_.RefreshIcons();
    UpdateHorizontalExtent();
}

void TMainForm::WaitForUnreadList()
{
    listUnread_ = true;
    basePath_.clear();
    SetTitle(PlainTitle() + Text(IDS_LIST_UNREAD));
    SetTimer(hwnd_, kUnreadListTimer, kUnreadListRetryMs, nullptr);
    FollowListFolder();
}

void TMainForm::RetryUnreadList()
{
    if (listUnread_ && ReadUnreadList())
        ListChanged();  // the user's additions meanwhile go into the file; the recovery list goes
}

bool TMainForm::ReadUnreadList()
{
    const std::wstring path = ListPath();
    FileStamp stamp = StampOf(path);
    std::vector<uint8_t> bytes;
    if (stamp.exists) {
        try {
            bytes = Fs().ReadAll(path);
        } catch (const FileError&) {
            return false;
        }
    }
    const bool named = !MFile.empty();
    // Never read, so everything the window holds is the user's addition: an empty base.
    TakenIn taken = stamp.exists ? TakeInListFile(ItemList(), items_, bytes, named) : TakenIn{};
    if (stamp.exists && !taken.taken) {
        if (!bytes.empty()) {
            // Readable, but no list: it is never written over; the items stay for the recovery list.
            KillTimer(hwnd_, kUnreadListTimer);
        }
        return false;
    }
    SetTitle(PlainTitle());
    if (taken.taken) {
        RememberListFile(path, stamp, taken.base);
        ShowTakenIn(std::move(taken));
    } else {
        // The file went meanwhile: there is nothing of another's to protect.
        RememberListFile(path, stamp, ItemList());
    }
    RebuildIcons();
    return true;
}

// ---- the shared history: this window's changes on top of what the file holds ----

void TMainForm::NoteRecent(RecentChange::Kind kind, const std::wstring& path)
{
    if (kind == RecentChange::Kind::Opened)
        AddRecentEntry(ListBoxRecent, path);
    else
        RemoveRecentEntry(ListBoxRecent, path);
    recentJournal_.push_back(RecentChange{kind, path});
}

void TMainForm::WriteRecentFile()
{
    const std::wstring path = DataFolder() + kRecentFileName;
    ListBoxRecent = UpdateSmallFile(path, [&](std::vector<std::wstring>& lines) {
        lines = MergeRecentChanges(std::move(lines), recentJournal_);
    });
    recentJournal_.clear();
    // The history file is there after the first close, even with nothing in it.
    if (!ProbeFile(path))
        WriteSmallFile(path, ListBoxRecent);
}

}  // namespace nesk
