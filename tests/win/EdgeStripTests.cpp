// The drag strip at the screen's right edge: where it stands (one monitor, a given monitor,
// after a DPI or layout change), that it never takes a click nor the activation, that it is
// hit-testable only while a button is held, and the events a drag raises on it, with its
// IDropTarget called directly and through a real in-process DoDragDrop.
#include <gtest/gtest.h>

#include <memory>

#include "chrome/EdgeStripPlacement.h"
#include "chrome/win32/EdgeStrip.h"
#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"
#include "win/TestDataObject.h"

namespace nesk::testing {
namespace {

void PumpFor(DWORD milliseconds)
{
    DWORD end = GetTickCount() + milliseconds;
    MSG message;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(5);
    }
}

template <class Condition>
bool PumpUntil(Condition condition, DWORD milliseconds = 2000)
{
    DWORD end = GetTickCount() + milliseconds;
    while (!condition()) {
        if (static_cast<LONG>(end - GetTickCount()) <= 0)
            return false;
        PumpFor(10);
    }
    return true;
}

void SendButton(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Holds the left button for the life of the scope, as the system sees it (GetAsyncKeyState).
class HeldButton {
public:
    HeldButton() { SendButton(MOUSEEVENTF_LEFTDOWN); }
    ~HeldButton() { Release(); }
    void Release()
    {
        if (held_)
            SendButton(MOUSEEVENTF_LEFTUP);
        held_ = false;
    }

private:
    bool held_ = true;
};

RECT PrimaryMonitor()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

void ExpectRect(const RECT& actual, const ScreenRect& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

ScreenRect Screen(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

struct Recorded {
    int entered = 0, dropped = 0, ended = 0;
    IDataObject* data = nullptr;
    POINT point{};
    DWORD effectOffered = 0;
};

class EdgeStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EdgeStrip::Events events;
        events.dragEntered = [this] { ++recorded.entered; };
        events.dropped = [this](IDataObject* data, DWORD, POINT point, DWORD& effect) {
            ++recorded.dropped;
            recorded.data = data;
            recorded.point = point;
            recorded.effectOffered = effect;
        };
        events.dragEnded = [this] { ++recorded.ended; };
        strip = std::make_unique<EdgeStrip>(std::move(events));
        monitor = PrimaryMonitor();
        // A window of the user's beside the edge, which must keep its clicks.
        beneath.reset(CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | WS_VISIBLE, monitor.right - 300, 100, 300, 300,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        SetForegroundWindow(beneath.get());
        strip->Place(RECT{monitor.right - 500, 100, monitor.right - 100, 400});
    }
    void TearDown() override
    {
        strip.reset();
        PumpFor(10);
    }

    POINT OnStrip() const { return POINT{monitor.right - 1, 200}; }

    OleInitialization ole;
    Recorded recorded;
    std::unique_ptr<EdgeStrip> strip;
    UniqueWindow beneath;
    RECT monitor{};
};

TEST_F(EdgeStripTest, StandsAlongTheRightEdgeOfItsMonitor)
{
    ASSERT_TRUE(strip->Window());
    EXPECT_TRUE(strip->Registered());
    ScreenDC screen;
    int screenDpi = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    EXPECT_EQ(strip->Dpi(), screenDpi);
    ExpectRect(WindowRectOf(strip->Window()), EdgeStripRect(Screen(monitor), screenDpi));

    // A monitor of another layout, right of this one at 144 DPI, then its DPI changed to 192:
    // the strip keeps to that monitor's edge and takes the width of the new DPI.
    RECT second{monitor.right, 200, monitor.right + 1920, 1280};
    strip->PlaceOn(second, 144);
    ExpectRect(WindowRectOf(strip->Window()), EdgeStripRect(Screen(second), 144));
    RECT suggested{0, 0, 100, 100};  // Windows' own suggestion is not taken
    SendMessageW(strip->Window(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    ExpectRect(WindowRectOf(strip->Window()), EdgeStripRect(Screen(second), 192));
    EXPECT_EQ(WindowRectOf(strip->Window()).right - WindowRectOf(strip->Window()).left, 8);

    // Back on this machine's monitor; a change of the screen layout places it again there.
    strip->Place(RECT{10, 10, 200, 200});
    ExpectRect(WindowRectOf(strip->Window()), EdgeStripRect(Screen(monitor), screenDpi));
    SetWindowPos(strip->Window(), nullptr, 5, 5, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(strip->Window(), WM_DISPLAYCHANGE, 24, MAKELPARAM(monitor.right, monitor.bottom));
    ExpectRect(WindowRectOf(strip->Window()), EdgeStripRect(Screen(monitor), screenDpi));
}

TEST_F(EdgeStripTest, NeverActivatedNorListedAndClicksGoThrough)
{
    LONG_PTR exStyle = GetWindowLongPtrW(strip->Window(), GWL_EXSTYLE);
    for (LONG_PTR bit : std::initializer_list<LONG_PTR>{WS_EX_NOACTIVATE, WS_EX_TOOLWINDOW, WS_EX_TOPMOST, WS_EX_LAYERED, WS_EX_TRANSPARENT})
        EXPECT_TRUE(exStyle & bit) << std::hex << bit;
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(strip->Window(), GW_OWNER), nullptr);
    EXPECT_FALSE(IsWindowVisible(strip->Window()));

    strip->SetActive(true);
    PumpFor(150);
    EXPECT_TRUE(IsWindowVisible(strip->Window()));
    EXPECT_EQ(GetForegroundWindow(), beneath.get());
    EXPECT_FALSE(strip->HitTestable());
    POINT point = OnStrip();
    EXPECT_EQ(WindowFromPoint(point), beneath.get());

    // A click on the strip's place lands on the window beneath it: its row there is selected.
    for (int i = 0; i < 30; ++i)
        SendMessageW(beneath.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"row"));
    EXPECT_EQ(SendMessageW(beneath.get(), LB_GETCURSEL, 0, 0), LB_ERR);
    SetCursorPos(point.x, point.y);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return SendMessageW(beneath.get(), LB_GETCURSEL, 0, 0) != LB_ERR; }))
        << "the list beneath did not get the click";
    EXPECT_EQ(GetForegroundWindow(), beneath.get());

    // While a button is held the strip takes the mouse, still without being activated.
    {
        HeldButton held;
        ASSERT_TRUE(PumpUntil([&] { return strip->HitTestable(); }));
        EXPECT_EQ(WindowFromPoint(point), strip->Window());
        EXPECT_EQ(SendMessageW(strip->Window(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(beneath.get()),
                               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                  MA_NOACTIVATE);
    }
    ASSERT_TRUE(PumpUntil([&] { return !strip->HitTestable(); }));
    EXPECT_EQ(WindowFromPoint(point), beneath.get());
    EXPECT_NE(GetForegroundWindow(), strip->Window());
    EXPECT_NE(GetActiveWindow(), strip->Window());

    strip->SetActive(false);
    EXPECT_FALSE(IsWindowVisible(strip->Window()));
}

TEST_F(EdgeStripTest, DragEventsFromTheDropTarget)
{
    TestDataObject data;
    data.Add(CF_UNICODETEXT, {'a', 0, 0, 0});
    strip->SetActive(true);
    IDropTarget* target = strip.get();

    // Entering twice in one drag brings the window once; leaving ends nothing while the
    // button is held; letting go ends the drag.
    {
        HeldButton held;
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, POINTL{OnStrip().x, OnStrip().y}, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
        effect = DROPEFFECT_LINK;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{OnStrip().x, OnStrip().y}, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
        effect = DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{OnStrip().x, OnStrip().y}, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(target->DragLeave(), S_OK);
        effect = DROPEFFECT_COPY;
        target->DragEnter(&data, MK_LBUTTON, POINTL{OnStrip().x, OnStrip().y}, &effect);
        target->DragLeave();
        EXPECT_EQ(recorded.entered, 1);
        // The owner brings its window out and so makes the strip inactive; the drag is still
        // watched.
        strip->SetActive(false);
        PumpFor(400);
        EXPECT_EQ(recorded.ended, 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return recorded.ended == 1; }));
    PumpFor(300);
    EXPECT_EQ(recorded.ended, 1);
    EXPECT_EQ(recorded.dropped, 0);

    // A drop on the strip hands over the data and ends that drag without dragEnded.
    strip->SetActive(true);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    target->DragEnter(&data, 0, POINTL{OnStrip().x, OnStrip().y}, &effect);
    EXPECT_EQ(recorded.entered, 2);
    effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    EXPECT_EQ(target->Drop(&data, 0, POINTL{OnStrip().x, OnStrip().y}, &effect), S_OK);
    EXPECT_EQ(recorded.dropped, 1);
    EXPECT_EQ(recorded.data, static_cast<IDataObject*>(&data));
    EXPECT_EQ(recorded.point.x, OnStrip().x);
    EXPECT_EQ(recorded.effectOffered, static_cast<DWORD>(DROPEFFECT_COPY));
    PumpFor(400);
    EXPECT_EQ(recorded.ended, 1);
}

// Drops at once or cancels after a few turns of the drag loop: the test's thread is the
// source and cannot move the mouse while DoDragDrop runs.
class CountingDropSource : public IDropSource {
public:
    explicit CountingDropSource(HRESULT ending) : ending_(ending) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL, DWORD) override { return ++calls_ >= 6 ? ending_ : S_OK; }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    HRESULT ending_;
    int calls_ = 0;
};

TEST_F(EdgeStripTest, RealDragFindsTheStripOnlyWhileTheButtonIsHeld)
{
    TestDataObject data;
    data.Add(CF_UNICODETEXT, {'x', 0, 0, 0});
    strip->SetActive(true);
    POINT point = OnStrip();
    SetCursorPos(point.x, point.y);

    // Dropped on the strip.
    {
        HeldButton held;
        ASSERT_TRUE(PumpUntil([&] { return strip->HitTestable(); }));
        CountingDropSource source(DRAGDROP_S_DROP);
        DWORD effect = DROPEFFECT_NONE;
        HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        EXPECT_EQ(result, DRAGDROP_S_DROP);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    }
    EXPECT_EQ(recorded.entered, 1);
    EXPECT_EQ(recorded.dropped, 1);
    PumpFor(400);
    EXPECT_EQ(recorded.ended, 0);

    // Cancelled over the strip: the end comes once the button is up.
    {
        HeldButton held;
        ASSERT_TRUE(PumpUntil([&] { return strip->HitTestable(); }));
        CountingDropSource source(DRAGDROP_S_CANCEL);
        DWORD effect = DROPEFFECT_NONE;
        EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
        EXPECT_EQ(recorded.entered, 2);
    }
    EXPECT_TRUE(PumpUntil([&] { return recorded.ended == 1; }));
    EXPECT_EQ(recorded.dropped, 1);

    // With no button held the strip is not there for a drag: it goes to the window beneath.
    ASSERT_TRUE(PumpUntil([&] { return !strip->HitTestable(); }));
    CountingDropSource source(DRAGDROP_S_DROP);
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect);
    EXPECT_EQ(recorded.entered, 2);
    EXPECT_EQ(recorded.dropped, 1);
}

}  // namespace
}  // namespace nesk::testing
