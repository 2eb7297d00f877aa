/*
 * Finds the DPI a window is shown at and scales the system's fonts and frame sizes to it. The
 * per-monitor calls in user32 are looked up by name once each and kept in function statics. Where
 * a call is missing or fails, the screen's vertical DPI stands in. Fonts and frames the system
 * gives at its own DPI are rescaled to the wanted one with MulDiv.
 */
#include "chrome/win32/Dpi.h"

#include "platform/win32/Handles.h"

namespace nesk {
namespace {

template <class Function>
Function User32Function(const char* name)
{
    // This file calls user32 directly, so it is already loaded and the handle needs no reference
    // to free.
    static HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return SaneDpi(dpi);
}

NONCLIENTMETRICSW NonClientMetrics()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// The system's fonts come at the system DPI; their pixel height follows the window's.
LOGFONTW Rescaled(LOGFONTW font, int dpi)
{
    // For example, a menu font of height -12 given at a system DPI of 96 becomes MulDiv(-12, 144,
    // 96) = -18 at 144, keeping its sign.
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
    return font;
}

}  // namespace

int DpiOfWindow(HWND window)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static auto getDpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpi && window) {
        int dpi = static_cast<int>(getDpi(window));
        // A zero answer counts as failure and falls back to the screen's DPI.
        if (dpi > 0)
            return SaneDpi(dpi);
    }
    return ScreenDpi();
}

int SystemDpi()
{
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static auto getDpi = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpi)
        return SaneDpi(static_cast<int>(getDpi()));
    return ScreenDpi();
}

LOGFONTW MenuFontForDpi(int dpi)
{
    return Rescaled(NonClientMetrics().lfMenuFont, dpi);
}

LOGFONTW CaptionFontForDpi(int dpi)
{
    return Rescaled(NonClientMetrics().lfCaptionFont, dpi);
}

LOGFONTW IconTitleFontForDpi(int dpi)
{
    LOGFONTW font{};
    SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
    return Rescaled(font, dpi);
}

RECT WindowFrameForDpi(DWORD style, DWORD exStyle, int dpi)
{
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static auto adjust = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, 0, 0};
    // The rectangle starts empty, so the result is the frame's thickness on each side: left and
    // top negative, right and bottom positive.
    if (adjust && adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return frame;
    // Start from an empty rectangle again, whatever the failed call left in it.
    frame = RECT{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The old call gives the frame at the system DPI, which is scaled linearly, e.g. -8 at 96
    // becomes -12 at 144.
    int system = SystemDpi();
    return RECT{MulDiv(frame.left, dpi, system), MulDiv(frame.top, dpi, system), MulDiv(frame.right, dpi, system),
                MulDiv(frame.bottom, dpi, system)};
}

}  // namespace nesk
