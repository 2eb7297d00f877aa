// TMainForm: the window's life from creation to the end of the session, its one switch of
// messages, the start-up list, and the owner-drawn children.
#include "app/MainForm.h"

#include "resource.h"
#include "app/DataFolder.h"
#include "chrome/CommandIds.h"
#include "chrome/win32/Dpi.h"
#include "chrome/win32/Pictures.h"
#include "list/ListFile.h"
#include "list/TextFile.h"
#include "platform/Services.h"
#include "platform/Lifecycle.h"
#include "platform/Probes.h"
#include "platform/Redirection.h"
#include "platform/win32/Guarded.h"

namespace nesk {
namespace {

constexpr wchar_t kWindowClass[] = L"TMainForm";
// Where the window stands before any settings are applied (the first start).
constexpr int kFirstLeft = 368;
constexpr int kFirstTop = 113;
constexpr int kFirstClientWidth = 769;
constexpr int kFirstClientHeight = 438;

// Font sizes are points, the same on every screen; the system gives its fonts at its own DPI.
int PointsFromLogFont(const LOGFONTW& font)
{
    int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    return MulDiv(height, 72, SystemDpi());
}

}  // namespace

TMainForm* TMainForm::Create(const std::wstring& argument, bool hasArgument, int showCommand)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_NESK));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = nullptr;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass);
    }

    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The first size is one at 96 DPI; stored sizes later are the screen's pixels as they are.
    int dpi = SystemDpi();
    RECT frame{0, 0, ScaleForDpi(kFirstClientWidth, dpi), ScaleForDpi(kFirstClientHeight, dpi)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    auto* form = new TMainForm();
    // The toolbar's pictures are drawn in software: on another core while the window and the
    // list come up.
    form->toolbarPictures_ = std::make_unique<PictureThread>(ScaleForDpi(32, dpi));
    HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, kProgramTitle.c_str(), style, kFirstLeft, kFirstTop,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                instance, form);
    if (!hwnd) {
        delete form;
        return nullptr;
    }
    // A file of the data folder held by another program at this moment goes to the
    // program-wide handler, as anywhere else; the window still comes up.
    Guarded([&] { form->FormCreate(argument, hasArgument); });
    Guarded([&] { form->CreateAtHand(); });
    form->ShowAtStart(showCommand);
    return form;
}

TMainForm::~TMainForm()
{
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

TMainForm::PictureThread::PictureThread(int size) : size_(size)
{
    // A small stack is plenty for drawing, and keeps the thread's memory small.
    thread_.reset(CreateThread(nullptr, 256 * 1024, Run, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

TMainForm::PictureThread::~PictureThread()
{
    if (thread_)
        WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD WINAPI TMainForm::PictureThread::Run(void* self)
{
    auto* pictures = static_cast<PictureThread*>(self);
    try {
        pictures->images_.reset(CreateToolbarImageList(pictures->size_));
    } catch (...) {
        pictures->error_ = std::current_exception();
    }
    return 0;
}

UniqueImageList TMainForm::PictureThread::Take(int size)
{
    if (!thread_)
        return nullptr;
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    if (error_)
        std::rethrow_exception(error_);
    if (size != size_)
        return nullptr;  // the destructor gives them back
    return std::move(images_);
}

LRESULT CALLBACK TMainForm::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        RecordLifeStep(LifeStep::MainWindow, true);
        auto* form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else if (message == WM_NCDESTROY) {
        RecordLifeStep(LifeStep::MainWindow, false);
    } else if (message == WM_DELETEITEM) {
        // The owner-drawn list announces every row it lets go, tens of thousands when it is
        // filled anew; its rows hold nothing of ours to free, so the answer comes at once.
        return TRUE;
    }
    auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return Guarded<LRESULT>(0, [&] { return form->HandleMessage(message, wParam, lParam); });
}

// Every message the window answers, each with one call to its handler in the file of its
// subsystem. Besides this switch, three places see the window's messages first: WindowProc
// (its creation and end, and the list's WM_DELETEITEM, tens of thousands at a time),
// PreTranslateMessage (Alt with a caption's letter, Tab, and Ctrl with the wheel over the list),
// and TQivFormDropFiles, which subclasses the window for WM_DROPFILES. The list control's
// own messages are TListView's (ListView.cpp).
LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    dragSnapping_.Observe(hwnd_, message, lParam);  // only looks
    if (IsTrayMessage(message))
        return OnTrayMessage(message, wParam, lParam);
    switch (message) {
    // The window's life and the session: MainForm.cpp.
    case WM_CLOSE: return OnClose();
    case WM_QUERYENDSESSION: return OnQueryEndSession();
    case WM_ENDSESSION: return OnEndSession(wParam != 0);
    case WM_DESTROY: return OnDestroy();
    // Owner-drawn children: the dark menus and the list's rows, MainForm.cpp and ListView.cpp.
    case WM_MEASUREITEM: return OnMeasureItem(wParam, lParam);
    case WM_DRAWITEM: return OnDrawItem(wParam, lParam);
    case WM_CTLCOLORLISTBOX: return listView_.BackgroundBrush(reinterpret_cast<HDC>(wParam));
    // The frame, the title bar and the layout: MainFormChrome.cpp.
    case WM_NCCALCSIZE: return OnNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(wParam, lParam);
    case WM_NCPAINT: return OnNcPaint(wParam, lParam);
    case WM_NCACTIVATE: return OnNcActivate(wParam, lParam);
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_PAINT: return OnPaint();
    case WM_ERASEBKGND: return OnEraseBackground();
    case WM_SETFOCUS: return OnSetFocus(wParam, lParam);
    case WM_DPICHANGED: return OnDpiChanged(wParam, lParam);
    case WM_SIZE: return OnSize();
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(lParam);
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(wParam, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave(wParam, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(wParam, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(wParam);
    case WM_NOTIFY: return OnNotify(wParam, lParam);
    case WM_GETOBJECT: return OnGetObject(wParam, lParam);
    // Toolbar buttons and menu items: MainFormCommandTable.cpp.
    case WM_COMMAND: return OnCommand(wParam, lParam);
    // The list file changed behind the window, or is still waited for: MainFormSync.cpp.
    case kListFileChangedMessage: return OnListFileChanged();
    case WM_TIMER: return OnTimer(wParam);
    // The global hotkey: MainFormAtHand.cpp.
    case WM_HOTKEY: return OnHotkey(wParam);
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Closing the window and ending the session both save what the window holds. Nothing that
// fails on the way may keep the window open or veto the end of the session: what could not
// be written into its own file is in a recovery list by then.
LRESULT TMainForm::OnClose()
{
    Guarded([&] { FormCloseQuery(); });
    DestroyWindow(hwnd_);
    return 0;
}

LRESULT TMainForm::OnQueryEndSession()
{
    // Windows may end the process without another word after this answer.
    Guarded([&] { FormCloseQuery(); });
    sessionSaved_ = true;
    return TRUE;
}

LRESULT TMainForm::OnEndSession(bool ending)
{
    if (ending && !sessionSaved_)
        Guarded([&] { FormCloseQuery(); });
    sessionSaved_ = false;
    return 0;
}

LRESULT TMainForm::OnDestroy()
{
    FormDestroy();
    return 0;
}

LRESULT TMainForm::OnMeasureItem(WPARAM wParam, LPARAM lParam)
{
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (darkMenu_.Measure(*measure) || listView_.Measure(*measure))
        return TRUE;
    return DefWindowProcW(hwnd_, WM_MEASUREITEM, wParam, lParam);
}

LRESULT TMainForm::OnDrawItem(WPARAM wParam, LPARAM lParam)
{
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (darkMenu_.Draw(*draw) || listView_.Draw(*draw))
        return TRUE;
    return DefWindowProcW(hwnd_, WM_DRAWITEM, wParam, lParam);
}

void TMainForm::FormCreate(const std::wstring& argument, bool hasArgument)
{
    InitRedirection();
    dpi_ = DpiOfWindow(hwnd_);
    ApplyFonts();
    StartupList list = ReadStartupList(argument, hasArgument);
    CreateControls();
    CreateDropTarget();
    CreateDragSources();
    ShowStartupList(std::move(list), argument, hasArgument);
}

void TMainForm::FormDestroy()
{
    listWatch_.Stop();
    DestroyAtHand();
    fileMenu_.reset();
    recentMenu_ = recentExeMenu_ = trayMenu_ = nullptr;
    HideTrayIcon();
    hwnd_ = nullptr;
    PostQuitMessage(0);
}

void TMainForm::ApplyFonts()
{
    // The menu font's face goes to what the chrome draws (title bar, toolbar), which asks for
    // it where it creates its fonts; the list takes the icon-title font.
    LOGFONTW iconTitle{};
    SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0);
    listView_.SetFontFace(iconTitle.lfFaceName);
    listView_.SetFontSize(PointsFromLogFont(iconTitle));
}

void TMainForm::CreateControls()
{
    listView_.Create(hwnd_, IDC_LISTBOX, dpi_);
    CreateChrome();
    LayoutControls();
}

// Reading the list needs no window: it happens while the toolbar's pictures are drawn on
// another thread. A list file is read once, for the check and for its items. A list file that
// is there but held by another program is not read now, and never written over: the window
// waits for it (WaitForUnreadList).
TMainForm::StartupList TMainForm::ReadStartupList(const std::wstring& argument, bool hasArgument)
{
    StartupList list;
    MFile.clear();
    try {
        if (hasArgument && ProbeFile(argument)) {
            list.stamp = StampOf(argument);
            std::vector<uint8_t> bytes;
            try {
                bytes = Fs().ReadAll(argument);
            } catch (const FileError&) {
                ResetCurrentDirectory();
                MFile = argument;
                list.source = StartupList::Named;
                list.unread = true;
                return list;
            }
            ResetCurrentDirectory();
            if (IsListFileBytes(bytes)) {
                MFile = argument;
                list.items = ListItemsFromBytes(bytes, true);
                list.source = StartupList::Named;
            } else {
                ShowNotListFile(argument);
            }
        }
    } catch (...) {
        list.error = std::current_exception();
        return list;
    }
    if (MFile.empty() && !(hasArgument && argument == kNewListSwitch)) {
        const std::wstring path = DataFolder() + kDefaultListName;
        try {
            if (ProbeFile(path)) {
                list.stamp = StampOf(path);
                list.items = ListItemsFromBytes(Fs().ReadAll(path), false);
                list.source = StartupList::Default;
            }
        } catch (const FileError&) {
            list.source = StartupList::Default;
            list.unread = true;
        } catch (...) {
            list.defaultError = std::current_exception();
        }
    }
    return list;
}

void TMainForm::ShowStartupList(StartupList list, const std::wstring& argument, bool hasArgument)
{
    if (list.error)
        std::rethrow_exception(list.error);
    MTrayIconFile = DataFolder() + kTrayIconFileName;
    MBuffFile = DataFolder() + kBuffFileName;
    LoadSettings();
    const std::wstring defaultList = DataFolder() + kDefaultListName;
    if (list.unread) {
        if (!MFile.empty())
            AddRecent();
        WaitForUnreadList();
    } else if (ProbeFile(MFile)) {
        SetTitle(ListWindowTitle(MFile));
        SetItems(std::move(list.items));
        RememberListFile(MFile, list.stamp, items_);
        RebuildIcons();
        AddRecent();
    } else if (!(hasArgument && argument == kNewListSwitch) && ProbeFile(defaultList)) {
        if (list.defaultError)
            std::rethrow_exception(list.defaultError);
        if (list.source != StartupList::Default) {  // the named list went meanwhile
            list.stamp = StampOf(defaultList);
            try {
                list.items = ListItemsFromBytes(Fs().ReadAll(defaultList), false);
            } catch (const FileError&) {
                MFile.clear();
                WaitForUnreadList();
                return;
            }
        }
        SetItems(std::move(list.items));
        RememberListFile(defaultList, list.stamp, items_);
        RebuildIcons();
    } else if (!(hasArgument && argument == kNewListSwitch)) {
        // No default list yet: whatever another window writes there first is taken in.
        RememberListFile(defaultList, FileStamp{}, items_);
    }
}

void TMainForm::SetItems(ItemList items)
{
    items_ = std::move(items);
    listView_.Reload(false);
}

void TMainForm::SetItems(std::vector<std::wstring> items)
{
    items_.Assign(items);
    items.clear();
    items.shrink_to_fit();
    listView_.Reload(false);
}

void TMainForm::SetTitle(const std::wstring& title)
{
    SetWindowTextW(hwnd_, title.c_str());
}

std::wstring TMainForm::Title() const
{
    int length = GetWindowTextLengthW(hwnd_);
    std::wstring title(length + 1, L'\0');
    title.resize(GetWindowTextW(hwnd_, title.data(), length + 1));
    return title;
}

void TMainForm::FormCloseQuery()
{
    // The settings and the history are written even when the list could not be (the history
    // then names the recovery list); the first failure is raised once both were tried.
    std::exception_ptr failure;
    try {
        SaveList();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        SaveSettings();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TMainForm::TBCloseClick()
{
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

}  // namespace nesk
