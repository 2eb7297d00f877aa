#include "ole/win32/DragGesture.h"

namespace nesk {
namespace {

// Holding the button this long without any input starts a drag, and a move out of the drag
// rectangle counts only this long after the press.
constexpr DWORD kHoldStillMs = 500;
constexpr DWORD kMinDragMs = 200;

bool ButtonDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The decision with the mouse captured by `window`.
bool WatchGesture(HWND window, const RECT& dragRect, DWORD start)
{
    for (;;) {
        if (GetCapture() != window)
            return false;
        MSG message;
        // A press or a release decides against a drag: the click was a click.
        if (PeekMessageW(&message, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_NOREMOVE))
            return false;
        if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (PeekMessageW(&message, nullptr, WM_CANCELMODE, WM_CANCELMODE, PM_REMOVE))
            return false;
        if (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
                return false;
            continue;
        }
        if (PeekMessageW(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
            // The message's own point and time, both on the clock and screen the message queue
            // uses: where and when the mouse was, not where it is by the time we look.
            // A move queued before the press began has a time before `start`: never a drag.
            if (!PtInRect(&dragRect, message.pt) && static_cast<LONG>(message.time - start) >= LONG{kMinDragMs})
                return true;
            continue;
        }
        if (GetCapture() != window)
            return false;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kHoldStillMs, QS_INPUT) == WAIT_TIMEOUT)
            return true;
    }
}

}  // namespace

bool DetectDragGesture(HWND control)
{
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        return false;
    return DetectDragGesture(control, cursor);
}

bool DetectDragGesture(HWND window, POINT start)
{
    RECT windowRect{}, clientRect{};
    GetWindowRect(window, &windowRect);
    GetClientRect(window, &clientRect);
    if (!PtInRect(&windowRect, start) && PtInRect(&clientRect, start) && !ClientToScreen(window, &start))
        return false;
    if (!ButtonDown(VK_LBUTTON) && !ButtonDown(VK_RBUTTON))
        return false;
    RECT dragRect{start.x, start.y, start.x, start.y};
    InflateRect(&dragRect, GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
    // Message times come from the tick count, so the start does too.
    DWORD startTime = GetTickCount();
    SetCapture(window);
    if (GetCapture() != window)
        return false;
    bool drag = WatchGesture(window, dragRect, startTime);
    if (GetCapture() == window)
        ReleaseCapture();
    return drag;
}

}  // namespace nesk
