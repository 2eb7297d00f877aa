// TMainForm: what comes in by drops and from the clipboard.
#include "app/MainForm.h"

#include "app/DataFolder.h"
#include "commands/ItemPaths.h"
#include "exchange/DropRules.h"
#include "exchange/ShortcutFiles.h"
#include "exchange/win32/ClipboardFiles.h"
#include "exchange/win32/Foreground.h"
#include "exchange/win32/MessageFilter.h"
#include "platform/Probes.h"
#include "platform/Redirection.h"
#include "platform/Services.h"
#include "platform/win32/Guarded.h"

namespace nesk {

void TMainForm::CreateDropTarget()
{
    LetDropMessagesThrough(hwnd_);
    QivFormDropFiles = std::make_unique<TQivFormDropFiles>(hwnd_);
    QivFormDropFiles->SetOnDropFiles(
        [this](TQivSubClassedDropFiles&, const std::vector<std::wstring>& names, DropPoint, DWORD keys) {
            // The row comes from the mouse, not from the point the block carries: a program
            // that hands files over with the registered message does not know our rows.
            POINT cursor;
            GetCursorPos(&cursor);
            ScreenToClient(ListBox(), &cursor);
            QivFormDropFilesDropFiles(names, cursor, KeysToShiftState(keys));
        });

    // Registered for OLE drops, the list no longer sees the file manager's drops as
    // WM_DROPFILES: the target hands them over as names, and they land as any file drop does.
    DropURLTarget = std::make_unique<TDropURLTarget>(ListBox());
    DropURLTarget->SetOnDrop([this](TDropURLTarget&, const std::string& url, const std::wstring& title,
                                    TShiftState shift, POINT point, DWORD) {
        Guarded([&] { DropURLTargetDrop(url, title, shift, point); });
    });
    DropURLTarget->SetOnDropFiles(
        [this](TDropURLTarget&, const std::vector<std::wstring>& names, TShiftState shift, POINT point) {
            Guarded([&] { QivFormDropFilesDropFiles(names, point, shift); });
        });
}

void TMainForm::QivFormDropFilesDropFiles(const std::vector<std::wstring>& names, POINT point, TShiftState)
{
    droppedSinceStrip_ = true;  // a drag that opened the window from the edge landed here
    DropPlan plan = PlanDrop(NamesToTakeIn(names), DropFileSource->Files(), listView_.RowAt(point), items_.size());
    switch (plan.step) {
    case DropPlan::Step::Ignore:
        return;
    case DropPlan::Step::OpenListFile:
        OpenDroppedListFile(plan.listFile);
        return;
    case DropPlan::Step::Insert:
        ForceForegroundWindow(hwnd_);
        listView_.InsertRows(static_cast<int>(plan.block.position), plan.block.texts);
        ListChanged();
        return;
    }
}

void TMainForm::OpenDroppedListFile(const std::wstring& path)
{
    if (!CheckListFile(path))
        return;
    std::exception_ptr outgoingFailure;
    if (MFile.empty())
        outgoingFailure = SaveOutgoingList(false);
    SaveSettings();
    OpenListFile(path);
    SaveList();  // the opened file in our own format from now on
    InvalidateRect(ListBox(), nullptr, TRUE);
    AddRecent();
    if (outgoingFailure)
        std::rethrow_exception(outgoingFailure);
}

void TMainForm::DropURLTargetDrop(const std::string& url, const std::wstring& title, TShiftState, POINT point)
{
    droppedSinceStrip_ = true;
    ListBoxURL.clear();
    if (url == DropURLSource->URL())
        return;  // our own link drag come back
    std::wstring address = CodePage().Decode(url);
    ListBoxURL.push_back(address);
    if (url.empty())
        return;
    std::wstring name = GetWindowTitle(GetForegroundWindow());
    if (name.empty())
        name = title;
    ListBoxURL.push_back(name);
    int index = listView_.RowAt(point);
    ForceForegroundWindow(hwnd_);
    CreateShortcutItem(address, name, index);
}

void TMainForm::CreateShortcutItem(const std::wstring& address, const std::wstring& title, int index)
{
    std::optional<std::wstring> written = WriteShortcutFile(DataFolder(), title, address);
    if (!written)
        return;  // held open by another program: skipped
    std::wstring path;
    {
        RedirectionOff redirectionOff;
        path = ExactCasePath(*written);
    }
    if (index < 0 || static_cast<size_t>(index) > items_.size())
        index = static_cast<int>(items_.size());
    listView_.InsertRows(index, {path});
    ListChanged();
}

void TMainForm::ReadClipboardFiles()
{
    ListBoxClip.clear();
    ListBoxClip = SortedIgnoringCase(NamesToTakeIn(ReadClipboardFileNames(hwnd_)));
}

void TMainForm::TBClipClick()
{
    ReadClipboardFiles();
    std::vector<int> selected = SelectedIndices();
    if (selected.size() > 1 || ListBoxClip.empty())
        return;
    int row = selected.empty() ? static_cast<int>(items_.size()) : selected.front();
    InsertionBlock block = BlockForInsertion(ListBoxClip, row, items_.size());
    listView_.InsertRows(static_cast<int>(block.position), block.texts);
    listView_.SetAllSelected(false);
    ListChanged();
}

}  // namespace nesk
