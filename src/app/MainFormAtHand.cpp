// TMainForm: keeping the window at hand. The global hotkey brings it out of the tray or in
// front of other windows and puts it back; the strip at the screen's right edge brings it out
// of the tray while a drag goes on and takes what is dropped on the strip itself; the Startup
// shortcut opens this window's list when Windows starts. The options live in the data
// folder's Nesk.ini, whatever list the window shows: they belong to the user, not to a list.
#include "app/MainForm.h"

#include "app/DataFolder.h"
#include "chrome/AtHandOptions.h"
#include "chrome/CommandIds.h"
#include "chrome/win32/Texts.h"
#include "exchange/win32/Foreground.h"
#include "list/IniFile.h"
#include "list/ListSettings.h"
#include "platform/FileSystem.h"
#include "platform/win32/Com.h"
#include "platform/win32/Guarded.h"
#include "resource.h"
#include "shell/win32/StartupShortcut.h"

namespace nesk {
namespace {

// Held by the window that holds the hotkey, for the session: a further window (one started
// from the file menu, or by the user) sees it and leaves the key alone, even when the key's
// first holder is another program.
constexpr wchar_t kHotkeyClaimName[] = L"Local\\Lark Project.Nesk.GlobalHotkey";

std::wstring OptionsFile()
{
    return DataFolder() + kDefaultSettingsFileName;
}

}  // namespace

void TMainForm::CreateAtHand()
{
    IniFile ini;
    try {
        ini = IniFile::Load(OptionsFile());
    } catch (const FileError&) {
        // Held by another program right now: the defaults serve this window.
    }
    AtHandOptions options = ReadAtHandOptions(ini);
    if (options.hotkey) {
        HANDLE claim = CreateMutexW(nullptr, FALSE, kHotkeyClaimName);
        bool first = claim && GetLastError() != ERROR_ALREADY_EXISTS;
        hotkeyClaim_.reset(claim);
        if (first)
            hotkey_ = std::make_unique<GlobalHotkey>(hwnd_, kHotkeyId, *options.hotkey);
        else
            hotkeyClaim_.reset();
    }
    if (options.edgeStrip)
        CreateEdgeStrip();
}

void TMainForm::DestroyAtHand()
{
    hotkey_.reset();
    hotkeyClaim_.reset();
    edgeStrip_.reset();
    outByStrip_ = false;
}

// ---- The hotkey ----

LRESULT TMainForm::OnHotkey(WPARAM id)
{
    if (!hotkey_ || static_cast<int>(id) != kHotkeyId)
        return 0;
    HWND foreground = GetForegroundWindow();
    bool ours = foreground && (foreground == hwnd_ || GetAncestor(foreground, GA_ROOTOWNER) == hwnd_);
    if (ours && IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) {
        // Back where the key took it from; a window the user brought out another way goes to
        // the tray, where a window kept at hand by a key lives.
        HotkeyOrigin origin = hotkeyOrigin_;
        HWND previous = hotkeyPrevious_;
        hotkeyOrigin_ = HotkeyOrigin::None;
        hotkeyPrevious_ = nullptr;
        switch (origin) {
        case HotkeyOrigin::Minimized:
            ShowWindow(hwnd_, SW_MINIMIZE);
            break;
        case HotkeyOrigin::Behind:
            if (previous && IsWindow(previous) && IsWindowVisible(previous))
                ForceForegroundWindow(previous);
            else
                SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case HotkeyOrigin::Tray:
        case HotkeyOrigin::None:
            TitleBarPanelCustomButtons0Click();
            break;
        }
        return 0;
    }
    HotkeyOrigin origin = HotkeyOrigin::Behind;
    HWND previous = foreground;
    if (!IsWindowVisible(hwnd_)) {
        origin = HotkeyOrigin::Tray;
        previous = nullptr;
        TrayIconClick();
    } else if (IsIconic(hwnd_)) {
        origin = HotkeyOrigin::Minimized;
        previous = nullptr;
        ShowWindow(hwnd_, SW_RESTORE);
    }
    hotkeyOrigin_ = origin;
    hotkeyPrevious_ = previous;
    ForceForegroundWindow(hwnd_);
    SetFocus(ListBox());
    return 0;
}

// ---- The strip at the screen's edge ----

void TMainForm::CreateEdgeStrip()
{
    EdgeStrip::Events events;
    events.dragEntered = [this] { Guarded([&] { StripDragEntered(); }); };
    events.dropped = [this](IDataObject* data, DWORD keyState, POINT, DWORD& effect) {
        Guarded([&] { StripDropped(data, keyState, effect); });
    };
    events.dragEnded = [this] { Guarded([&] { StripDragEnded(); }); };
    edgeStrip_ = std::make_unique<EdgeStrip>(std::move(events));
    if (trayIconVisible_ && !IsWindowVisible(hwnd_))
        EnteredTray();
}

void TMainForm::EnteredTray()
{
    hotkeyOrigin_ = HotkeyOrigin::None;
    hotkeyPrevious_ = nullptr;
    if (!edgeStrip_)
        return;
    RECT window;
    GetWindowRect(hwnd_, &window);
    edgeStrip_->Place(window);
    edgeStrip_->SetActive(true);
}

void TMainForm::LeftTray()
{
    outByStrip_ = false;  // out for good: the end of the drag leaves it where it is
    if (edgeStrip_)
        edgeStrip_->SetActive(false);
}

void TMainForm::StripDragEntered()
{
    if (!trayIconVisible_ || IsWindowVisible(hwnd_))
        return;
    outByStrip_ = true;
    droppedSinceStrip_ = false;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(edgeStrip_->Window(), MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    RECT window;
    GetWindowRect(hwnd_, &window);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    // Not activated: the program the drag comes from keeps the focus. The strip stays on,
    // above the window's last pixels, so a drop right at the edge still lands; the tray icon
    // stays too, until the end of the drag tells whether the window stays out.
    SetWindowPos(hwnd_, HWND_TOP, monitor.rcMonitor.right - width, window.top, width, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void TMainForm::StripDropped(IDataObject* data, DWORD keyState, DWORD& effect)
{
    droppedSinceStrip_ = true;
    if (!DropURLTarget || !data) {
        effect = DROPEFFECT_NONE;
        return;
    }
    // The list's own target takes it, at a point outside the list: the road of a drop on the
    // toolbar or the title bar, which appends.
    RECT window;
    GetWindowRect(hwnd_, &window);
    POINTL outside{window.left, window.top};
    DWORD offered = effect;
    DWORD shown = offered;
    if (FAILED(DropURLTarget->DragEnter(data, keyState, outside, &shown)) || shown == DROPEFFECT_NONE) {
        DropURLTarget->DragLeave();
        effect = DROPEFFECT_NONE;
        return;
    }
    DWORD done = offered;
    if (FAILED(DropURLTarget->Drop(data, keyState, outside, &done)))
        done = DROPEFFECT_NONE;
    effect = done;
    // A drop on the strip ends the drag there (no end of the drag is reported after it): the
    // window stays out, as if its tray icon had been clicked.
    if (outByStrip_)
        StayOut();
}

void TMainForm::StripDragEnded()
{
    if (!outByStrip_)
        return;
    outByStrip_ = false;
    if (!droppedSinceStrip_) {
        ShowWindow(hwnd_, SW_HIDE);
        EnteredTray();
        return;
    }
    StayOut();
}

void TMainForm::StayOut()
{
    // Something landed: the window stays out, as if its tray icon had been clicked.
    HideTrayIcon();
    LeftTray();
}

// ---- The file menu's two switches ----

void TMainForm::AppendAtHandItems(HMENU menu)
{
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_PPEDGESTRIP, Text(IDS_PP_EDGESTRIP).c_str());
    AppendMenuW(menu, MF_STRING, ID_PPSTARTUP, Text(IDS_PP_STARTUP).c_str());
}

void TMainForm::UpdateAtHandItems(HMENU menu)
{
    CheckMenuItem(menu, ID_PPEDGESTRIP, MF_BYCOMMAND | (EdgeStripChecked() ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, ID_PPSTARTUP, MF_BYCOMMAND | (StartupChecked() ? MF_CHECKED : MF_UNCHECKED));
}

bool TMainForm::EdgeStripChecked() const
{
    return edgeStrip_ != nullptr;
}

bool TMainForm::StartupChecked() const
{
    return StartupShortcut(MFile).Exists();
}

void TMainForm::PPEdgeStripClick()
{
    bool on = !edgeStrip_;
    // A file that cannot be read is not overwritten, as with the window settings.
    IniFile ini = IniFile::Load(OptionsFile());
    WriteEdgeStripOption(ini, on);
    ini.Save(OptionsFile());
    if (on)
        CreateEdgeStrip();
    else
        edgeStrip_.reset();
    if (fileMenu_)
        UpdateAtHandItems(fileMenu_.get());
}

void TMainForm::PPStartupClick()
{
    StartupShortcut shortcut(MFile);
    try {
        if (shortcut.Exists())
            shortcut.Remove();
        else
            shortcut.Create();
    } catch (const ComError&) {
        // The shell could not make the shortcut: the check mark keeps telling the truth.
    }
    if (fileMenu_)
        UpdateAtHandItems(fileMenu_.get());
}

}  // namespace nesk
