// TMainForm: the editing commands, opening items, the list's keys, and the rows' icons.
#include "app/MainForm.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>

#include "app/DataFolder.h"
#include "chrome/win32/Texts.h"
#include "chrome/win32/Theme.h"
#include "commands/CutBuffer.h"
#include "commands/ItemCommands.h"
#include "commands/ItemPaths.h"
#include "commands/RowPictures.h"
#include "commands/win32/ShellActions.h"
#include "platform/ExistenceProbe.h"
#include "platform/Probes.h"
#include "platform/Services.h"
#include "platform/win32/Guarded.h"
#include "resource.h"

namespace nesk {
namespace {

// An item is opened only when it is a text the shell may have and names something that is there.
bool Exists(const std::wstring& path)
{
    return MayOpen(path) && (ProbeFolder(path) || ProbeFile(path));
}

// What the list control's work costs under Wine (measured on 20,000 rows of about 70
// characters, in tenths of a microsecond): emptying it costs 3 a row, filling it 6 a row;
// deleting or inserting one row costs 7 (inserting 9) plus moving every row behind it, about
// 1 per 400 rows. Edits take whichever way costs less: a block or every tenth row of 20,000
// goes one by one in a third of a refill, every other row is quicker filled anew.
constexpr double kEmptyRow = 3, kFillRow = 6, kDeleteRow = 7, kInsertRow = 9, kMoveRow = 1.0 / 400;

bool DeleteOneByOne(size_t count, const std::vector<int>& rowsDescending)
{
    // Deleting from the bottom up, each row moves the rows that stay behind it.
    double oneByOne = 0;
    double left = static_cast<double>(count);
    for (int row : rowsDescending) {
        left -= 1;
        oneByOne += kDeleteRow + kMoveRow * std::max(left - row, 0.0);
    }
    return oneByOne < kEmptyRow * static_cast<double>(count) + kFillRow * std::max(left, 0.0);
}

bool InsertOneByOne(size_t count, size_t position, size_t inserted)
{
    double oneByOne = static_cast<double>(inserted) * (kInsertRow + kMoveRow * static_cast<double>(count - position));
    return oneByOne < kEmptyRow * static_cast<double>(count) + kFillRow * static_cast<double>(count + inserted);
}

// Characters whose width in a text is their own advance width, whatever stands around them:
// no shaping, combining or joining, no surrogate halves, and drawn from the list font itself
// (Latin, kana, CJK ideographs, full- and half-width forms).
// In the table of character widths: not asked yet, and not to be added up.
constexpr int16_t kUnknownWidth = -1;
constexpr int16_t kNoPlainWidth = -2;

bool HasPlainWidth(wchar_t ch)
{
    auto value = static_cast<uint32_t>(ch);
    return (value >= 0x20 && value < 0x7F) || (value >= 0xA0 && value < 0x300) || (value >= 0x3000 && value < 0x3100) ||
           (value >= 0x4E00 && value < 0xA000) || (value >= 0xFF00 && value < 0xFFF0);
}

}  // namespace

void TMainForm::CreateListDisplay()
{
    iconRows_ = std::make_unique<TIconRows>(theme::kListBackground, Px(kRowIconSize));
    // Subclassed the plain way, with the window found through the list's user data: under
    // Wine both window properties and the common controls' subclass helper (built on them)
    // cost tens of microseconds on every message, which made filling the list many times slower.
    SetWindowLongPtrW(listBox_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listBoxProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(listBox_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListBoxProc)));
}

// ---- rows of the list control ----

// Tens of thousands of rows may go in or out at once, and none of that is any business of our
// subclass: under Wine the hop from it to the control's own procedure cost more than the
// control's own work, so the subclass steps aside meanwhile, and the control draws nothing.
class TMainForm::BatchOfRows {
public:
    explicit BatchOfRows(TMainForm& form) : form_(form)
    {
        SendMessageW(form_.listBox_, WM_SETREDRAW, FALSE, 0);
        if (form_.listBoxProc_)
            SetWindowLongPtrW(form_.listBox_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(form_.listBoxProc_));
    }
    ~BatchOfRows()
    {
        if (form_.listBoxProc_)
            SetWindowLongPtrW(form_.listBox_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListBoxProc));
        SendMessageW(form_.listBox_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(form_.listBox_, nullptr, TRUE);
    }
    BatchOfRows(const BatchOfRows&) = delete;
    BatchOfRows& operator=(const BatchOfRows&) = delete;

private:
    TMainForm& form_;
};

void TMainForm::ReloadListControl(bool keepScroll)
{
    int top = static_cast<int>(SendMessageW(listBox_, LB_GETTOPINDEX, 0, 0));
    BatchOfRows batch(*this);
    SendMessageW(listBox_, LB_RESETCONTENT, 0, 0);
    SendMessageW(listBox_, LB_INITSTORAGE, items_.size(), 2 * items_.EncodedBytes());
    std::wstring text;
    for (size_t row = 0; row < items_.size(); ++row) {
        items_.TextInto(row, text);
        SendMessageW(listBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (keepScroll)
        SendMessageW(listBox_, LB_SETTOPINDEX, std::min<int>(top, std::max<int>(static_cast<int>(items_.size()) - 1, 0)), 0);
}

void TMainForm::RemoveRows(const std::vector<int>& rowsDescending)
{
    if (rowsDescending.empty())
        return;
    size_t before = items_.size();
    items_.EraseRows(rowsDescending);
    if (DeleteOneByOne(before, rowsDescending)) {
        BatchOfRows batch(*this);
        for (int row : rowsDescending)
            SendMessageW(listBox_, LB_DELETESTRING, row, 0);
        return;
    }
    // The rows that stay keep their selection.
    std::vector<char> gone(before, 0);
    for (int row : rowsDescending)
        gone[row] = 1;
    std::vector<int> newRow(before, -1);
    for (size_t row = 0, kept = 0; row < before; ++row)
        if (!gone[row])
            newRow[row] = static_cast<int>(kept++);
    std::vector<int> selected;
    for (int row : SelectedIndices())
        if (row >= 0 && static_cast<size_t>(row) < before && newRow[row] >= 0)
            selected.push_back(newRow[row]);
    ReloadListControl(true);
    for (int row : selected)
        SendMessageW(listBox_, LB_SETSEL, TRUE, row);
}

void TMainForm::InsertRows(int position, const std::vector<std::wstring>& texts)
{
    if (texts.empty())
        return;
    position = std::clamp<int>(position, 0, static_cast<int>(items_.size()));
    size_t before = items_.size();
    items_.Insert(position, texts);
    if (InsertOneByOne(before, position, texts.size())) {
        BatchOfRows batch(*this);
        SendMessageW(listBox_, LB_INITSTORAGE, texts.size(), 0);
        for (size_t k = 0; k < texts.size(); ++k)
            SendMessageW(listBox_, LB_INSERTSTRING, position + k, reinterpret_cast<LPARAM>(texts[k].c_str()));
        return;
    }
    std::vector<int> selected = SelectedIndices();
    ReloadListControl(true);
    for (int row : selected)
        SendMessageW(listBox_, LB_SETSEL, TRUE, row >= position ? row + static_cast<int>(texts.size()) : row);
}

std::pair<int, int> TMainForm::VisibleRows() const
{
    int count = static_cast<int>(items_.size());
    int top = static_cast<int>(SendMessageW(listBox_, LB_GETTOPINDEX, 0, 0));
    int rowHeight = static_cast<int>(SendMessageW(listBox_, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(listBox_, &client);
    if (rowHeight <= 0)
        return {0, 0};
    int rows = (client.bottom + rowHeight - 1) / rowHeight;
    top = std::clamp(top, 0, count);
    return {top, std::min(count, top + rows)};
}

// ---- icons and the horizontal extent ----

void TMainForm::RebuildIcons()
{
    if (iconRows_) {
        iconRows_->Refresh();
        auto [first, last] = VisibleRows();
        iconRows_->Ensure([this](int row) { return items_[row]; }, static_cast<int>(items_.size()), first, last);
        InvalidateRect(listBox_, nullptr, FALSE);
    }
    UpdateHorizontalExtent();
}

void TMainForm::DrawItemIcon(HDC dc, int index, int x, int y)
{
    if (iconRows_)
        iconRows_->Draw(dc, [this](int row) { return items_[row]; }, static_cast<int>(items_.size()), index, x, y);
}

int TMainForm::CharWidth(HDC dc, wchar_t ch)
{
    auto unit = static_cast<uint16_t>(ch);
    if (charWidths_[unit] == kUnknownWidth) {
        UINT first = unit & ~0xFFu;
        INT widths[256] = {};
        bool known = GetCharWidth32W(dc, first, first + 255, widths) != 0;
        for (int k = 0; k < 256; ++k)
            charWidths_[first + k] = static_cast<int16_t>(!HasPlainWidth(static_cast<wchar_t>(first + k)) ? kNoPlainWidth
                                                          : known ? std::clamp(widths[k], 0, 32767) : 0);
    }
    return charWidths_[unit];
}

void TMainForm::UpdateHorizontalExtent()
{
    // Measuring every text through GDI is what made long lists slow to show and to edit. The
    // advance widths of their characters add up to each text's width as GDI measures it, for
    // the scripts HasPlainWidth lets through; texts with other characters are measured, and
    // so are the widest few, which must agree, or else every text is measured (WidestText).
    if (widestVersion_ == items_.Version() && widestFont_ == listFontGeneration_) {
        SendMessageW(listBox_, LB_SETHORIZONTALEXTENT, 2 * widestText_, 0);
        return;
    }
    if (charWidthsFont_ != listFontGeneration_) {
        charWidths_.assign(0x10000, kUnknownWidth);
        charWidthsFont_ = listFontGeneration_;
    }
    ClientDC dc(listBox_);
    SelectedObject font(dc.Get(), listFont_.get());
    std::vector<int> estimates(items_.size(), 0);
    std::vector<char> unsure(items_.size(), 0);
    std::wstring text;
    for (size_t row = 0; row < items_.size(); ++row) {
        items_.TextInto(row, text);
        int sum = 0;
        for (wchar_t ch : text) {
            int width = charWidths_[static_cast<uint16_t>(ch)];
            if (width == kUnknownWidth)
                width = CharWidth(dc.Get(), ch);
            if (width == kNoPlainWidth)
                unsure[row] = 1;  // measured as a whole
            else
                sum += width;
        }
        estimates[row] = sum;
    }
    int widest = WidestText(estimates, unsure, [&](size_t row) {
        std::wstring text = items_[row];
        SIZE size{};
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    });
    widestText_ = widest;
    widestVersion_ = items_.Version();
    widestFont_ = listFontGeneration_;
    SendMessageW(listBox_, LB_SETHORIZONTALEXTENT, 2 * widest, 0);
}

int TMainForm::HorizontalExtent() const
{
    return static_cast<int>(SendMessageW(listBox_, LB_GETHORIZONTALEXTENT, 0, 0));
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
        SendMessageW(listBox_, LB_SETSEL, TRUE, -1);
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
    RemoveRows(removal.rows);
    RebuildIcons();
    SaveList();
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
    RemoveRows(missing);
    RebuildIcons();
    SaveList();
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
    GetWindowRect(listBox_, &list);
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
    SendMessageW(listBox_, LB_SETSEL, FALSE, -1);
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
        RemoveRows(gone);
    } else {
        items_.Assign(merged);
        ReloadListControl(true);
    }
    RebuildIcons();
    SaveList();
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
    RemoveRows(plan.rows);
    RebuildIcons();
    SaveList();
}

void TMainForm::TBPasteClick()
{
    LoadCutBuffer(MBuffFile, ListBoxBuff);
    int position = PastePosition(static_cast<int>(items_.size()), SelectedIndices(), ListBoxBuff);
    if (position < 0)
        return;
    InsertRows(position, PasteBlock(ListBoxBuff));
    SendMessageW(listBox_, LB_SETSEL, FALSE, -1);
    ListBoxBuff.clear();
    RebuildIcons();
    SaveList();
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
        SendMessageW(listBox_, WM_RBUTTONUP, keys, MAKELPARAM(0, 0));
        return;
    }
    if (!ctrl)
        return;
    if (int command = ListCtrlKeyCommand(static_cast<unsigned>(key)))
        RunCommand(command);
}

void TMainForm::ListBoxKeyPress(wchar_t ch)
{
    if (ch == L'\r')
        TBOpenClick();
}

void TMainForm::ListBoxDblClick()
{
    TBOpenClick();
}

LRESULT CALLBACK TMainForm::ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(list, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(list, message, wParam, lParam);
    WNDPROC original = form->listBoxProc_;
    switch (message) {
    case WM_KEYDOWN:
        Guarded([&] { form->ListBoxKeyDown(wParam); });
        break;
    case WM_CHAR:
        Guarded([&] { form->ListBoxKeyPress(static_cast<wchar_t>(wParam)); });
        break;
    case WM_LBUTTONDBLCLK: {
        // The click selects first, as it would without us; then the selection opens.
        LRESULT result = CallWindowProcW(original, list, message, wParam, lParam);
        Guarded([&] { form->ListBoxDblClick(); });
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Ours first: the drop targets go off before the list does anything with the press,
        // and a right-button drag runs inside this press.
        Guarded([&] { form->ListBoxMouseMessage(message, wParam, lParam); });
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        // The list's own release first (it lets the mouse go and settles the selection).
        LRESULT result = CallWindowProcW(original, list, message, wParam, lParam);
        Guarded([&] { form->ListBoxMouseMessage(message, wParam, lParam); });
        return result;
    }
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        Guarded([&] { form->ListBoxMouseMessage(message, wParam, lParam); });
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(list, GWLP_USERDATA, 0);
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        break;
    }
    return CallWindowProcW(original, list, message, wParam, lParam);
}

}  // namespace nesk
