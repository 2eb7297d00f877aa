// TMainForm: what leaves the list. Selected items are dragged out with the left button from
// the selection, or with the right button (our own links one by one as link drags, everything
// else that exists as one file drag); Ctrl with the right button brings up the shell's menu
// instead; Ctrl+C puts them on the clipboard; and while any button is held in the list neither
// drop target takes anything, so a drag of ours is not taken straight back in.
#include "app/MainForm.h"

#include <algorithm>

#include "app/DataFolder.h"
#include "exchange/OutgoingDrag.h"
#include "exchange/ShortcutFiles.h"
#include "list/TextFile.h"
#include "ole/DragRules.h"
#include "ole/win32/ClipboardCopy.h"
#include "ole/win32/DragGesture.h"
#include "ole/win32/DragPicture.h"
#include "platform/FileSystem.h"
#include "platform/Probes.h"
#include "platform/Services.h"

namespace nesk {
namespace {

OutgoingProbes ExistenceProbes()
{
    return {[](const std::wstring& path) { return ProbeFile(path); },
            [](const std::wstring& path) { return ProbeFolder(path); }};
}

// GetAsyncKeyState reads the physical buttons; with swapped buttons the right one is VK_LBUTTON.
bool RightButtonDown()
{
    return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON) < 0;
}

}  // namespace

// The wait before a file drag blocks the handler; the window keeps painting meanwhile.
void TMainForm::WaitPainted(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (DWORD elapsed = 0; elapsed < milliseconds; elapsed = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_PAINT);
        LetPaintsThrough();
    }
}

void TMainForm::CreateDragSources()
{
    DropFileSource = std::make_unique<TDropFileSource>();
    DropURLSource = std::make_unique<TDropURLSource>();
    ContextMenuEx = std::make_unique<TContextMenuEx>();
}

void TMainForm::SetDropTargetsEnabled(bool enabled)
{
    if (QivFormDropFiles)
        QivFormDropFiles->SetEnabled(enabled);
    if (DropURLTarget)
        DropURLTarget->SetEnabled(enabled);
    if (WindowDropTarget)
        WindowDropTarget->SetEnabled(enabled);
}

void TMainForm::ListBoxMouseDown(TMouseButton button, TShiftState, int, int)
{
    SetDropTargetsEnabled(false);
    if (button != mbRight)
        return;
    DropFileSource->SetFiles({});
    std::vector<std::wstring> selected = SelectedTexts();
    if (selected.empty())
        return;
    DropURLSource->SetURL({});
    DropURLSource->SetTitle({});
    if (!DetectDragGesture(ListBox()))
        return;  // a quick right click starts nothing
    DragOut(selected, true);
}

// A left press on the selection moved past the drag distance: the same drag as the right
// button's, at once, since the left button has no click of its own to wait out.
void TMainForm::ListBoxDragOut()
{
    DropFileSource->SetFiles({});
    std::vector<std::wstring> selected = SelectedTexts();
    if (selected.empty())
        return;
    DropURLSource->SetURL({});
    DropURLSource->SetTitle({});
    DragOut(selected, false);
    // The button came up inside the drag, where the list never heard of it.
    SetDropTargetsEnabled(true);
}

void TMainForm::DragOut(const std::vector<std::wstring>& selected, bool rightButton)
{
    // Texts that cannot be paths are left out here, before any path function sees them, so
    // they never end the gesture half done.
    OutgoingDrag drag = PlanOutgoingDrag(selected, DataFolder(), ExistenceProbes());
    for (const auto& link : drag.links) {
        try {
            StartLinkDrag(link);
        } catch (const FileError&) {
            // A link file another program holds open is skipped, as everywhere else.
        }
    }
    if (drag.files.empty())
        return;
    if (rightButton) {
        WaitPainted(FileDragWaitMs(GetDoubleClickTime()));
        if (!RightButtonDown())
            return;  // released during the wait: no file drag
    }
    // Filled only for a drag that starts: a drop of these files from elsewhere is not ours.
    DropFileSource->SetFiles(std::move(drag.files));
    GiveDragPicture(DropFileSource->DataObject(), DropFileSource->Files());
    DropFileSource->Execute();
}

void TMainForm::GiveDragPicture(IDataObject* data, const std::vector<std::wstring>& dragged)
{
    std::vector<int> pictures;
    for (int row : SelectedIndices())
        if (pictures.size() < 3 && std::find(dragged.begin(), dragged.end(), items_[row]) != dragged.end())
            pictures.push_back(listView_.IconRows().PictureOfRow(row));
    // Where the shell has no picture for drags the drag simply goes without one.
    AttachDragPicture(data, listView_.IconRows().Handle(), pictures, static_cast<int>(dragged.size()), dpi_);
}

void TMainForm::StartLinkDrag(const std::wstring& path)
{
    std::wstring address = ReadShortcutAddress(path);
    DropURLSource->SetTitle(NameWithoutExtension(path));
    std::string url;
    CodePage().Encode(address, &url);
    DropURLSource->SetURL(std::move(url));
    GiveDragPicture(DropURLSource->DataObject(), {path});
    DropURLSource->Execute();
}

void TMainForm::ListBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    SetDropTargetsEnabled(true);
    if (button == mbRight && (shift & ssCtrl)) {
        ContextMenuEx->Files.clear();
        if (SelectedIndices().empty() || !TakeSelectionForMenu())
            return;
        RedrawWindow(ListBox(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ContextMenuEx->DoMenuEx(ListBox(), x, y);
    } else if (button == mbLeft) {
        int row = listView_.RowAt(POINT{x, y});
        bool onItem = row >= 0 && row < static_cast<int>(items_.size());
        if (!onItem && !SelectedIndices().empty())
            listView_.SetAllSelected(false);
    }
}

// Ctrl+C: as the file manager's Copy, so its Paste copies them. A single link of ours also
// gives its address, for a paste into a browser or a text.
void TMainForm::CopyFilesClick()
{
    std::vector<std::wstring> selected = SelectedTexts();
    if (selected.empty())
        return;
    std::wstring address;
    if (selected.size() == 1 &&
        ClassifyOutgoing(selected.front(), DataFolder(), ExistenceProbes()) == OutgoingClass::Shortcut)
        address = ReadShortcutAddress(selected.front());
    std::vector<std::wstring> files = ContextMenuFiles(selected, ExistenceProbes());
    if (files.empty())
        return;
    CopyFilesToClipboard(hwnd_, files, address);
}

// Ctrl+Shift+C: the texts themselves, one a line, as "Copy as path" gives them.
void TMainForm::CopyTextsClick()
{
    std::vector<std::wstring> selected = SelectedTexts();
    if (selected.empty())
        return;
    std::wstring text;
    for (size_t k = 0; k < selected.size(); ++k)
        text += (k ? L"\r\n" : L"") + selected[k];
    CopyTextToClipboard(hwnd_, text);
}

bool TMainForm::TakeSelectionForMenu()
{
    ContextMenuEx->Files = ContextMenuFiles(SelectedTexts(), ExistenceProbes());
    return !ContextMenuEx->Files.empty();
}

void TMainForm::ListBoxMouseLeave()
{
    SetDropTargetsEnabled(true);
}

}  // namespace nesk
