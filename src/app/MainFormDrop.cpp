// TMainForm: what comes in by drops and from the clipboard.
#include "app/MainForm.h"

#include "app/DataFolder.h"
#include "commands/ItemPaths.h"
#include "exchange/DropRules.h"
#include "exchange/ShortcutFiles.h"
#include "exchange/IncomingFiles.h"
#include "exchange/win32/ClipboardFiles.h"
#include "exchange/win32/IncomingWriters.h"
#include "exchange/win32/Foreground.h"
#include "exchange/win32/MessageFilter.h"
#include "platform/Probes.h"
#include "platform/Redirection.h"
#include "platform/Services.h"
#include "platform/win32/Com.h"
#include "platform/win32/Guarded.h"

#include <commctrl.h>

#include <chrono>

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
    DropURLTarget->SetOnDropContent([this](TDropURLTarget&, TDropContent& content, TShiftState, POINT point) {
        Guarded([&] { TakeInContent(content, listView_.RowAt(point), true); });
    });

    // OLE drags reach only registered windows; the toolbar and the title bar hand theirs to the
    // window, which takes them as drops outside the list.
    WindowDropTarget = std::make_unique<TDropURLTarget>(hwnd_);
    auto listPoint = [this](POINT point) {
        MapWindowPoints(hwnd_, ListBox(), &point, 1);
        return point;
    };
    WindowDropTarget->SetOnDrop([this, listPoint](TDropURLTarget&, const std::string& url, const std::wstring& title,
                                                  TShiftState shift, POINT point, DWORD) {
        Guarded([&] { DropURLTargetDrop(url, title, shift, listPoint(point)); });
    });
    WindowDropTarget->SetOnDropFiles([this, listPoint](TDropURLTarget&, const std::vector<std::wstring>& names,
                                                       TShiftState shift, POINT point) {
        Guarded([&] { QivFormDropFilesDropFiles(names, listPoint(point), shift); });
    });
    WindowDropTarget->SetOnDropContent(
        [this, listPoint](TDropURLTarget&, TDropContent& content, TShiftState, POINT point) {
            Guarded([&] { TakeInContent(content, listView_.RowAt(listPoint(point)), true); });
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
    // The browser's window names the page; under Wine a Linux browser leaves the desktop in
    // front, and the title travels with the drag instead.
    std::wstring name = ChooseLinkTitle(SourceWindowTitle(), true, title, address);
    ListBoxURL.push_back(name);
    int index = listView_.RowAt(point);
    ForceForegroundWindow(hwnd_);
    CreateShortcutItem(address, name, index);
}

std::wstring TMainForm::SourceWindowTitle() const
{
    HWND foreground = GetForegroundWindow();
    if (!foreground || foreground == GetDesktopWindow() || foreground == GetShellWindow() ||
        GetAncestor(foreground, GA_ROOTOWNER) == hwnd_)
        return {};
    return GetWindowTitle(foreground);
}

void TMainForm::TakeInLink(const TURLDataFormat& link, int index, bool dropped)
{
    if (link.URL.empty())
        return;
    std::wstring address = CodePage().Decode(link.URL);
    std::wstring name = ChooseLinkTitle(dropped ? SourceWindowTitle() : L"", true, link.Title, address);
    CreateShortcutItem(address, name, index);
}

void TMainForm::TakeInContent(TDropContent& content, int index, bool dropped)
{
    if (dropped)
        ForceForegroundWindow(hwnd_);
    std::vector<std::wstring> paths;
    switch (content.kind) {
    case TDropKind::Text:
        if (auto path = SaveClipping(DataFolder() + kClippingsFolder, content.text))
            paths.push_back(*path);
        break;
    case TDropKind::Picture: {
        std::wstring title = dropped ? SourceWindowTitle() : L"";
        if (auto path = SavePicture(content.data.Get(), DataFolder() + kClippingsFolder,
                                    PictureName(title, LocalTimeNow())))
            paths.push_back(*path);
        break;
    }
    case TDropKind::Attachments: {
        // Past half a second the bar under the toolbar shows how far the copying is, and the
        // window keeps painting between blocks; nothing else runs until the files are there.
        UniqueWindow progress;
        auto started = std::chrono::steady_clock::now();
        paths = SaveAttachments(content.data.Get(), DataFolder() + kAttachmentsFolder,
                                [&](uint64_t copied, uint64_t announced) {
                                    if (!progress &&
                                        std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(500))
                                        progress = ShowProbeProgress();
                                    if (progress && announced)
                                        SendMessageW(progress.get(), PBM_SETPOS,
                                                     static_cast<WPARAM>(std::min<uint64_t>(copied, announced) * 1000 /
                                                                         announced),
                                                     0);
                                    LetPaintsThrough();
                                });
        break;
    }
    default:
        break;
    }
    content.data.Reset();
    InsertOwnFiles(paths, index);
}

void TMainForm::InsertOwnFiles(const std::vector<std::wstring>& paths, int index)
{
    if (paths.empty())
        return;
    std::vector<std::wstring> exact;
    {
        RedirectionOff redirectionOff;
        for (const auto& path : paths)
            exact.push_back(ExactCasePath(path));
    }
    if (index < 0 || static_cast<size_t>(index) > items_.size())
        index = static_cast<int>(items_.size());
    listView_.InsertRows(index, exact);
    ListChanged();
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
    if (selected.size() > 1)
        return;
    int row = selected.empty() ? static_cast<int>(items_.size()) : selected.front();
    if (ListBoxClip.empty()) {
        TakeInClipboardContent(row);
        return;
    }
    InsertionBlock block = BlockForInsertion(ListBoxClip, row, items_.size());
    listView_.InsertRows(static_cast<int>(block.position), block.texts);
    listView_.SetAllSelected(false);
    ListChanged();
}

// Links, attachments, text and pictures on the clipboard, read as a drop is: the clipboard's
// data object is only read from, so the clipboard stays as it was.
void TMainForm::TakeInClipboardContent(int row)
{
    ComPtr<IDataObject> clipboard;
    if (FAILED(OleGetClipboard(clipboard.Put())) || !clipboard)
        return;
    TDropContent content;
    if (FAILED(ReadDropContent(clipboard.Get(), CompatibleFormats(TDataFormatKind::URL, TDragDropTier::ddtTarget),
                               content)))
        return;
    size_t before = items_.size();
    if (content.kind == TDropKind::Link)
        TakeInLink(content.link, row, false);
    else if (content.kind != TDropKind::Files)  // a file list is read as the file manager put it
        TakeInContent(content, row, false);
    if (items_.size() != before)
        listView_.SetAllSelected(false);
}

}  // namespace nesk
