// The global hotkey: held by the first window that registers it, refused to every further
// window (of this thread or another process), free again once the first lets go, and answered
// with WM_HOTKEY when the keys are pressed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "chrome/win32/GlobalHotkey.h"
#include "platform/win32/Handles.h"

namespace nesk::testing {
namespace {

// A key combination no other test and no Wine program uses.
constexpr Hotkey kTestKey{kHotkeyControl | kHotkeyAlt | kHotkeyShift, 0x7A};  // Ctrl+Alt+Shift+F11
constexpr int kTestId = 0x4E4B;
constexpr wchar_t kChildVariable[] = L"NESK_HOTKEY_CHILD";

int hotkeysSeen = 0;
WPARAM lastHotkeyId = 0;

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY) {
        ++hotkeysSeen;
        lastHotkeyId = wParam;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

UniqueWindow MakeWindow()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = HotkeyWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"NeskHotkeyTestWindow";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return UniqueWindow(CreateWindowExW(0, L"NeskHotkeyTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
}

// Started again as a child with the variable set, this program only tries the key with a
// window of its own and exits with 0 when it got it, else with the error.
[[maybe_unused]] const bool kChild = [] {
    wchar_t value[8] = {};
    if (GetEnvironmentVariableW(kChildVariable, value, 8) == 0)
        return false;
    UniqueWindow window = MakeWindow();
    GlobalHotkey hotkey(window.get(), kTestId, kTestKey);
    ExitProcess(hotkey.Registered() ? 0 : (hotkey.Error() ? hotkey.Error() : 1));
}();

// What a second Nesk process gets when it asks for the key now.
DWORD SecondProcessTries()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    SetEnvironmentVariableW(kChildVariable, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process);
    SetEnvironmentVariableW(kChildVariable, nullptr);
    if (!started)
        return static_cast<DWORD>(-1);
    UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        return static_cast<DWORD>(-2);
    DWORD code = static_cast<DWORD>(-3);
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

void PumpFor(DWORD milliseconds)
{
    DWORD end = GetTickCount() + milliseconds;
    MSG message;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
}

void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        inputs.push_back(down);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *key;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST(GlobalHotkey, OnlyTheFirstWindowHoldsTheKey)
{
    UniqueWindow first = MakeWindow(), second = MakeWindow();
    ASSERT_TRUE(first && second);
    auto holder = std::make_unique<GlobalHotkey>(first.get(), kTestId, kTestKey);
    ASSERT_TRUE(holder->Registered()) << holder->Error();

    GlobalHotkey sameThread(second.get(), kTestId, kTestKey);
    EXPECT_FALSE(sameThread.Registered());
    EXPECT_EQ(sameThread.Error(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_EQ(SecondProcessTries(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));

    // A window that was refused lets go of nothing when it goes.
    { GlobalHotkey refused(second.get(), kTestId + 1, kTestKey); }
    EXPECT_EQ(SecondProcessTries(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));

    holder.reset();
    EXPECT_EQ(SecondProcessTries(), 0u);
    GlobalHotkey again(second.get(), kTestId, kTestKey);
    EXPECT_TRUE(again.Registered());
}

TEST(GlobalHotkey, PressingTheKeysSendsTheHotkeyToItsWindow)
{
    UniqueWindow window = MakeWindow(), other = MakeWindow();
    GlobalHotkey hotkey(window.get(), kTestId, kTestKey);
    ASSERT_TRUE(hotkey.Registered());
    // The keys go to whatever window has the focus; the hotkey's window is not shown at all.
    ShowWindow(other.get(), SW_SHOW);
    SetForegroundWindow(other.get());
    PumpFor(100);
    hotkeysSeen = 0;
    PressKeys({VK_CONTROL, VK_MENU, VK_SHIFT, VK_F11});
    PumpFor(300);
    EXPECT_EQ(hotkeysSeen, 1);
    EXPECT_EQ(lastHotkeyId, static_cast<WPARAM>(kTestId));
    // The same key with one modifier less is not the hotkey.
    PressKeys({VK_CONTROL, VK_MENU, VK_F11});
    PumpFor(300);
    EXPECT_EQ(hotkeysSeen, 1);
}

}  // namespace
}  // namespace nesk::testing
