// TListView: the list control, its rows, their drawing and the cost model of changing them.
#include "app/ListView.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

#include "chrome/win32/Theme.h"
#include "commands/RowPictures.h"
#include "commands/Zoom.h"
#include "exchange/OutgoingDrag.h"
#include "platform/win32/Guarded.h"

namespace nesk {
namespace {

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

int HeightFromPoints(int points, int dpi)
{
    return -MulDiv(points, dpi, 72);
}

}  // namespace

TListView::~TListView()
{
    // The parent normally took the control with it; one still standing must not call us.
    if (list_ && IsWindow(list_) && GetWindowLongPtrW(list_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
        SetWindowLongPtrW(list_, GWLP_USERDATA, 0);
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
    }
}

void TListView::Create(HWND parent, int id, int dpi)
{
    id_ = id;
    dpi_ = dpi;
    // LBS_HASSTRINGS although we draw the rows: other programs and accessibility tools read
    // the items with LB_GETTEXT.
    list_ = CreateWindowExW(0, L"LISTBOX", nullptr,
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    SetFontSize(fontSize_);
    iconRows_ = std::make_unique<TIconRows>(theme::kListBackground, Px(kRowIconSize));
    // Subclassed the plain way, with the view found through the list's user data: under Wine
    // both window properties and the common controls' subclass helper (built on them) cost
    // tens of microseconds on every message, which made filling the list many times slower.
    SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    originalProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

// ---- the font and the owner drawing ----

void TListView::SetFontSize(int points)
{
    fontSize_ = points;
    if (!list_)
        return;  // the font is made when the control is
    LOGFONTW font{};
    font.lfHeight = HeightFromPoints(points, dpi_);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, fontFace_.c_str(), LF_FACESIZE);
    // The old font goes only after the list has taken the new one.
    UniqueFont previous = std::move(font_);
    font_.reset(CreateFontIndirectW(&font));
    ++fontGeneration_;
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, Px(RowHeightForFontSize(points)));
    InvalidateRect(list_, nullptr, TRUE);
}

void TListView::Zoom(bool smaller)
{
    // Redraw held off rather than the list hidden: hiding it would take the keyboard focus.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SetFontSize(ZoomedFontSize(fontSize_, smaller));
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void TListView::SetDpi(int dpi)
{
    dpi_ = dpi;
    SetFontSize(fontSize_);  // points stay; the font's pixels and the row height follow
    iconRows_ = std::make_unique<TIconRows>(theme::kListBackground, Px(kRowIconSize));
}

bool TListView::Measure(MEASUREITEMSTRUCT& measure) const
{
    if (measure.CtlType != ODT_LISTBOX || measure.CtlID != static_cast<UINT>(id_))
        return false;
    measure.itemHeight = Px(RowHeightForFontSize(fontSize_));
    return true;
}

bool TListView::Draw(const DRAWITEMSTRUCT& draw)
{
    if (draw.CtlType != ODT_LISTBOX || draw.CtlID != static_cast<UINT>(id_))
        return false;
    DrawRow(draw);
    return true;
}

LRESULT TListView::BackgroundBrush(HDC dc) const
{
    SetBkColor(dc, theme::kListBackground);
    return reinterpret_cast<LRESULT>(theme::ListBackgroundBrush());
}

void TListView::DrawRow(const DRAWITEMSTRUCT& item)
{
    if (item.itemID == static_cast<UINT>(-1))
        return;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    HDC dc = item.hDC;
    RECT row = item.rcItem;
    FillSolid(dc, row, selected ? theme::kHighlight : theme::kListBackground);
    auto textOf = [this](int index) { return items_[index]; };
    if (iconRows_)
        iconRows_->Draw(dc, textOf, static_cast<int>(items_.size()), static_cast<int>(item.itemID), row.left + Px(1),
                        row.top + Px(1));
    if (item.itemID < items_.size()) {
        const std::wstring text = items_[item.itemID];
        SetBkColor(dc, selected ? theme::kHighlight : theme::kListBackground);
        SetTextColor(dc, selected ? theme::kHighlightText : theme::kListText);
        SelectedObject font(dc, font_.get());
        ExtTextOutW(dc, row.left + Px(1 + kRowIconSize), row.top + Px(1), ETO_CLIPPED, &row, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
    }
}

// ---- rows ----

// Tens of thousands of rows may go in or out at once, and none of that is any business of our
// subclass: under Wine the hop from it to the control's own procedure cost more than the
// control's own work, so the subclass steps aside meanwhile, and the control draws nothing.
class TListView::BatchOfRows {
public:
    explicit BatchOfRows(TListView& view) : view_(view)
    {
        SendMessageW(view_.list_, WM_SETREDRAW, FALSE, 0);
        if (view_.originalProc_)
            SetWindowLongPtrW(view_.list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(view_.originalProc_));
    }
    ~BatchOfRows()
    {
        if (view_.originalProc_)
            SetWindowLongPtrW(view_.list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
        SendMessageW(view_.list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(view_.list_, nullptr, TRUE);
    }
    BatchOfRows(const BatchOfRows&) = delete;
    BatchOfRows& operator=(const BatchOfRows&) = delete;

private:
    TListView& view_;
};

void TListView::Reload(bool keepScroll)
{
    int top = static_cast<int>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0));
    BatchOfRows batch(*this);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    SendMessageW(list_, LB_INITSTORAGE, items_.size(), 2 * items_.EncodedBytes());
    std::wstring text;
    for (size_t row = 0; row < items_.size(); ++row) {
        items_.TextInto(row, text);
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (keepScroll)
        SendMessageW(list_, LB_SETTOPINDEX, std::min<int>(top, std::max<int>(static_cast<int>(items_.size()) - 1, 0)), 0);
}

void TListView::RemoveRows(const std::vector<int>& rowsDescending)
{
    if (rowsDescending.empty())
        return;
    size_t before = items_.size();
    items_.EraseRows(rowsDescending);
    if (DeleteOneByOne(before, rowsDescending)) {
        BatchOfRows batch(*this);
        for (int row : rowsDescending)
            SendMessageW(list_, LB_DELETESTRING, row, 0);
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
    Reload(true);
    for (int row : selected)
        SendMessageW(list_, LB_SETSEL, TRUE, row);
}

void TListView::InsertRows(int position, const std::vector<std::wstring>& texts)
{
    if (texts.empty())
        return;
    position = std::clamp<int>(position, 0, static_cast<int>(items_.size()));
    size_t before = items_.size();
    items_.Insert(position, texts);
    if (InsertOneByOne(before, position, texts.size())) {
        BatchOfRows batch(*this);
        SendMessageW(list_, LB_INITSTORAGE, texts.size(), 0);
        for (size_t k = 0; k < texts.size(); ++k)
            SendMessageW(list_, LB_INSERTSTRING, position + k, reinterpret_cast<LPARAM>(texts[k].c_str()));
        return;
    }
    std::vector<int> selected = SelectedIndices();
    Reload(true);
    for (int row : selected)
        SendMessageW(list_, LB_SETSEL, TRUE, row >= position ? row + static_cast<int>(texts.size()) : row);
}

std::vector<int> TListView::SelectedIndices() const
{
    int count = static_cast<int>(SendMessageW(list_, LB_GETSELCOUNT, 0, 0));
    std::vector<int> selected(count > 0 ? count : 0);
    if (count > 0)
        SendMessageW(list_, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(selected.data()));
    return selected;
}

void TListView::SetAllSelected(bool selected)
{
    SendMessageW(list_, LB_SETSEL, selected ? TRUE : FALSE, -1);
}

void TListView::SelectOnly(int row)
{
    if (row < 0 || row >= static_cast<int>(items_.size()))
        return;
    SendMessageW(list_, LB_SETSEL, FALSE, -1);
    SendMessageW(list_, LB_SETSEL, TRUE, row);
    SendMessageW(list_, LB_SETANCHORINDEX, row, 0);
    SendMessageW(list_, LB_SETCARETINDEX, row, FALSE);  // FALSE: scrolled fully into view
    if (GetFocus() == list_)
        TAccessibility::FocusMoved(list_, OBJID_CLIENT, row);
}

int TListView::Caret() const
{
    int caret = static_cast<int>(SendMessageW(list_, LB_GETCARETINDEX, 0, 0));
    return caret < 0 ? 0 : caret;
}

std::pair<int, int> TListView::VisibleRows() const
{
    int count = static_cast<int>(items_.size());
    int top = static_cast<int>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0));
    int rowHeight = static_cast<int>(SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(list_, &client);
    if (rowHeight <= 0)
        return {0, 0};
    int rows = (client.bottom + rowHeight - 1) / rowHeight;
    top = std::clamp(top, 0, count);
    return {top, std::min(count, top + rows)};
}

int TListView::RowAtCursor() const
{
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(list_, &point);
    return RowAt(point);
}

int TListView::RowAt(POINT point) const
{
    RECT client;
    GetClientRect(list_, &client);
    if (!PtInRect(&client, point))
        return -1;
    int count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
    int top = static_cast<int>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0));
    for (int row = top < 0 ? 0 : top; row < count; ++row) {
        RECT rowRect;
        if (SendMessageW(list_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rowRect)) == LB_ERR)
            break;
        if (PtInRect(&rowRect, point))
            return row;
        if (rowRect.top >= client.bottom)
            break;
    }
    return count;
}

// ---- icons and the horizontal extent ----

void TListView::RefreshIcons()
{
    if (!iconRows_)
        return;
    iconRows_->Refresh();
    auto [first, last] = VisibleRows();
    iconRows_->Ensure([this](int row) { return items_[row]; }, static_cast<int>(items_.size()), first, last);
    InvalidateRect(list_, nullptr, FALSE);
}

void TListView::RereadIcons()
{
    if (!iconRows_)
        return;
    iconRows_->Reset();
    auto [first, last] = VisibleRows();
    iconRows_->Ensure([this](int row) { return items_[row]; }, static_cast<int>(items_.size()), first, last);
    InvalidateRect(list_, nullptr, FALSE);
}

int TListView::CharWidth(HDC dc, wchar_t ch)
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

void TListView::UpdateHorizontalExtent()
{
    // Measuring every text through GDI is what made long lists slow to show and to edit. The
    // advance widths of their characters add up to each text's width as GDI measures it, for
    // the scripts HasPlainWidth lets through; texts with other characters are measured, and
    // so are the widest few, which must agree, or else every text is measured (WidestText).
    if (widestVersion_ == items_.Version() && widestFont_ == fontGeneration_) {
        SendMessageW(list_, LB_SETHORIZONTALEXTENT, 2 * widestText_, 0);
        return;
    }
    if (charWidthsFont_ != fontGeneration_) {
        charWidths_.assign(0x10000, kUnknownWidth);
        charWidthsFont_ = fontGeneration_;
    }
    ClientDC dc(list_);
    SelectedObject font(dc.Get(), font_.get());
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
    widestFont_ = fontGeneration_;
    SendMessageW(list_, LB_SETHORIZONTALEXTENT, 2 * widest, 0);
}

int TListView::HorizontalExtent() const
{
    return static_cast<int>(SendMessageW(list_, LB_GETHORIZONTALEXTENT, 0, 0));
}

// ---- the subclass: keys and mouse buttons go to the events ----

void TListView::MouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSELEAVE) {
        trackingMouseLeave_ = false;
        if (onMouseLeave_)
            onMouseLeave_();
        return;
    }
    if (!trackingMouseLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, list_, 0};
        trackingMouseLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    TShiftState shift = KeysToShiftState(static_cast<uint32_t>(wParam) | (GetKeyState(VK_MENU) < 0 ? 0x20 : 0));
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    auto fire = [&](const TMouseEvent& handler, TMouseButton button) {
        if (handler)
            handler(button, shift, x, y);
    };
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: fire(onMouseDown_, mbLeft); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: fire(onMouseDown_, mbRight); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: fire(onMouseDown_, mbMiddle); break;
    case WM_LBUTTONUP: fire(onMouseUp_, mbLeft); break;
    case WM_RBUTTONUP: fire(onMouseUp_, mbRight); break;
    case WM_MBUTTONUP: fire(onMouseUp_, mbMiddle); break;
    }
}

bool TListView::LeftPressWaits(WPARAM wParam, LPARAM lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int row = RowAt(point);
    bool onRow = row >= 0 && row < static_cast<int>(items_.size());
    bool selected = onRow && SendMessageW(list_, LB_GETSEL, row, 0) > 0;
    if (DecideLeftPress(onRow, selected, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0) != LeftPress::WaitForDrag)
        return false;
    // What the list's own press would have done besides selecting.
    SetFocus(list_);
    SetCapture(list_);
    waitingRow_ = row;
    pressPoint_ = point;
    return true;
}

bool TListView::WaitingPressMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (waitingRow_ < 0)
        return false;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_MOUSEMOVE:
        if (!(wParam & MK_LBUTTON) || !BeyondDragDistance(point.x - pressPoint_.x, point.y - pressPoint_.y,
                                                          GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)))
            return true;
        waitingRow_ = -1;
        ReleaseCapture();
        if (onDragOut_)
            Guarded([&] { onDragOut_(); });
        return true;
    case WM_LBUTTONUP: {
        // No drag: the click selects its row alone, as the list would have on the press.
        int row = waitingRow_;
        waitingRow_ = -1;
        ReleaseCapture();
        if (row < static_cast<int>(items_.size()))
            SelectOnly(row);
        Guarded([&] { MouseMessage(message, wParam, lParam); });
        return true;
    }
    case WM_CAPTURECHANGED:
        waitingRow_ = -1;
        return false;
    }
    return false;
}

void TListView::PaintEmpty(HDC dc)
{
    RECT client;
    GetClientRect(list_, &client);
    FillSolid(dc, client, theme::kListBackground);
}

// ---- what a screen reader is told of the rows ----

int TListView::PartCount()
{
    return static_cast<int>(items_.size());
}

std::wstring TListView::PartName(int index)
{
    return index >= 0 && index < PartCount() ? items_[index] : std::wstring();
}

long TListView::PartRole(int)
{
    return ROLE_SYSTEM_LISTITEM;
}

long TListView::PartState(int index)
{
    long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE |
                 STATE_SYSTEM_FOCUSABLE;
    if (SendMessageW(list_, LB_GETSEL, index, 0) > 0)
        state |= STATE_SYSTEM_SELECTED;
    if (index == FocusedPart())
        state |= STATE_SYSTEM_FOCUSED;
    auto [first, last] = VisibleRows();
    if (index < first || index >= last)
        state |= STATE_SYSTEM_OFFSCREEN;
    return state;
}

RECT TListView::PartScreenRect(int index)
{
    RECT rect{};
    if (SendMessageW(list_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return RECT{};
    MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int TListView::FocusedPart()
{
    if (GetFocus() != list_ || items_.empty())
        return -1;
    return Caret();
}

int TListView::SelectedPart()
{
    std::vector<int> selected = SelectedIndices();
    return selected.empty() ? -1 : selected.front();
}

LRESULT CALLBACK TListView::Proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<TListView*>(GetWindowLongPtrW(list, GWLP_USERDATA));
    if (!view)
        return DefWindowProcW(list, message, wParam, lParam);
    WNDPROC original = view->originalProc_;
    if (view->WaitingPressMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_KEYDOWN:
        if (view->onKeyDown_)
            Guarded([&] { view->onKeyDown_(wParam); });
        break;
    case WM_CHAR:
        if (view->onKeyPress_)
            Guarded([&] { view->onKeyPress_(static_cast<wchar_t>(wParam)); });
        // Letters find rows by their names (the owner's); the list's own search would match
        // the start of the whole path, the same "C:\" everywhere.
        if (static_cast<wchar_t>(wParam) >= L' ')
            return 0;
        break;
    case WM_GETOBJECT:
        if (LRESULT answer = Guarded<LRESULT>(0, [&] { return view->accessibility_.Answer(list, wParam, lParam, OBJID_CLIENT); }))
            return answer;
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // An empty list draws a light focus rectangle of its own where the first row would be
        // (Wine); the dark list has no light frame anywhere.
        if (view->items_.empty()) {
            if (message == WM_PRINTCLIENT) {
                view->PaintEmpty(reinterpret_cast<HDC>(wParam));
            } else {
                PaintDC paint(list);
                view->PaintEmpty(paint.Get());
            }
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The same rectangle, drawn straight onto the screen as the focus comes and goes.
        LRESULT result = CallWindowProcW(original, list, message, wParam, lParam);
        if (view->items_.empty())
            InvalidateRect(list, nullptr, TRUE);
        else if (message == WM_SETFOCUS)
            TAccessibility::FocusMoved(list, OBJID_CLIENT, view->Caret());
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        // A press like any other first; the click selects, as it would without us; then the
        // selection opens.
        Guarded([&] { view->MouseMessage(message, wParam, lParam); });
        LRESULT result = CallWindowProcW(original, list, message, wParam, lParam);
        if (view->onDblClick_)
            Guarded([&] { view->onDblClick_(); });
        return result;
    }
    case WM_LBUTTONDOWN:
        Guarded([&] { view->MouseMessage(message, wParam, lParam); });
        // A press on the selection may be the start of a drag of all of it: the list would
        // narrow the selection to this row, so it does not see the press.
        if (Guarded<bool>(false, [&] { return view->LeftPressWaits(wParam, lParam); }))
            return 0;
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Ours first: the drop targets go off before the list does anything with the press,
        // and a right-button drag runs inside this press. A press soon after a click of the
        // same button comes as a double click, and is the same press.
        Guarded([&] { view->MouseMessage(message, wParam, lParam); });
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        // The list's own release first (it lets the mouse go and settles the selection).
        LRESULT result = CallWindowProcW(original, list, message, wParam, lParam);
        Guarded([&] { view->MouseMessage(message, wParam, lParam); });
        return result;
    }
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        Guarded([&] { view->MouseMessage(message, wParam, lParam); });
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(list, GWLP_USERDATA, 0);
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        break;
    }
    return CallWindowProcW(original, list, message, wParam, lParam);
}

}  // namespace nesk
