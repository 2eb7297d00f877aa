/*
 * Connects the placement rules of chrome/Placement.h to the real monitors and windows.
 * Win32MonitorLayout answers the monitor, work-area and taskbar questions those rules ask.
 * CentreWindow and EnsureWindowVisible read a window's bounds through GetWindowBounds, let the
 * layout-based rules choose a position, and move the window there. SnapWindowPos rewrites a
 * pending WINDOWPOS in place. TDragSnapping keeps one flag, set between WM_ENTERSIZEMOVE and
 * WM_EXITSIZEMOVE, so that only moves made inside the move loop get snapped.
 */
#include "chrome/win32/WindowPlacement.h"

#include <shellapi.h>

namespace nesk {
namespace {

// Left and top the system reports for a minimized window; that rectangle is no real place on
// screen.
constexpr int kMinimizedMarker = -32000;

}  // namespace

bool Win32MonitorLayout::PointOnMonitor(int x, int y) const
{
    return MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) != nullptr;
}

ScreenRect Win32MonitorLayout::PrimaryWorkArea() const
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top, work.right, work.bottom};
}

Taskbar Win32MonitorLayout::TaskbarPosition() const
{
    return GetTaskbarEdge();
}

bool GetWindowBounds(HWND window, WindowBounds* bounds)
{
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return false;
    if (rect.left == kMinimizedMarker && rect.top == kMinimizedMarker)
        return false;
    *bounds = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    return true;
}

Taskbar GetTaskbarEdge()
{
    APPBARDATA data{};
    data.cbSize = sizeof data;
    Taskbar taskbar;
    // When the query fails, the default-constructed Taskbar is returned unchanged.
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &data))
        return taskbar;
    taskbar.rect = {data.rc.left, data.rc.top, data.rc.right, data.rc.bottom};
    taskbar.edge = TaskbarEdgeFromAppBarEdge(data.uEdge);
    return taskbar;
}

void CentreWindow(HWND window)
{
    Win32MonitorLayout layout;
    WindowBounds bounds;
    if (!GetWindowBounds(window, &bounds))
        return;
    ScreenPoint centred = CentredPosition(layout, bounds.width, bounds.height);
    MoveWindow(window, centred.x, centred.y, bounds.width, bounds.height, TRUE);
}

void EnsureWindowVisible(HWND window)
{
    // A maximized window is left where the system put it.
    if (IsZoomed(window))
        return;
    WindowBounds bounds;
    // A window whose bounds cannot be read, a minimized one included, is centred just as one lying
    // off every monitor.
    if (!GetWindowBounds(window, &bounds) || IsRectOffScreen(Win32MonitorLayout(), bounds))
        CentreWindow(window);
}

void SnapWindowPos(HWND window, WINDOWPOS& position)
{
    if (position.flags & SWP_NOMOVE)
        return;
    RECT current;
    if (!GetWindowRect(window, &current))
        return;
    WindowBounds bounds{position.x, position.y, current.right - current.left, current.bottom - current.top};
    bool sameSize = (position.flags & SWP_NOSIZE) || (position.cx == bounds.width && position.cy == bounds.height);
    // Only a pure move is snapped: a change of size in the same message, or a move to exactly 0,0,
    // is let through unchanged.
    if (!sameSize || (position.x == 0 && position.y == 0))
        return;
    RECT target{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The nearest monitor's work area is used, so a window dragged partly off every monitor still
    // snaps to the closest one.
    if (!GetMonitorInfoW(MonitorFromRect(&target, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    ScreenPoint snapped = SnapToWorkArea(
        bounds, {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom});
    position.x = snapped.x;
    position.y = snapped.y;
}

void TDragSnapping::Observe(HWND window, UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_ENTERSIZEMOVE:
        inMoveLoop_ = true;
        break;
    case WM_EXITSIZEMOVE:
        inMoveLoop_ = false;
        break;
    case WM_WINDOWPOSCHANGING:
        // lParam is the WINDOWPOS the system is about to apply, so changing it changes where the
        // window goes.
        if (inMoveLoop_)
            SnapWindowPos(window, *reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    }
}

}  // namespace nesk
