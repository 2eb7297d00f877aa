// TMainForm: the editing commands, the one end of every change of the list, opening items,
// and what the list's keys and clicks do.
#include "app/MainForm.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>

#include "app/DataFolder.h"
#include "chrome/win32/Texts.h"
#include "commands/CutBuffer.h"
#include "commands/ItemCommands.h"
#include "commands/ItemPaths.h"
#include "commands/win32/ShellActions.h"
#include "exchange/win32/IncomingWriters.h"
#include "platform/ExistenceProbe.h"
#include "platform/Probes.h"
#include "platform/Services.h"
#include "resource.h"

namespace nesk {
namespace {

// An item is opened only when it is a text the shell may have and names something that is there.
bool Exists(const std::wstring& path)
{
    return MayOpen(path) && (ProbeFolder(path) || ProbeFile(path));
}

}  // namespace

void TMainForm::CreateListView()
{
    listView_.SetOnKeyDown([this](WPARAM key) { ListBoxKeyDown(key); });
    listView_.SetOnKeyPress([this](wchar_t ch) { ListBoxKeyPress(ch); });
    listView_.SetOnDblClick([this] { ListBoxDblClick(); });
    listView_.SetOnMouseDown([this](TMouseButton button, TShiftState shift, int x, int y) {
        ListBoxMouseDown(button, shift, x, y);
    });
    listView_.SetOnMouseUp([this](TMouseButton button, TShiftState shift, int x, int y) {
        ListBoxMouseUp(button, shift, x, y);
    });
    listView_.SetOnMouseLeave([this] { ListBoxMouseLeave(); });
    listView_.SetOnDragOut([this] { ListBoxDragOut(); });
}

// ---- the end of every change of the list ----

void TMainForm::RebuildIcons()
{
    listView_.RefreshIcons();
    UpdateHorizontalExtent();
}

// F5: what the shell shows for each row may have changed behind our back (a file came back,
// another program gave it a new icon); the pictures already known are not trusted.
void TMainForm::RereadIconsClick()
{
    listView_.RereadIcons();
}

void TMainForm::ListChanged()
{
    listView_.RefreshIcons();
    // The extent follows the rows even when the save fails and the failure is raised.
    try {
        SaveList();
    } catch (...) {
        UpdateHorizontalExtent();
        throw;
    }
    UpdateHorizontalExtent();
}

// ---- the editing commands ----

// The texts of the given rows at their places, every other place empty: what the plans of
// the commands that work on a selection read, without a string for each of the other items.
ItemTexts TMainForm::TextsOfRows(const std::vector<int>& rows) const
{
    ItemTexts texts(items_.size());
    for (int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < texts.size())
            texts[row] = items_[row];
    return texts;
}

void TMainForm::TBAllSelectClick()
{
    if (!items_.empty())
        listView_.SetAllSelected(true);
}

void TMainForm::TBClearClick()
{
    std::vector<int> selected = SelectedIndices();
    if (items_.empty() || selected.empty())
        return;
    SelectedRemoval removal = PlanRemoveSelected(TextsOfRows(selected), selected, DataFolder());
    // Only the link files we wrote ourselves are deleted; a file that another window already
    // deleted, or that cannot be deleted, leaves just the item to remove.
    for (const auto& file : removal.ownLinkFiles)
        if (MayDeleteShortcutFile(file, DataFolder(), Fs()))
            Fs().DeleteFile(file);
    // Clippings, pictures and attachments we saved go to the Recycle Bin: they may be the only
    // copy of what was dropped.
    for (int row : removal.rows)
        for (const wchar_t* own : {kClippingsFolder, kAttachmentsFolder})
            if (MayRecycleOwnFile(items_[row], DataFolder() + own, Fs()))
                MoveToRecycleBin(items_[row]);
    listView_.RemoveRows(removal.rows);
    ListChanged();
}

void TMainForm::TBExistsClick()
{
    if (items_.empty())
        return;
    // The probes run on workers; meanwhile the window keeps painting, and past half a second
    // a thin bar under the toolbar shows how far they are. Only paint messages are let through,
    // so nothing can change the list before the one change at the end.
    UniqueWindow progress;
    auto started = std::chrono::steady_clock::now();
    ExistenceOptions options;
    options.onWait = [&](size_t done, size_t total) {
        if (!progress && std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(500))
            progress = ShowProbeProgress();
        if (progress)
            SendMessageW(progress.get(), PBM_SETPOS, total ? static_cast<WPARAM>(done * 1000 / total) : 0, 0);
        LetPaintsThrough();
    };
    ItemTexts texts = items_.Texts();
    std::vector<char> exists = ProbeExistence(texts, options);
    progress.reset();
    // MissingRows asks about every item once, from the last to the first.
    std::vector<int> missing = MissingRows(texts, [&, row = texts.size()](const std::wstring&) mutable {
        return exists[--row] != 0;
    });
    if (missing.empty())
        return;
    listView_.RemoveRows(missing);
    ListChanged();
}

void TMainForm::LetPaintsThrough()
{
    // Bounded: a window that never validates itself would hand out paint messages for ever.
    MSG message;
    for (int k = 0; k < 64 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++k)
        DispatchMessageW(&message);
}

UniqueWindow TMainForm::ShowProbeProgress()
{
    RECT list{};
    GetWindowRect(ListBox(), &list);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&list), 2);
    UniqueWindow bar(CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, list.left, list.top,
                                     list.right - list.left, 4, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (bar) {
        SendMessageW(bar.get(), PBM_SETRANGE32, 0, 1000);
        SetWindowPos(bar.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        UpdateWindow(bar.get());
    }
    return bar;
}

void TMainForm::TBPurgeClick()
{
    ItemTexts texts = items_.Texts();
    ItemTexts merged = RemoveDuplicates(texts, Collation());
    // Every survivor is put in anew, so nothing stays selected either way.
    listView_.SetAllSelected(false);
    if (merged == texts)
        return;
    // Usually the survivors keep their order and only duplicates go: then just those rows go.
    std::vector<int> gone;
    size_t next = 0;
    for (size_t row = 0; row < texts.size(); ++row) {
        if (next < merged.size() && texts[row] == merged[next])
            ++next;
        else
            gone.push_back(static_cast<int>(row));
    }
    if (next == merged.size()) {
        std::reverse(gone.begin(), gone.end());
        listView_.RemoveRows(gone);
    } else {
        items_.Assign(merged);
        listView_.Reload(true);
    }
    ListChanged();
}

void TMainForm::TBCUtClick()
{
    std::vector<int> selected = SelectedIndices();
    if (items_.empty() || selected.empty())
        return;
    CutPlan plan = PlanCut(TextsOfRows(selected), selected);
    ListBoxBuff = std::move(plan.buffer);
    // Written before anything is removed: if the file cannot be written, nothing is cut.
    SaveCutBuffer(MBuffFile, ListBoxBuff);
    listView_.RemoveRows(plan.rows);
    ListChanged();
}

void TMainForm::TBPasteClick()
{
    LoadCutBuffer(MBuffFile, ListBoxBuff);
    int position = PastePosition(static_cast<int>(items_.size()), SelectedIndices(), ListBoxBuff);
    if (position < 0)
        return;
    listView_.InsertRows(position, PasteBlock(ListBoxBuff));
    listView_.SetAllSelected(false);
    ListBoxBuff.clear();
    ListChanged();
}

// ---- opening items ----

std::vector<std::wstring> TMainForm::SelectedTexts() const
{
    // Copied, not referred to: a launch or its message box may let other messages change the
    // list while the caller walks these.
    std::vector<std::wstring> texts;
    for (int row : SelectedIndices())
        texts.push_back(items_[row]);
    return texts;
}

void TMainForm::TBOpenClick()
{
    if (items_.empty())
        return;
    for (const auto& item : SelectedTexts()) {
        if (!Exists(item))
            continue;
        auto result = reinterpret_cast<INT_PTR>(Shell().execute(hwnd_, L"open", item.c_str(), nullptr, nullptr, SW_SHOW));
        if (result <= 32)
            Shell().messageBox(hwnd_, Text(IDS_LAUNCH_FAILED).c_str(), Text(IDS_ERROR_CAPTION).c_str(),
                               MB_OK | MB_ICONERROR);
    }
}

void TMainForm::TBFolderClick()
{
    for (const auto& item : SelectedTexts()) {
        if (!Exists(item))
            continue;
        auto launch = ParentFolderLaunch(item, [](const std::wstring& folder) { return ProbeFolder(folder); });
        if (launch)
            Shell().execute(hwnd_, nullptr, launch->file.c_str(), nullptr, launch->directory.c_str(), SW_SHOWNORMAL);
    }
}

// ---- the list's keys and mouse ----

void TMainForm::ListBoxKeyDown(WPARAM key)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_APPS) {
        // A release of the right button at the list's corner with the keys held now: with
        // Ctrl the shell's menu opens there; without, drop targets a press left off come on.
        WPARAM keys = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0);
        SendMessageW(ListBox(), WM_RBUTTONUP, keys, MAKELPARAM(0, 0));
        return;
    }
    if (GetKeyState(VK_MENU) < 0)
        return;
    if (int command = ListKeyCommand(static_cast<unsigned>(key), ctrl, GetKeyState(VK_SHIFT) < 0))
        RunCommand(command);
}

void TMainForm::ListBoxKeyPress(wchar_t ch)
{
    if (ch == L'\r') {
        TBOpenClick();
        return;
    }
    // Letters go to the row whose name starts with what was typed (nothing changes, nothing
    // is saved); Ctrl's keys come as control characters and are no letters.
    if (ch < L' ' || GetKeyState(VK_CONTROL) < 0)
        return;
    int row = typeToFind_.Type(ch, GetTickCount(), items_.Texts(), listView_.Caret(), Collation());
    if (row >= 0)
        listView_.SelectOnly(row);
}

void TMainForm::FindNextClick()
{
    int row = typeToFind_.Next(items_.Texts(), listView_.Caret(), Collation());
    if (row >= 0)
        listView_.SelectOnly(row);
}

void TMainForm::ListBoxDblClick()
{
    TBOpenClick();
}

}  // namespace nesk
