// TListView: the main window's list control. An owner-drawn list box that mirrors an ItemList
// row for row, draws each row's icon and text in the theme's colours, and keeps the rows'
// font, the horizontal extent and the rows' icons. The window it lives in hears of keys and
// mouse buttons through its events; it knows nothing of that window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chrome/Dpi.h"
#include "chrome/win32/Accessibility.h"
#include "commands/win32/ShellIcons.h"
#include "list/ItemList.h"
#include "ole/DropEffects.h"
#include "platform/win32/Handles.h"

namespace nesk {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

class TListView : private IAccessibleParts {
public:
    using TKeyEvent = std::function<void(WPARAM key)>;
    using TCharEvent = std::function<void(wchar_t ch)>;
    using TNotifyEvent = std::function<void()>;
    // (x, y) in the list's client coordinates.
    using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;

    // The rows mirror `items`, which the owner keeps and changes only through this view.
    explicit TListView(ItemList& items) : items_(items), accessibility_(*this) {}
    ~TListView();
    TListView(const TListView&) = delete;
    TListView& operator=(const TListView&) = delete;

    // Creates the control as the child `id` of `parent`. The parent passes on the owner-draw
    // messages it gets (Measure, Draw, BackgroundBrush).
    void Create(HWND parent, int id, int dpi);
    HWND Handle() const { return list_; }

    // The rows' font: a face, and a size in points that stays when the DPI changes; the row
    // height follows both.
    void SetFontFace(const std::wstring& face) { fontFace_ = face; }
    void SetFontSize(int points);
    int FontSize() const { return fontSize_; }
    // A notch of zoom: one size smaller or larger, without the list blinking.
    void Zoom(bool smaller);
    // Another screen: the font's pixels, the row height and the icons' size follow.
    void SetDpi(int dpi);

    // Answers of the parent to the control's owner-draw messages; false for another control's.
    bool Measure(MEASUREITEMSTRUCT& measure) const;
    bool Draw(const DRAWITEMSTRUCT& draw);
    LRESULT BackgroundBrush(HDC dc) const;

    // Every row anew from the items; an edit keeps the scrolled position, a new list starts
    // at its top.
    void Reload(bool keepScroll);
    // The items and the rows change together, whichever way costs the control less.
    void RemoveRows(const std::vector<int>& rowsDescending);
    void InsertRows(int position, const std::vector<std::wstring>& texts);

    std::vector<int> SelectedIndices() const;
    void SetAllSelected(bool selected);
    // The row alone selected, with the caret and the anchor on it and scrolled into view, as
    // a plain click selects it.
    void SelectOnly(int row);
    // The row with the keyboard caret (0 in an empty list).
    int Caret() const;
    // The first row shown and the row after the last one.
    std::pair<int, int> VisibleRows() const;
    // The row that holds the point (client coordinates), the item count below the last row,
    // -1 outside the list (on the toolbar or the title bar).
    int RowAt(POINT clientPoint) const;
    int RowAtCursor() const;

    // The rows' icons: asked again for the rows that show now, after a change of the list.
    void RefreshIcons();
    // Every row's icon and missing state asked of the shell anew, whatever is known.
    void RereadIcons();
    const TIconRows& IconRows() const { return *iconRows_; }
    // The scrolling width: twice the widest text, so a long text can be read to its end.
    void UpdateHorizontalExtent();
    int HorizontalExtent() const;

    void SetOnKeyDown(TKeyEvent handler) { onKeyDown_ = std::move(handler); }
    void SetOnKeyPress(TCharEvent handler) { onKeyPress_ = std::move(handler); }
    // After the list has selected the row that was double-clicked.
    void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }
    // A press before the list sees it; a release after the list has let the mouse go.
    void SetOnMouseDown(TMouseEvent handler) { onMouseDown_ = std::move(handler); }
    void SetOnMouseUp(TMouseEvent handler) { onMouseUp_ = std::move(handler); }
    void SetOnMouseLeave(TNotifyEvent handler) { onMouseLeave_ = std::move(handler); }
    // A left press on a selected row (no Shift or Ctrl) that moved past the drag distance: the
    // selection is to be dragged out. The list has let the mouse go; the handler runs the drag.
    void SetOnDragOut(TNotifyEvent handler) { onDragOut_ = std::move(handler); }

private:
    class BatchOfRows;
    static LRESULT CALLBACK Proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    void MouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The left press that may start a drag: true when the list must not see it.
    bool LeftPressWaits(WPARAM wParam, LPARAM lParam);
    // A message while such a press waits; true when it was ours.
    bool WaitingPressMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintEmpty(HDC dc);
    // The rows as a screen reader hears them.
    int PartCount() override;
    std::wstring PartName(int index) override;
    long PartRole(int index) override;
    long PartState(int index) override;
    RECT PartScreenRect(int index) override;
    int FocusedPart() override;
    int SelectedPart() override;
    void DrawRow(const DRAWITEMSTRUCT& item);
    int CharWidth(HDC dc, wchar_t ch);
    int Px(int pixelsAt96) const { return ScaleForDpi(pixelsAt96, dpi_); }

    ItemList& items_;
    HWND list_ = nullptr;
    int id_ = 0;
    int dpi_ = kDefaultDpi;
    WNDPROC originalProc_ = nullptr;
    std::unique_ptr<TIconRows> iconRows_;
    bool trackingMouseLeave_ = false;
    // A left press on a selected row that waits to become a drag or a click: where and on
    // which row it was, -1 when none waits.
    int waitingRow_ = -1;
    POINT pressPoint_{};

    UniqueFont font_;
    std::wstring fontFace_;
    int fontSize_ = 9;  // points
    int fontGeneration_ = 0;  // a new font, a new number
    // Advance widths of characters in the font, filled a block at a time as texts need them;
    // they make the horizontal extent an estimate first (see UpdateHorizontalExtent).
    std::vector<int16_t> charWidths_;
    int charWidthsFont_ = 0;
    // The widest text as last measured, for the items' version and the font it was measured in.
    int widestText_ = 0;
    uint64_t widestVersion_ = 0;
    int widestFont_ = 0;

    TKeyEvent onKeyDown_;
    TCharEvent onKeyPress_;
    TNotifyEvent onDblClick_;
    TMouseEvent onMouseDown_;
    TMouseEvent onMouseUp_;
    TNotifyEvent onMouseLeave_;
    TNotifyEvent onDragOut_;
    TAccessibility accessibility_;  // last member: it goes first, while the rows can still answer
};

}  // namespace nesk
