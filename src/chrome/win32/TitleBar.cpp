/*
 * Draws a title bar of its own at the top of a window's client area and makes it behave like the
 * system's. NcCalcSize takes the caption out of the frame, and NcHitTest maps points to caption,
 * resize edges or buttons. Paint, MouseDown, MouseMove, MouseUp, MouseLeave and CancelTracking
 * keep the hover and press state in hot_ and pressed_, which Paint and the accessible Parts both
 * read. Attach must come first: it sets window_, the DPI, font and icon, and creates the tooltip
 * that Resized later moves. The tooltip gets mouse messages only through Relay.
 */
#include "chrome/win32/TitleBar.h"

#include <commctrl.h>
#include <dwmapi.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <iterator>

#include "chrome/win32/Accessibility.h"
#include "chrome/win32/Dpi.h"
#include "chrome/win32/Texts.h"
#include "chrome/win32/Theme.h"
#include "chrome/win32/Toolbar.h"
#include "platform/win32/Handles.h"
#include "resource.h"

namespace nesk {
namespace {

// Copies the four edges field by field, so a Box from the layout can go to GDI calls.
RECT ToRect(const Box& box)
{
    return RECT{box.left, box.top, box.right, box.bottom};
}

// Starts from the system caption font for this DPI but forces normal weight and a character height
// of 12 pixels at 96 DPI, scaled; the height is negative because a negative lfHeight sets the
// character height, not the cell height.
UniqueFont CreateCaptionFont(int dpi)
{
    LOGFONTW caption = CaptionFontForDpi(dpi);
    caption.lfWeight = FW_NORMAL;
    caption.lfHeight = -ScaleForDpi(12, dpi);
    return UniqueFont(CreateFontIndirectW(&caption));
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The frame left around the client area: the resize border on the left, right and bottom.
RECT FrameThickness(HWND window, int dpi)
{
    RECT frame = WindowFrameForDpi(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                                   static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpi);
    // The top would hold the system's caption; ours lives in the client area instead.
    return RECT{-frame.left, 0, frame.right, frame.bottom};
}

// The order of kTitleButtons gives each button's accessible index: 0 tray, 1 minimize, 2 maximize,
// 3 close.
struct TitleButton {
    TitlePart part;
    TextId hint;
};

constexpr TitleButton kTitleButtons[] = {{TitlePart::TrayButton, IDS_TITLE_TRAY},
                                         {TitlePart::MinimizeButton, IDS_TITLE_MINIMIZE},
                                         {TitlePart::MaximizeButton, IDS_TITLE_MAXIMIZE},
                                         {TitlePart::CloseButton, IDS_TITLE_CLOSE}};

}  // namespace

// The buttons as a screen reader hears them: by their hints; the system's own title bar
// object knows nothing of a bar we draw ourselves.
class TTitleBar::Parts : public IAccessibleParts {
public:
    // Holds a reference to the bar that owns it through parts_, so the bar outlives it.
    explicit Parts(const TTitleBar& bar) : bar_(bar), accessibility_(*this) {}
    LRESULT Answer(WPARAM wParam, LPARAM lParam)
    {
        // Answers as the title bar object, the one id the window routes here.
        return accessibility_.Answer(bar_.window_, wParam, lParam, OBJID_TITLEBAR);
    }

    int PartCount() override { return static_cast<int>(std::size(kTitleButtons)); }
    std::wstring PartName(int index) override { return Text(kTitleButtons[index].hint); }
    long PartRole(int) override { return ROLE_SYSTEM_PUSHBUTTON; }
    long PartState(int index) override
    {
        TitlePart part = kTitleButtons[index].part;
        long state = 0;
        if (bar_.hot_ == part)
            state |= STATE_SYSTEM_HOTTRACKED;
        if (bar_.pressed_ == part)
            state |= STATE_SYSTEM_PRESSED;
        return state;
    }
    RECT PartScreenRect(int index) override
    {
        // Layout boxes are in client coordinates; mapping the RECT as two POINTs turns both
        // corners into screen coordinates, which is what a screen reader expects.
        RECT rect = ToRect(bar_.Layout().Of(kTitleButtons[index].part));
        MapWindowPoints(bar_.window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

private:
    const TTitleBar& bar_;
    TAccessibility accessibility_;
};

TTitleBar::TTitleBar() = default;
TTitleBar::~TTitleBar() = default;

// Parts is built lazily on the first request; before Attach there is no window to answer for, so 0
// leaves the request to the system.
LRESULT TTitleBar::AnswerAccessibility(WPARAM wParam, LPARAM lParam)
{
    if (!window_)
        return 0;
    if (!parts_)
        parts_ = std::make_unique<Parts>(*this);
    return parts_->Answer(wParam, lParam);
}

// window_ must be set before SetDpi, which reads the class icon from it. SetDpi skips Resized here
// because tooltip_ is still empty; AddTooltips then lays the tools out itself.
void TTitleBar::Attach(HWND window)
{
    window_ = window;
    SetDpi(DpiOfWindow(window));
    AddTooltips();
}

void TTitleBar::SetDpi(int dpi)
{
    dpi_ = SaneDpi(dpi);
    captionFont_ = CreateCaptionFont(dpi_);
    // The icon's own drawing of the size, rather than the small icon stretched.
    HICON classIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window_, GCLP_HICON));
    // With no class icon captionIcon_ becomes null, and Paint falls back to the small class icon.
    int size = Px(16);
    captionIcon_.reset(classIcon ? static_cast<HICON>(CopyImage(classIcon, IMAGE_ICON, size, size, LR_COPYFROMRESOURCE))
                                 : nullptr);
    if (tooltip_)
        Resized();
}

TitleBarLayout TTitleBar::Layout() const
{
    RECT client{};
    GetClientRect(window_, &client);
    // Depends only on the client width and the DPI, so it is recomputed on each call rather than
    // stored.
    return LayOutTitleBar(client.right, dpi_);
}

int TTitleBar::ResizeBand() const
{
    RECT frame = FrameThickness(window_, dpi_);
    // A frame with no bottom thickness still gets a grab band of 4 pixels at 96 DPI, scaled.
    return frame.bottom > 0 ? frame.bottom : Px(4);
}

bool TTitleBar::Composited() const
{
    BOOL enabled = FALSE;
    // A failed query counts as not composited, so NcPaint then paints the border itself.
    return SUCCEEDED(DwmIsCompositionEnabled(&enabled)) && enabled;
}

bool TTitleBar::NcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // With wParam FALSE there is no proposed rectangle to adjust, and default handling applies.
    if (!wParam)
        return false;
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    RECT& proposed = params->rgrc[0];
    RECT frame = FrameThickness(window_, dpi_);
    // The proposed window rectangle shrinks into the client rectangle on three sides only; the top
    // is left alone, so the client area starts at the window's top edge and covers where the
    // caption was. Returning 0 keeps rgrc[0] as the new client area.
    proposed.left += frame.left;
    proposed.right -= frame.right;
    proposed.bottom -= frame.bottom;
    // A maximized window hangs its frame outside the screen; without a caption its top
    // would too, so the top gets the same border there.
    if (IsZoomed(window_))
        proposed.top += frame.bottom;
    *result = 0;
    return true;
}

bool TTitleBar::NcHitTest(LPARAM lParam, LRESULT* result)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window_, &point);
    // Buttons answer HTCLIENT, so their clicks arrive as client mouse messages for MouseDown and
    // MouseUp; None returns false and leaves the point to default handling.
    TitlePart part = HitTestTitleBar(Layout(), point.x, point.y, IsZoomed(window_) != FALSE, ResizeBand());
    switch (part) {
    case TitlePart::None: return false;
    case TitlePart::Caption: *result = HTCAPTION; return true;
    case TitlePart::Top: *result = HTTOP; return true;
    case TitlePart::TopLeft: *result = HTTOPLEFT; return true;
    case TitlePart::TopRight: *result = HTTOPRIGHT; return true;
    default: *result = HTCLIENT; return true;  // the buttons are ours to click
    }
}

bool TTitleBar::NcPaint(LRESULT* result)
{
    // With the desktop composited the system draws the (invisible) resize border itself.
    if (Composited())
        return false;
    // Paints through a window DC so the border outside the client area can be reached.
    WindowDC frame(window_);
    HDC dc = frame.Get();
    RECT window{}, client{};
    GetWindowRect(window_, &window);
    GetClientRect(window_, &client);
    // Brings the client rectangle into window-relative coordinates: first to screen, then less the
    // window's screen origin. A window at (100, 50) with its client at (108, 50) on screen gives a
    // client rectangle starting at (8, 0).
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    OffsetRect(&window, -window.left, -window.top);
    // With the client area clipped away, filling the whole window rectangle paints only the
    // border.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    FillSolid(dc, window, active_ ? theme::kFrame : theme::kFrameInactive);
    *result = 0;
    return true;
}

bool TTitleBar::NcActivate(WPARAM wParam, LRESULT* result)
{
    // active_ picks the colours used by Paint and NcPaint.
    active_ = wParam != FALSE;
    // -1 keeps the system from drawing a caption of its own over ours.
    *result = DefWindowProcW(window_, WM_NCACTIVATE, wParam, -1);
    // Without composition the border is painted by NcPaint, so it is invalidated to take the new
    // colour.
    if (!Composited())
        RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    Invalidate();
    return true;
}

void TTitleBar::Invalidate()
{
    // Only the bar's strip is invalidated, without erasing, since Paint fills it completely.
    RECT bar = ToRect(Layout().bar);
    InvalidateRect(window_, &bar, FALSE);
}

void TTitleBar::Resized()
{
    TitleBarLayout layout = Layout();
    bool maximized = IsZoomed(window_) != FALSE;
    // Each tool is found again by its TitlePart value, the uId given in AddTooltips.
    for (TitlePart part : {TitlePart::TrayButton, TitlePart::MinimizeButton, TitlePart::MaximizeButton,
                           TitlePart::CloseButton}) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(part);
        tool.rect = ToRect(layout.Of(part));
        SendMessageW(tooltip_.get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The maximize tip changes only when the zoom state flips. wasMaximized_ starts false, so a
    // window that was never maximized keeps the text set in AddTooltips.
    if (maximized != wasMaximized_) {
        wasMaximized_ = maximized;
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(TitlePart::MaximizeButton);
        // The pointer comes from Text's cache, which is never emptied, so it stays valid.
        tool.lpszText = const_cast<wchar_t*>(Text(maximized ? IDS_TITLE_RESTORE : IDS_TITLE_MAXIMIZE).c_str());
        SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    Invalidate();
}

void TTitleBar::AddTooltips()
{
    // tooltip_ owns the window.
    tooltip_.reset(CreateUnownedTooltip());
    // Without a visual style the tooltip takes our colours.
    SetWindowTheme(tooltip_.get(), L"", L"");
    SendMessageW(tooltip_.get(), TTM_SETTIPBKCOLOR, theme::kTooltipBackground, 0);
    SendMessageW(tooltip_.get(), TTM_SETTIPTEXTCOLOR, theme::kTooltipText, 0);
    TitleBarLayout layout = Layout();
    for (const auto& t : kTitleButtons) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // No TTF_SUBCLASS: under Wine that helper slows every message of the window; the
        // mouse messages are relayed by hand instead.
        tool.uFlags = 0;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(t.part);
        tool.rect = ToRect(layout.Of(t.part));
        tool.lpszText = const_cast<wchar_t*>(Text(t.hint).c_str());
        SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TTitleBar::Paint(HDC target)
{
    TitleBarLayout layout = Layout();
    RECT bar = ToRect(layout.bar);
    // A client area of no width leaves nothing to draw.
    if (bar.right <= 0)
        return;
    // Drawn off screen first, so hovering over the buttons does not flicker.
    MemoryDC memory(target);
    HDC dc = memory.Get();
    // The bitmap spans from the origin to the bar's right and bottom edges and is copied to the
    // target at (0, 0) at the end.
    UniqueBitmap bitmap(CreateCompatibleBitmap(target, bar.right, bar.bottom));
    SelectedObject selectedBitmap(dc, bitmap.get());

    COLORREF background = active_ ? theme::kTitleActive : theme::kTitleInactive;
    COLORREF text = active_ ? theme::kTitleActiveText : theme::kTitleInactiveText;
    FillSolid(dc, bar, background);

    HICON icon = captionIcon_.get();
    if (!icon)
        icon = reinterpret_cast<HICON>(GetClassLongPtrW(window_, GCLP_HICONSM));
    // Without an icon the text starts 12 pixels in; with one it starts at 38, past the 16-pixel
    // icon drawn at 12.
    int textLeft = Px(12);
    if (icon) {
        int size = Px(16);
        DrawIconEx(dc, Px(12), (bar.bottom - size) / 2, icon, size, size, 0, nullptr, DI_NORMAL);
        textLeft = Px(38);
    }
    int length = GetWindowTextLengthW(window_);
    // One extra unit holds the terminator; the resize keeps only the characters actually copied,
    // so a title that shrank in between leaves no trailing nulls.
    std::wstring title(length + 1, L'\0');
    title.resize(GetWindowTextW(window_, title.data(), length + 1));
    RECT textBox{textLeft, 0, layout.caption.right - Px(8), bar.bottom};
    // On a narrow window the box can collapse, and then no text is drawn.
    if (textBox.right > textBox.left) {
        SelectedObject font(dc, captionFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, text);
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &textBox,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }

    for (TitlePart part : {TitlePart::TrayButton, TitlePart::MinimizeButton, TitlePart::MaximizeButton,
                           TitlePart::CloseButton}) {
        COLORREF buttonBackground = background;
        COLORREF glyph = text;
        // Pressed colour only while the pointer is over the button being held; hot colour when
        // nothing is held. Pressing close and dragging onto minimize makes minimize hot with close
        // pressed, so neither is highlighted.
        if (part == hot_ && part == pressed_) {
            buttonBackground = theme::kTitleButtonPressed;
            glyph = theme::kTitleActiveText;
        } else if (part == hot_ && (pressed_ == TitlePart::None || pressed_ == part)) {
            buttonBackground = theme::kTitleButtonHot;
            glyph = theme::kTitleActiveText;
        }
        PaintButton(dc, part, layout.Of(part), buttonBackground, glyph);
    }
    BitBlt(target, 0, 0, bar.right, bar.bottom, dc, 0, 0, SRCCOPY);
}

void TTitleBar::PaintButton(HDC dc, TitlePart part, const Box& box, COLORREF background, COLORREF glyph)
{
    // A button squeezed to no width is skipped.
    if (box.right <= box.left)
        return;
    RECT rect = ToRect(box);
    FillSolid(dc, rect, background);
    // Glyphs are drawn, not taken from a font, so they scale as lines of the DPI's width.
    int stroke = Px(1);
    UniquePen pen(CreatePen(PS_SOLID, stroke, glyph));
    SelectedObject selectedPen(dc, pen.get());
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    // Glyph sizes scaled from 5, 3, 2 and 6 pixels at 96 DPI.
    int a = Px(5), b = Px(3), c = Px(2), d = Px(6);
    switch (part) {
    case TitlePart::TrayButton:
    case TitlePart::MinimizeButton:
        // Tray and minimize share the same horizontal bar.
        Line(dc, cx - a, cy, cx + a, cy);
        break;
    case TitlePart::MaximizeButton: {
        SelectedObject hollow(dc, GetStockObject(NULL_BRUSH));
        if (IsZoomed(window_)) {
            // Restore glyph: an outlined front square, the hollow brush keeping it unfilled, plus
            // the top and right edges of a square behind it, drawn as four lines.
            Rectangle(dc, cx - a, cy - b, cx + b, cy + a);
            Line(dc, cx - b, cy - b, cx - b, cy - a);
            Line(dc, cx - b, cy - a, cx + a, cy - a);
            Line(dc, cx + a, cy - a, cx + a, cy + b);
            Line(dc, cx + a, cy + b, cx + c, cy + b);
        } else {
            Rectangle(dc, cx - a, cy - a, cx + a, cy + a);
        }
        break;
    }
    case TitlePart::CloseButton:
        // LineTo leaves out its end point, so the diagonals run to d, one step past a, to keep the
        // cross symmetric.
        Line(dc, cx - a, cy - a, cx + d, cy + d);
        Line(dc, cx + a, cy - a, cx - d, cy + d);
        break;
    default:
        break;
    }
}

void TTitleBar::SetHot(TitlePart part)
{
    // Skips the repaint when the hot button is unchanged.
    if (hot_ == part)
        return;
    hot_ = part;
    Invalidate();
}

bool TTitleBar::MouseDown(POINT point)
{
    TitlePart part = HitTestTitleBar(Layout(), point.x, point.y, IsZoomed(window_) != FALSE, ResizeBand());
    // Presses outside the buttons are left to the caller, so the caption can still be dragged.
    if (!IsTitleButton(part))
        return false;
    pressed_ = part;
    hot_ = part;
    // Capture keeps moves and the release coming even when the pointer leaves the window.
    SetCapture(window_);
    Invalidate();
    return true;
}

void TTitleBar::MouseMove(POINT point)
{
    TitlePart part = HitTestTitleBar(Layout(), point.x, point.y, IsZoomed(window_) != FALSE, ResizeBand());
    SetHot(IsTitleButton(part) ? part : TitlePart::None);
    // A leave request is made only when none is pending and no button is held, since capture
    // already covers a held button. A failed request leaves trackingLeave_ false, so the next move
    // tries again.
    if (!trackingLeave_ && pressed_ == TitlePart::None) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
}

TitlePart TTitleBar::MouseUp(POINT point)
{
    if (pressed_ == TitlePart::None)
        return TitlePart::None;
    TitlePart pressed = pressed_;
    pressed_ = TitlePart::None;
    if (GetCapture() == window_)
        ReleaseCapture();
    TitlePart part = HitTestTitleBar(Layout(), point.x, point.y, IsZoomed(window_) != FALSE, ResizeBand());
    Invalidate();
    // Counts as a click only when released over the same button that was pressed.
    return part == pressed ? pressed : TitlePart::None;
}

void TTitleBar::Relay(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tools have no TTF_SUBCLASS, so each mouse message is passed on as a MSG carrying the
    // message time and the cursor position in screen coordinates.
    MSG relayed{window_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&relayed.pt);
    SendMessageW(tooltip_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void TTitleBar::CancelTracking()
{
    // Drops both states, so a button held when capture was lost is no longer drawn pressed.
    pressed_ = TitlePart::None;
    hot_ = TitlePart::None;
    Invalidate();
}

void TTitleBar::MouseLeave()
{
    // Hover is kept while a button is held, because capture keeps moves arriving and MouseUp
    // settles the state.
    trackingLeave_ = false;
    if (pressed_ == TitlePart::None)
        SetHot(TitlePart::None);
}

}  // namespace nesk
