#include "chrome/win32/EdgeStrip.h"

#include "chrome/EdgeStripPlacement.h"
#include "chrome/win32/Dpi.h"
#include "platform/win32/Com.h"
#include "platform/win32/Guarded.h"

namespace nesk {
namespace {

constexpr wchar_t kClassName[] = L"NeskEdgeStrip";
constexpr UINT_PTR kButtonTimer = 1;
constexpr UINT kButtonInterval = 100;
// Ticks with every button up before a drag counts as over: the source's last calls (a drop on
// the window beside the strip) reach this thread in the meantime.
constexpr int kTicksToEnd = 2;
// Barely there: on Windows a layered window of alpha 0 lets every mouse message through, one of
// alpha 1 takes them (and so the drag) while nobody can see it.
constexpr BYTE kAlpha = 1;
constexpr DWORD kExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

void RegisterStripClass()
{
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;  // replaced by the object's procedure once created
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
}

bool ButtonsHeld()
{
    // The physical buttons, so swapped buttons change nothing.
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetAsyncKeyState(button) & 0x8000)
            return true;
    return false;
}

// The monitor's own DPI (shcore's GetDpiForMonitor, Windows 8.1 and later); the DPI the
// system works at where it is missing.
int DpiOfMonitor(HMONITOR monitor)
{
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const GetDpiForMonitorFn getDpi = [] {
        HMODULE shcore = LoadLibraryW(L"shcore.dll");  // kept for the life of the program
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT x = 0, y = 0;
    if (getDpi && SUCCEEDED(getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)))
        return SaneDpi(static_cast<int>(y));
    return SystemDpi();
}

DWORD OfferedEffect(DWORD allowed)
{
    if (allowed & DROPEFFECT_COPY)
        return DROPEFFECT_COPY;
    if (allowed & DROPEFFECT_LINK)
        return DROPEFFECT_LINK;
    return DROPEFFECT_NONE;
}

}  // namespace

EdgeStrip::EdgeStrip(Events events) : events_(std::move(events))
{
    RegisterStripClass();
    window_ = CreateWindowExW(kExStyle, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    SetLayeredWindowAttributes(window_, 0, kAlpha, LWA_ALPHA);
    registered_ = SUCCEEDED(RegisterDragDrop(window_, this));
}

EdgeStrip::~EdgeStrip()
{
    if (!window_)
        return;
    if (registered_)
        RevokeDragDrop(window_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

void EdgeStrip::Place(const RECT& windowRect)
{
    anchor_ = windowRect;
    monitorGiven_ = false;
    HMONITOR monitor = MonitorFromRect(&windowRect, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return;
    monitor_ = info.rcMonitor;
    dpi_ = DpiOfMonitor(monitor);
    PlaceAgain(dpi_);
}

void EdgeStrip::PlaceOn(const RECT& monitor, int dpi)
{
    monitorGiven_ = true;
    monitor_ = monitor;
    PlaceAgain(dpi);
}

void EdgeStrip::PlaceAgain(int dpi)
{
    dpi_ = SaneDpi(dpi);
    ScreenRect strip = EdgeStripRect({monitor_.left, monitor_.top, monitor_.right, monitor_.bottom}, dpi_);
    SetWindowPos(window_, HWND_TOPMOST, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
                 SWP_NOACTIVATE);
}

void EdgeStrip::SetActive(bool active)
{
    if (!window_ || active == active_)
        return;
    active_ = active;
    if (active) {
        if (IsRectEmpty(&monitor_))
            Place(anchor_);  // never placed: the primary monitor
        SetHitTestable(ButtonsHeld());
        // Above windows that became top-most since; never activated.
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ShowWindow(window_, SW_HIDE);
        SetHitTestable(false);
    }
    UpdateTimer();
}

bool EdgeStrip::HitTestable() const
{
    return window_ && !(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

void EdgeStrip::SetHitTestable(bool hitTestable)
{
    if (HitTestable() == hitTestable)
        return;
    LONG_PTR style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    SetWindowLongPtrW(window_, GWL_EXSTYLE, hitTestable ? style & ~WS_EX_TRANSPARENT : style | WS_EX_TRANSPARENT);
}

void EdgeStrip::UpdateTimer()
{
    bool wanted = active_ || watching_;
    if (wanted && !timerRunning_)
        timerRunning_ = SetTimer(window_, kButtonTimer, kButtonInterval, nullptr) != 0;
    else if (!wanted && timerRunning_) {
        KillTimer(window_, kButtonTimer);
        timerRunning_ = false;
    }
}

void EdgeStrip::Tick()
{
    bool held = ButtonsHeld();
    if (active_)
        SetHitTestable(held);
    if (watching_) {
        ticksReleased_ = held ? 0 : ticksReleased_ + 1;
        if (ticksReleased_ >= kTicksToEnd) {
            watching_ = false;
            UpdateTimer();
            if (events_.dragEnded)
                events_.dragEnded();
            return;
        }
    }
    UpdateTimer();
}

LRESULT CALLBACK EdgeStrip::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* strip = reinterpret_cast<EdgeStrip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!strip)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(LRESULT{0}, [&] { return strip->Handle(message, wParam, lParam); });
}

LRESULT EdgeStrip::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kButtonTimer)
            Tick();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_DISPLAYCHANGE:
        // Monitors came, went or changed size: the monitor holding the window may be another.
        if (monitorGiven_)
            PlaceAgain(dpi_);
        else
            Place(anchor_);
        return 0;
    case WM_DPICHANGED:
        // Its own size, not the one Windows suggests by scaling the old one.
        PlaceAgain(HIWORD(wParam));
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

STDMETHODIMP EdgeStrip::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP EdgeStrip::DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    return GuardedHresult([&] {
        *effect = OfferedEffect(*effect);
        if (watching_)
            return;
        watching_ = true;
        ticksReleased_ = 0;
        UpdateTimer();
        if (events_.dragEntered)
            events_.dragEntered();
    });
}

STDMETHODIMP EdgeStrip::DragOver(DWORD, POINTL, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    *effect = OfferedEffect(*effect);
    return S_OK;
}

STDMETHODIMP EdgeStrip::DragLeave()
{
    // Nothing yet: the drag goes on, most likely onto the window the strip just brought out;
    // the button timer tells when it is over.
    return S_OK;
}

STDMETHODIMP EdgeStrip::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    return GuardedHresult([&] {
        watching_ = false;  // ended here: no dragEnded for it
        UpdateTimer();
        *effect = OfferedEffect(*effect);
        if (events_.dropped && data)
            events_.dropped(data, keyState, POINT{point.x, point.y}, *effect);
    });
}

}  // namespace nesk
