// DetectDragGesture with the button state set on this thread and input queued or injected as
// the mouse and keyboard would send it: what makes a press a drag and what a click.
#include <gtest/gtest.h>

#include <thread>

#include "ole/win32/DragGesture.h"
#include "win/DragSourceTestSupport.h"

namespace nesk {
namespace {

using testing::SetThreadKey;

// The press point for every detection. It lies inside the 200 by 200 window that SetUp creates at
// 100,100, and SetUp and each moving case put the cursor back on it.
constexpr POINT kStart{200, 200};

void Drain()
{
    MSG message;
    // Empties the queue so that one test's or case's messages never reach the next. A WM_QUIT is
    // removed but not dispatched.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT)
            DispatchMessageW(&message);
}

void InjectMove(int x, int y)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input is scaled to 0..65535 across the primary screen. On a 1024-pixel-wide screen,
    // x 240 gives 240 * 65535 / 1023 = 15374.
    input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

void InjectRightUp()
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(1, &input, sizeof input);
}

class DragGestureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window);
        SetCursorPos(kStart.x, kStart.y);
        Drain();
        // Both buttons are cleared in the thread key state, which earlier tests may have left
        // held, so a test that sets nothing sees no button down.
        SetThreadKey(VK_LBUTTON, false);
        SetThreadKey(VK_RBUTTON, false);
    }
    void TearDown() override
    {
        SetThreadKey(VK_RBUTTON, false);
        DestroyWindow(window);
        Drain();
    }

    // The right button held, as after the press the list is handling.
    bool Detect()
    {
        SetThreadKey(VK_RBUTTON, true);
        bool drag = DetectDragGesture(window, kStart);
        // Checked on every detection, whichever way it ended, so no case leaves the mouse captured
        // for the next one.
        EXPECT_NE(GetCapture(), window) << "the capture is given back";
        return drag;
    }

    HWND window = nullptr;
};

TEST_F(DragGestureTest, NoButtonHeldIsNoDrag)
{
    EXPECT_FALSE(DetectDragGesture(window, kStart));
    EXPECT_EQ(GetCapture(), nullptr) << "answered before taking the mouse";
}

TEST_F(DragGestureTest, HoldingTheButtonStillStartsADrag)
{
    EXPECT_TRUE(Detect());
}

TEST_F(DragGestureTest, WhatIsAlreadyQueuedDecides)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool drag;
    } cases[] = {
        {"the right button released", WM_RBUTTONUP, 0, false},
        {"the left button pressed", WM_LBUTTONDOWN, MK_LBUTTON, false},
        {"the middle button released", WM_MBUTTONUP, 0, false},
        {"escape", WM_KEYDOWN, VK_ESCAPE, false},
        {"the mode cancelled", WM_CANCELMODE, 0, false},
        {"another key, then holding still", WM_KEYDOWN, 'A', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Posted before detection starts, so the message is already waiting when DetectDragGesture
        // reads the queue. Drain afterwards removes whatever it left there.
        PostMessageW(window, c.message, c.wParam, 0);
        EXPECT_EQ(Detect(), c.drag);
        Drain();
    }
}

TEST_F(DragGestureTest, AQuitMessageEndsItAndIsPostedAgain)
{
    // The exit code 7 must come back unchanged in the reposted WM_QUIT, which the test then
    // removes itself.
    PostQuitMessage(7);
    EXPECT_FALSE(Detect());
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(DragGestureTest, AMoveOutOfTheDragRectangleCountsOnlyAfterAWhile)
{
    // Each move is followed by a release: if the move does not decide, the release does.
    struct Case {
        const char* name;
        int moveAfterMs, dx;
        bool drag;
    } cases[] = {
        {"out of the rectangle at once", 0, 40, false},
        {"within the rectangle later", 300, 2, false},
        {"out of the rectangle later", 300, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sends the input from another thread while Detect blocks this one: it waits moveAfterMs,
        // moves dx pixels right, and 50 ms later releases the right button.
        std::thread input([&] {
            Sleep(c.moveAfterMs);
            InjectMove(kStart.x + c.dx, kStart.y);
            Sleep(50);
            InjectRightUp();
        });
        bool drag = Detect();
        // Joined before the check, so the release has been sent and the thread has finished before
        // the next case starts.
        input.join();
        EXPECT_EQ(drag, c.drag);
        Drain();
        SetCursorPos(kStart.x, kStart.y);
        Drain();
    }
}

}  // namespace
}  // namespace nesk
