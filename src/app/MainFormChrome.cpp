// TMainForm: the frame and the title bar, the toolbar, the layout of the window, always-on-top
// and zoom: the handlers of their window messages.
#include "app/MainForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "chrome/CommandIds.h"
#include "chrome/win32/DarkMode.h"
#include "chrome/win32/Dpi.h"
#include "chrome/win32/Pictures.h"
#include "chrome/win32/Toolbar.h"
#include "platform/win32/Guarded.h"

namespace nesk {
namespace {

constexpr int kMinWidth = 500;
constexpr int kMinHeight = 300;

// The toolbar's captions: the menu font's face at the list's (icon-title) size.
UniqueFont CreateToolbarFont(int dpi)
{
    LOGFONTW font = MenuFontForDpi(dpi);
    font.lfHeight = IconTitleFontForDpi(dpi).lfHeight;
    return UniqueFont(CreateFontIndirectW(&font));
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

void TMainForm::CreateChrome()
{
    AllowDarkMenus();
    titleBar_.Attach(hwnd_);
    CreateToolbar();
    UseDarkScrollBars(ListBox());
    CreateListView();
    // The frame is ours from here on: have the system ask for the client area again.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The toolbar is made anew for another DPI: a toolbar control does not measure its buttons
// again when its pictures and font change size.
void TMainForm::CreateToolbar()
{
    bool stayOnTop = TBTopDown();
    if (toolBar_)
        DestroyWindow(toolBar_);
    toolbarFont_ = CreateToolbarFont(dpi_);
    // At start the pictures were drawn on their own thread meanwhile (for the system's DPI).
    UniqueImageList drawn = toolbarPictures_ ? toolbarPictures_->Take(Px(32)) : nullptr;
    toolbarImages_ = drawn ? std::move(drawn) : UniqueImageList(CreateToolbarImageList(Px(32)));
    toolbarTips_.reset(CreateUnownedTooltip());
    toolBar_ = CreateMainToolbar(hwnd_, toolbarImages_.get(), toolbarFont_.get(), toolbarTips_.get(), dpi_);
    if (toolBar_ && stayOnTop)
        SendMessageW(toolBar_, TB_CHECKBUTTON, ID_TBTOP, MAKELPARAM(TRUE, 0));
}

void TMainForm::FormDpiChanged(int dpi, const RECT& suggested)
{
    dpi_ = SaneDpi(dpi);
    titleBar_.SetDpi(dpi_);
    CreateToolbar();
    listView_.SetDpi(dpi_);
    RebuildIcons();
    SetTrayPicture(trayPicture_);
    UpdateMenuPictures();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutControls();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TMainForm::LayoutControls()
{
    RECT client;
    GetClientRect(hwnd_, &client);
    int top = Px(kTitleBarHeight);
    if (toolBar_)
        top += PlaceToolbar(toolBar_, top, client.right);
    MoveWindow(ListBox(), 0, top, client.right, std::max<int>(client.bottom - top, 0), TRUE);
    if (titleBar_.Attached())
        titleBar_.Resized();
}

int TMainForm::TitleBarPanelHeight() const
{
    return Px(kTitleBarPanelHeight);
}

RECT TMainForm::ToolbarButtonRect(int commandId) const
{
    RECT rect{};
    if (toolBar_)
        SendMessageW(toolBar_, TB_GETRECT, commandId, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

bool TMainForm::TBTopDown() const
{
    return toolBar_ && SendMessageW(toolBar_, TB_ISBUTTONCHECKED, ID_TBTOP, 0) != 0;
}

void TMainForm::SetTBTopDown(bool down)
{
    if (toolBar_)
        SendMessageW(toolBar_, TB_CHECKBUTTON, ID_TBTOP, MAKELPARAM(down ? TRUE : FALSE, 0));
    TBTopClick();
}

void TMainForm::TBTopClick()
{
    SetWindowPos(hwnd_, TBTopDown() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TMainForm::FormMouseWheel(int delta, bool ctrlHeld)
{
    if (!ctrlHeld) {
        wheelRemainder_ = 0;
        return;
    }
    // Fine-grained wheels send parts of a notch; they add up to whole notches.
    wheelRemainder_ += delta;
    while (wheelRemainder_ >= WHEEL_DELTA) {
        wheelRemainder_ -= WHEEL_DELTA;
        FormMouseWheelUp();
    }
    while (wheelRemainder_ <= -WHEEL_DELTA) {
        wheelRemainder_ += WHEEL_DELTA;
        FormMouseWheelDown();
    }
}

void TMainForm::FormMouseWheelDown()
{
    listView_.Zoom(true);
}

void TMainForm::FormMouseWheelUp()
{
    listView_.Zoom(false);
}

void TMainForm::RunTitleButton(TitlePart part)
{
    switch (part) {
    case TitlePart::TrayButton:
        TitleBarPanelCustomButtons0Click();
        break;
    case TitlePart::MinimizeButton:
        SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case TitlePart::MaximizeButton:
        SendMessageW(hwnd_, WM_SYSCOMMAND, IsZoomed(hwnd_) ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    case TitlePart::CloseButton:
        SendMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default:
        break;
    }
}

bool TMainForm::PreTranslateMessage(MSG& message)
{
    if (!hwnd_ || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)))
        return false;
    switch (message.message) {
    case WM_SYSKEYDOWN: {
        // Alt with a caption's letter runs that button, wherever the focus is in the window.
        int id = ToolbarAccelerator(static_cast<UINT>(message.wParam));
        if (!id || GetKeyState(VK_MENU) >= 0)
            return false;
        Guarded([&] { SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(toolBar_)); });
        return true;
    }
    case WM_KEYDOWN:
        // The window has no dialog manager; the list is the one place the keyboard works in.
        if (message.wParam != VK_TAB)
            return false;
        SetFocus(ListBox());
        return true;
    case WM_MOUSEWHEEL:
        // The wheel goes to the focused list, which would scroll; with Ctrl it zooms instead,
        // as it does over the rest of the window.
        if (!(GET_KEYSTATE_WPARAM(message.wParam) & MK_CONTROL))
            return false;
        Guarded([&] { OnMouseWheel(message.wParam); });
        return true;
    }
    return false;
}

// ---- the window messages of the chrome ----
// Until FormCreate attaches the title bar, the frame and the mouse are the system's.

LRESULT TMainForm::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (titleBar_.Attached() && titleBar_.NcCalcSize(wParam, lParam, &result))
        return result;
    return DefWindowProcW(hwnd_, WM_NCCALCSIZE, wParam, lParam);
}

LRESULT TMainForm::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (titleBar_.Attached() && titleBar_.NcHitTest(lParam, &result))
        return result;
    return DefWindowProcW(hwnd_, WM_NCHITTEST, wParam, lParam);
}

LRESULT TMainForm::OnNcPaint(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (titleBar_.Attached() && titleBar_.NcPaint(&result))
        return result;
    return DefWindowProcW(hwnd_, WM_NCPAINT, wParam, lParam);
}

LRESULT TMainForm::OnNcActivate(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (titleBar_.Attached() && titleBar_.NcActivate(wParam, &result))
        return result;
    return DefWindowProcW(hwnd_, WM_NCACTIVATE, wParam, lParam);
}

LRESULT TMainForm::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The system repaints its own caption frame with a new title; ours follows.
    LRESULT result = DefWindowProcW(hwnd_, WM_SETTEXT, wParam, lParam);
    if (titleBar_.Attached()) {
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        titleBar_.Invalidate();
    }
    return result;
}

LRESULT TMainForm::OnPaint()
{
    if (!titleBar_.Attached())
        return DefWindowProcW(hwnd_, WM_PAINT, 0, 0);
    PaintDC paint(hwnd_);
    titleBar_.Paint(paint.Get());
    return 0;
}

LRESULT TMainForm::OnEraseBackground()
{
    // The title bar, the toolbar and the list cover the whole client area.
    return TRUE;
}

LRESULT TMainForm::OnSetFocus(WPARAM wParam, LPARAM lParam)
{
    if (!titleBar_.Attached())
        return DefWindowProcW(hwnd_, WM_SETFOCUS, wParam, lParam);
    SetFocus(ListBox());
    return 0;
}

LRESULT TMainForm::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    if (!titleBar_.Attached())
        return DefWindowProcW(hwnd_, WM_DPICHANGED, wParam, lParam);
    FormDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    return 0;
}

LRESULT TMainForm::OnSize()
{
    LayoutControls();
    UpdateHorizontalExtent();  // FormResize
    return 0;
}

LRESULT TMainForm::OnGetMinMaxInfo(LPARAM lParam)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = Px(kMinWidth);
    info->ptMinTrackSize.y = Px(kMinHeight);
    return 0;
}

// The title bar's buttons; the title bar's tooltips see the mouse too.

LRESULT TMainForm::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (titleBar_.Attached()) {
        titleBar_.Relay(WM_MOUSEMOVE, wParam, lParam);
        titleBar_.MouseMove(PointOf(lParam));
    }
    return DefWindowProcW(hwnd_, WM_MOUSEMOVE, wParam, lParam);
}

LRESULT TMainForm::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (titleBar_.Attached()) {
        titleBar_.Relay(WM_LBUTTONDOWN, wParam, lParam);
        if (titleBar_.MouseDown(PointOf(lParam)))
            return 0;
    }
    return DefWindowProcW(hwnd_, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT TMainForm::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    if (titleBar_.Attached()) {
        titleBar_.Relay(WM_LBUTTONUP, wParam, lParam);
        if (titleBar_.Tracking()) {
            RunTitleButton(titleBar_.MouseUp(PointOf(lParam)));
            return 0;
        }
    }
    return DefWindowProcW(hwnd_, WM_LBUTTONUP, wParam, lParam);
}

LRESULT TMainForm::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    if (titleBar_.Attached())
        titleBar_.MouseLeave();
    return DefWindowProcW(hwnd_, WM_MOUSELEAVE, wParam, lParam);
}

LRESULT TMainForm::OnCaptureChanged(WPARAM wParam, LPARAM lParam)
{
    if (titleBar_.Attached() && titleBar_.Tracking() && reinterpret_cast<HWND>(lParam) != hwnd_)
        titleBar_.CancelTracking();
    return DefWindowProcW(hwnd_, WM_CAPTURECHANGED, wParam, lParam);
}

// The wheel over any part of the window, and over the list with Ctrl (PreTranslateMessage).
LRESULT TMainForm::OnMouseWheel(WPARAM wParam)
{
    FormMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0);
    return 0;
}

LRESULT TMainForm::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    if (titleBar_.Attached())
        if (LRESULT answer = titleBar_.AnswerAccessibility(wParam, lParam))
            return answer;
    return DefWindowProcW(hwnd_, WM_GETOBJECT, wParam, lParam);
}

// The toolbar's drawing, its file button's arrow and its hints.
LRESULT TMainForm::OnNotify(WPARAM wParam, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (titleBar_.Attached() && toolBar_) {
        if (header->hwndFrom == toolBar_ && header->code == NM_CUSTOMDRAW)
            return ToolbarCustomDraw(toolBar_, reinterpret_cast<NMTBCUSTOMDRAW*>(lParam));
        if (header->hwndFrom == toolBar_ && header->code == TBN_DROPDOWN &&
            reinterpret_cast<NMTOOLBARW*>(lParam)->iItem == ID_TBFILE) {
            TBFileArrowClick();
            return TBDDRET_DEFAULT;
        }
        if (header->code == TTN_GETDISPINFOW &&
            header->hwndFrom == reinterpret_cast<HWND>(SendMessageW(toolBar_, TB_GETTOOLTIPS, 0, 0))) {
            if (const wchar_t* hint = ToolbarHint(static_cast<int>(header->idFrom))) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                info->lpszText = const_cast<wchar_t*>(hint);
                info->hinst = nullptr;
                return 0;
            }
        }
    }
    return DefWindowProcW(hwnd_, WM_NOTIFY, wParam, lParam);
}

}  // namespace nesk
