// The real Nesk.exe kept at hand: started in the tray, shown by the global hotkey pressed while
// another program has the focus and put back by it; and an OLE drag from another program that
// comes onto the screen's right edge, brings the window out of the tray and lands its drop.
#include <gtest/gtest.h>

#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/Driver.h"

namespace nesk::e2e {
namespace {

using Lines = std::vector<std::wstring>;

// A window of this process standing in for the program the user works in.
class OtherProgram {
public:
    // Registers the class on each construction. Within one process a later RegisterClassW fails
    // because the class already exists, but the class from the first call still serves
    // CreateWindowExW.
    OtherProgram()
    {
        WNDCLASSW cls{};
        cls.lpfnWndProc = DefWindowProcW;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"NeskTestOtherProgram";
        RegisterClassW(&cls);
        // Visible and top-level at 40,300 and 300 by 200 pixels, so SetForegroundWindow can give
        // it the focus that Nesk must take away.
        window_ = CreateWindowExW(0, cls.lpszClassName, L"Other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 300,
                                  300, 200, nullptr, nullptr, cls.hInstance, nullptr);
    }
    ~OtherProgram() { DestroyWindow(window_); }
    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Presses every key in the given order, then releases them in reverse. {Ctrl, Alt, Space} becomes
// Ctrl, Alt and Space down, then Space, Alt and Ctrl up. All of it goes in one SendInput call, so
// no other input falls between the events.
void SendKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A single button event at the pointer's current place; the flags carry no move, so dx and dy stay
// zero.
void SendButton(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// GetFocus answers only for the caller's own thread, so the focus of Nesk's UI thread is read
// through GetGUIThreadInfo. Returns nullptr when that call fails.
HWND FocusOfThread(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

class AtHand : public ::testing::Test {
protected:
    // The data folder is reset both before and after, so each test starts from an empty folder and
    // leaves none behind.
    void SetUp() override
    {
        ResetDataFolder();
        // DoDragDrop needs OLE on this thread; TearDown pairs this with OleUninitialize.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    }
    void TearDown() override
    {
        OleUninitialize();
        ResetDataFolder();
    }
    std::wstring DefaultList() const { return DataFolder() + L"Nesk.lst"; }
};

// Min=1 in the ini starts Nesk in the tray, so the hotkey has to bring it out while the other
// window owns the foreground.
TEST_F(AtHand, HotkeyFromAnotherProgramShowsTheWindowFromTheTrayAndPutsItBack)
{
    WriteBytes(DataFolder() + L"Nesk.ini", "[Window]\r\nMin=1\r\n");
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    ASSERT_FALSE(IsVisible(main));
    OtherProgram other;
    SetForegroundWindow(other.Handle());
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other.Handle(); }));

    // Ctrl+Alt+Space: the same chord both shows and hides the window.
    SendKeys({VK_CONTROL, VK_MENU, VK_SPACE});
    ASSERT_TRUE(WaitFor([&] { return IsVisible(main); })) << "the key shows the window";
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; })) << "in front";
    EXPECT_TRUE(WaitFor([&] { return FocusOfThread(main) == ListBox(main); })) << "the list has the focus";

    SendKeys({VK_CONTROL, VK_MENU, VK_SPACE});
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(main); })) << "pressed again, back into the tray";
    ASSERT_TRUE(nesk.Close());
}

// Files as the file manager drags them: CF_HDROP only.
class DraggedFiles : public IDataObject {
public:
    // Builds the CF_HDROP block: a DROPFILES header whose pFiles is its own size, so the paths
    // start right after it. The paths are wide (fWide) and each one ends in a null, with one more
    // null closing the list. For {"C:\a"} the path part is "C:\a\0\0".
    explicit DraggedFiles(const std::vector<std::wstring>& names)
    {
        std::wstring paths;
        for (const auto& name : names)
            paths += name + L'\0';
        paths += L'\0';
        DROPFILES header{};
        header.pFiles = sizeof header;
        header.fWide = TRUE;
        bytes_.assign(reinterpret_cast<const char*>(&header), sizeof header);
        bytes_.append(reinterpret_cast<const char*>(paths.data()), paths.size() * sizeof(wchar_t));
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Both objects live on the test's stack and outlast the drag, so no count is kept and Release
    // never frees anything.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Each call hands out a fresh movable HGLOBAL copy of the block. pUnkForRelease stays null
    // from the zeroed STGMEDIUM, so the receiver owns the memory and frees it.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override
    {
        if (QueryGetData(request) != S_OK)
            return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
        if (!medium->hGlobal)
            return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(medium->hGlobal), bytes_.data(), bytes_.size());
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override
    {
        return request->cfFormat == CF_HDROP && (request->tymed & TYMED_HGLOBAL) &&
                       request->dwAspect == DVASPECT_CONTENT
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    // The contract wants ptd cleared even when no canonical format is given.
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    // Accepts and discards whatever is set. It releases the medium only when ownership was passed
    // with release set.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM* medium, BOOL release) override
    {
        if (release)
            ReleaseStgMedium(medium);
        return S_OK;
    }
    // Offers the one format QueryGetData accepts through the shell's standard enumerator; setting
    // formats is not offered.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::string bytes_;
};

// The drag loop never sees the button the test holds, so the source decides: it waits until
// Nesk's window has come out beside the edge, optionally moves the pointer onto its list, and
// then drops or gives up.
class DragToTheEdge : public IDropSource {
public:
    enum class End { DropOnTheEdge, DropOnTheList, Cancel };
    DragToTheEdge(HWND main, End end) : main_(main), end_(end) {}
    // Set once Nesk's main window becomes visible during the drag; the test reads it afterwards.
    bool sawWindow = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *out = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Each call first sleeps 20 ms and counts itself. Escape, or more than 400 calls (at least 8 s
    // of sleeping), cancels.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override
    {
        Sleep(20);
        if (escape || ++calls_ > 400)
            return DRAGDROP_S_CANCEL;
        // The call that first sees the window only records it and does not advance after_.
        if (!sawWindow) {
            sawWindow = IsVisible(main_);
            return S_OK;
        }
        // On the 5th call after the window showed, a DropOnTheList drag moves the pointer onto row
        // 1. It then waits there until the 15th call, about 200 ms later.
        if (++after_ == 5 && end_ == End::DropOnTheList) {
            POINT row = ListRowPoint(main_, 1);
            SetCursorPos(row.x, row.y);
        }
        // Fifteen calls, roughly 300 ms, give the window time to take the drag as a target before
        // the drag ends.
        if (after_ < 15)
            return S_OK;
        return end_ == End::Cancel ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    HWND main_;
    End end_;
    int calls_ = 0;
    int after_ = 0;
};

// False for a null window, whatever GetWindowThreadProcessId leaves in owner.
bool OwnedBy(HWND window, DWORD process)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return window && owner == process;
}

TEST_F(AtHand, DragOntoTheScreensRightEdgeBringsTheWindowOutAndLandsTheDrop)
{
    std::wstring folder = TempFolder();
    std::wstring file = folder + L"dragged.txt";
    WriteBytes(file, "x");
    struct Case {
        const char* name;
        DragToTheEdge::End end;
        bool lands;
    } cases[] = {
        {"dropped on the edge", DragToTheEdge::End::DropOnTheEdge, true},
        {"dropped on the list", DragToTheEdge::End::DropOnTheList, true},
        {"given up", DragToTheEdge::End::Cancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh process in the tray with EdgeStrip=1 and a one-line list. The
        // list is rewritten every time because a landed drop appends to it.
        WriteBytes(DataFolder() + L"Nesk.ini", "[Window]\r\nMin=1\r\n[Options]\r\nEdgeStrip=1\r\n");
        WriteLines(DefaultList(), {L"C:\\first"});
        NeskProcess nesk;
        HWND main = nesk.MainWindow();
        ASSERT_FALSE(IsVisible(main));
        OtherProgram other;
        SetForegroundWindow(other.Handle());

        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(other.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        // The rightmost pixel column at half the monitor's height: on a 1920 by 1080 primary
        // monitor at the origin, 1919,540.
        POINT edge{monitor.rcMonitor.right - 1, (monitor.rcMonitor.top + monitor.rcMonitor.bottom) / 2};
        ASSERT_TRUE(SetCursorPos(edge.x, edge.y));
        // The user's button, held as the drag goes: only then does the strip take the pointer.
        SendButton(MOUSEEVENTF_LEFTDOWN);
        // The strip counts as there only when the window under the edge point belongs to Nesk's
        // process.
        bool stripThere = WaitFor([&] { return OwnedBy(WindowFromPoint(edge), nesk.Id()); });
        DraggedFiles data({file});
        DragToTheEdge source(main, c.end);
        DWORD effect = DROPEFFECT_NONE;
        // Without the strip no drag is started, and E_FAIL makes the result check fail too.
        HRESULT result = stripThere ? DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect) : E_FAIL;
        // The button goes up before any ASSERT can leave the case, so a failed case never leaves
        // it held.
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(stripThere) << "the strip stands at the edge while the button is held";
        EXPECT_TRUE(source.sawWindow) << "the window came out during the drag";
        EXPECT_EQ(result, c.lands ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL);

        if (c.lands) {
            Lines expected{L"C:\\first", file};
            EXPECT_TRUE(WaitFor([&] { return ReadLines(DefaultList()) == expected; }))
                << "the dropped file appended to the list file";
            // The window must still be out half a second after the drag ends, and its right side
            // must sit on the monitor's right edge.
            Sleep(500);  // past the end of the drag: the window stays out
            EXPECT_TRUE(IsVisible(main));
            RECT rect{};
            GetWindowRect(main, &rect);
            EXPECT_EQ(rect.right, monitor.rcMonitor.right) << "beside the edge";
        } else {
            // A cancelled drag sends the window back to the tray and leaves the list file as
            // written.
            EXPECT_TRUE(WaitFor([&] { return !IsVisible(main); })) << "back into the tray";
            EXPECT_EQ(ReadLines(DefaultList()), Lines{L"C:\\first"});
        }
        ASSERT_TRUE(nesk.Close());
    }
}

}  // namespace
}  // namespace nesk::e2e
