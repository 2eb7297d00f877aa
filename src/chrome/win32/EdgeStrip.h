// The strip along the right edge of a monitor that brings the window out of the tray during a
// drag: invisible, top-most, never activated, never in the taskbar or Alt+Tab, and an OLE drop
// target. It must never take a click or a key: it stays click-through (layered and
// transparent to hit tests) while no mouse button is held, and turns hit-testable only while
// one is, since only then can a drag be in progress. A timer of 100 ms that runs only while
// the strip is active (or a drag that entered it goes on) watches the buttons.
//
// Measured under Wine 8.0 (Xvfb, no window manager): with WS_EX_LAYERED | WS_EX_TRANSPARENT
// the strip is skipped by WindowFromPoint, and clicks, from SendInput and from X alike, reach
// the window beneath it; without WS_EX_TRANSPARENT, WindowFromPoint finds it and clicks go to
// it without activating anything (WM_MOUSEACTIVATE answers MA_NOACTIVATE). GetAsyncKeyState
// sees a button held through SendInput. Wine draws the layered alpha only under a compositing
// window manager: on a bare X server the strip shows as a black line. On Windows alpha 1 is
// invisible and still hit-testable (alpha 0 would let every message through).
// A drag from a Linux program (XDND) does not press a button Wine knows of, so under Wine the
// strip does not open for those; on Windows every drag holds a button.
#pragma once

#include "platform/win32/WinApi.h"

#include <ole2.h>

#include <functional>

namespace nesk {

class EdgeStrip : public IDropTarget {
public:
    struct Events {
        // A drag came onto the strip: show the window beside this edge so the drag can go on
        // onto the list. Raised once per drag, however often it comes back.
        std::function<void()> dragEntered;
        // Something was dropped on the strip itself: take it as a drop outside the list.
        // `point` is in screen coordinates; the handler may change `effect` (what the source
        // is told was done), which starts as copy or link, whichever the source offers.
        std::function<void(IDataObject* data, DWORD keyState, POINT point, DWORD& effect)> dropped;
        // The drag that entered the strip is over (its buttons let go, or Escape and then let
        // go) without a drop on the strip; raised 100-200 ms after the buttons came up, so a
        // drop that the source sent to the window at that moment has already landed there.
        // The owner puts its window back unless its list took a drop since dragEntered.
        std::function<void()> dragEnded;
    };

    // Made hidden and inactive; registers itself for OLE drops (OLE must be initialised on
    // this thread, which must pump messages).
    explicit EdgeStrip(Events events);
    ~EdgeStrip();
    EdgeStrip(const EdgeStrip&) = delete;
    EdgeStrip& operator=(const EdgeStrip&) = delete;

    // Along the right edge of the monitor that holds (or is nearest to) `windowRect`, at that
    // monitor's DPI. Kept: changes of the screen layout and of the DPI place it again there.
    void Place(const RECT& windowRect);
    // On a monitor given whole, for tests of a layout this machine does not have.
    void PlaceOn(const RECT& monitor, int dpi);

    // Shown and watching the buttons while active; hidden otherwise. A strip never placed
    // stands on the primary monitor. A drag that entered the
    // strip is still watched to its end after the strip is made inactive, so dragEnded comes.
    void SetActive(bool active);
    bool Active() const { return active_; }

    HWND Window() const { return window_; }
    // The DPI of the monitor it stands on, which set its width.
    int Dpi() const { return dpi_; }
    bool Registered() const { return registered_; }
    bool HitTestable() const;

    // IUnknown: the owner's lifetime governs the object, not its reference count.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // IDropTarget
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Tick();
    void UpdateTimer();
    void SetHitTestable(bool hitTestable);
    void PlaceAgain(int dpi);

    Events events_;
    HWND window_ = nullptr;
    bool registered_ = false;
    bool active_ = false;
    bool timerRunning_ = false;
    bool watching_ = false;  // a drag entered and has not ended
    int ticksReleased_ = 0;
    RECT anchor_{};          // the window rectangle the strip was placed for
    bool monitorGiven_ = false;  // PlaceOn: the monitor was given, not looked up
    RECT monitor_{};             // where the strip stands now, and at which DPI
    int dpi_ = 96;
};

}  // namespace nesk
