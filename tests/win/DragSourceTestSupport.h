// Reading a drag source as a drop target would, and running its drag for real: an in-process
// DoDragDrop onto a window with an OLE drop target under the cursor, with the right button
// held through the thread's key state (what the drag loop reads) and let go from the target.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ole/FormatRegistry.h"
#include "support/FormatRegistrations.h"
#include "platform/win32/Com.h"
#include "platform/win32/Win32Services.h"

namespace nesk::testing {

using Block = std::vector<uint8_t>;

// The start-up registrations, whatever an earlier test did to the registry.
inline void RegisterAllFormats()
{
    InstallWin32Services();
    testing::RegisterFormatsAsAtStartUp();
}

// OLE on this thread for the test whatever earlier tests of the run left, and the registry as
// start-up fills it.
class DragSourceTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllFormats(); }

    OleInitialization ole;
};

inline CLIPFORMAT Cf(const wchar_t* name)
{
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

inline std::wstring FormatName(CLIPFORMAT format)
{
    if (format == CF_HDROP)
        return L"CF_HDROP";
    if (format == CF_TEXT)
        return L"CF_TEXT";
    wchar_t name[256] = {};
    return GetClipboardFormatNameW(format, name, 256) ? name : L"#" + std::to_wstring(format);
}

inline std::vector<FORMATETC> EnumerateFormats(IDataObject* data, DWORD direction)
{
    std::vector<FORMATETC> formats;
    IEnumFORMATETC* list = nullptr;
    if (FAILED(data->EnumFormatEtc(direction, &list)) || !list)
        return formats;
    FORMATETC format;
    ULONG fetched = 0;
    while (list->Next(1, &format, &fetched) == S_OK && fetched == 1)
        formats.push_back(format);
    list->Release();
    return formats;
}

inline std::vector<std::wstring> FormatNames(IDataObject* data, DWORD direction = DATADIR_GET)
{
    std::vector<std::wstring> names;
    for (const FORMATETC& format : EnumerateFormats(data, direction))
        names.push_back(FormatName(format.cfFormat));
    return names;
}

struct DataRead {
    HRESULT result = E_FAIL;
    DWORD tymed = TYMED_NULL;
    Block bytes;
};

// GetData for one format in the given medium kinds, the medium read and released.
inline DataRead ReadData(IDataObject* data, CLIPFORMAT format, DWORD tymed = TYMED_HGLOBAL, LONG lindex = -1)
{
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, lindex, tymed};
    STGMEDIUM medium{};
    DataRead read;
    read.result = data->GetData(&request, &medium);
    if (read.result != S_OK)
        return read;
    read.tymed = medium.tymed;
    if (medium.tymed == TYMED_HGLOBAL) {
        auto* bytes = static_cast<uint8_t*>(GlobalLock(medium.hGlobal));
        read.bytes.assign(bytes, bytes + GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
    } else if (medium.tymed == TYMED_ISTREAM) {
        LARGE_INTEGER start{};
        medium.pstm->Seek(start, STREAM_SEEK_SET, nullptr);
        uint8_t buffer[4096];
        ULONG got = 0;
        while (SUCCEEDED(medium.pstm->Read(buffer, sizeof buffer, &got)) && got > 0)
            read.bytes.insert(read.bytes.end(), buffer, buffer + got);
    }
    ReleaseStgMedium(&medium);
    return read;
}

// Sets or clears one key of this thread's key state, which the OLE drag loop reads as the
// buttons and keys held.
inline void SetThreadKey(int key, bool down)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

// A visible window with an OLE drop target. `Drag` puts the cursor on it, holds the right
// button, and runs the source's drag; the target shows `showEffect`, lets `duringDrag` read
// the data at its first DragOver, and lets go of the button after `oversBeforeRelease`.
class DragTargetWindow : public IDropTarget {
public:
    DragTargetWindow()
    {
        // Not a static control: it is transparent to hit tests, so no drag would find it.
        window_ = CreateWindowExW(WS_EX_TOPMOST, L"LISTBOX", L"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        registered_ = window_ && SUCCEEDED(RegisterDragDrop(window_, this));
    }
    ~DragTargetWindow()
    {
        if (registered_)
            RevokeDragDrop(window_);
        if (window_)
            DestroyWindow(window_);
    }
    DragTargetWindow(const DragTargetWindow&) = delete;
    DragTargetWindow& operator=(const DragTargetWindow&) = delete;

    bool Ready() const { return registered_; }

    template <class Execute>
    auto Drag(Execute execute)
    {
        SetCursorPos(250, 200);
        SetThreadKey(VK_RBUTTON, true);
        // Should the drag never reach this window, the button is let go after a while and
        // the drag ends, so a broken test fails instead of hanging.
        UINT_PTR safety = SetTimer(nullptr, 0, 10000, ReleaseButton);
        auto result = execute();
        KillTimer(nullptr, safety);
        SetThreadKey(VK_RBUTTON, false);
        return result;
    }

    DWORD showEffect = DROPEFFECT_COPY;
    int oversBeforeRelease = 2;
    std::function<void(IDataObject*)> duringDrag;
    std::function<void(IDataObject*, DWORD& effect)> onDrop;

    DWORD offeredEffects = 0;  // what the source allowed, seen at DragEnter
    int enters = 0, overs = 0, leaves = 0, drops = 0;

    // IUnknown: lives on the test's stack.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        ++enters;
        data_ = data;
        offeredEffects = *effect;
        *effect &= showEffect;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override
    {
        if (++overs == 1 && duringDrag && data_)
            duringDrag(data_);
        if (overs >= oversBeforeRelease)
            SetThreadKey(VK_RBUTTON, false);
        *effect &= showEffect;
        return S_OK;
    }
    STDMETHODIMP DragLeave() override
    {
        ++leaves;
        data_ = nullptr;
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        ++drops;
        *effect &= showEffect;
        if (onDrop)
            onDrop(data, *effect);
        data_ = nullptr;
        return S_OK;
    }

private:
    static void CALLBACK ReleaseButton(HWND, UINT, UINT_PTR, DWORD) { SetThreadKey(VK_RBUTTON, false); }

    OleInitialization ole_;  // first in, last out: the registration needs it
    HWND window_ = nullptr;
    bool registered_ = false;
    IDataObject* data_ = nullptr;
};

}  // namespace nesk::testing
