// The link drop target of a control: reads a URL and a title from what is dragged in (a
// browser's link, an Internet Shortcut file), shows copy or link, scrolls the control while the
// pointer rests near its edges, and hands the drop on. A drag of ordinary files is taken too
// and handed on as file names, since a window registered for OLE drops no longer gets
// WM_DROPFILES; so are attachments, text and pictures (ReadDropContent decides which). Drop only copies what the drag carries and returns: the handlers run from the
// thread's queue afterwards, so the source's drag loop never waits for what the program does.
#pragma once

#include "platform/win32/WinApi.h"

#include <ole2.h>
#include <shobjidl.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ole/DropEffects.h"
#include "ole/URLDataFormat.h"
#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"

namespace nesk {

// What a drag or the clipboard brings, decided in this order: a link in the formats browsers
// and the file manager have always used; files; a link only browsers on Linux or wide text
// carry; attachments (a descriptor with contents); text; a picture.
enum class TDropKind { Nothing, Link, Files, Attachments, Text, Picture };
struct TDropContent {
    TDropKind kind = TDropKind::Nothing;
    TURLDataFormat link;
    std::vector<std::wstring> names;
    std::wstring text;
    // Attachments and pictures are read when the drop is handled, from the data object itself.
    ComPtr<IDataObject> data;
};
// S_OK when something was read, DV_E_CLIPFORMAT when nothing was, E_UNEXPECTED when a dropped
// shortcut file could not be opened. `compatible` is the registry's list of link formats.
HRESULT ReadDropContent(IDataObject* dataObject, const std::vector<TClipboardFormatKind>& compatible,
                        TDropContent& content);
// The formats ReadDropContent looks at beyond the link formats of the registry.
const std::vector<TClipboardFormatKind>& FurtherDropFormats();

class TDropURLTarget : public IDropTarget {
public:
    // A link dropped; `point` is in the control's client coordinates, `effect` what the
    // pointer showed (the scroll flag included).
    using TDropEvent = std::function<void(TDropURLTarget& sender, const std::string& url, const std::wstring& title,
                                          TShiftState shift, POINT point, DWORD effect)>;
    // Ordinary files dropped, in the order the drag delivered them; `point` as above.
    using TDropFilesEvent = std::function<void(TDropURLTarget& sender, const std::vector<std::wstring>& names,
                                               TShiftState shift, POINT point)>;
    // Attachments, text or a picture dropped; `point` as above.
    using TDropContentEvent =
        std::function<void(TDropURLTarget& sender, TDropContent& content, TShiftState shift, POINT point)>;

    // Registers `target` for OLE drops, until the target or this object goes; OLE must be
    // initialised on this thread.
    explicit TDropURLTarget(HWND target);
    ~TDropURLTarget();
    TDropURLTarget(const TDropURLTarget&) = delete;
    TDropURLTarget& operator=(const TDropURLTarget&) = delete;

    bool Registered() const { return registered_; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    TDragTypes DragTypes() const { return FDragTypes; }
    // The link of the drag in progress; empty outside a drag and after the drop handler returned.
    const std::string& URL() const { return FURLFormat.URL; }
    const std::wstring& Title() const { return FURLFormat.Title; }
    void SetOnDrop(TDropEvent handler) { FOnDrop = std::move(handler); }
    void SetOnDropFiles(TDropFilesEvent handler) { FOnDropFiles = std::move(handler); }
    void SetOnDropContent(TDropContentEvent handler) { FOnDropContent = std::move(handler); }

    // IUnknown: the owner's lifetime governs the object, not its reference count; the count
    // only tells how many references others still hold (the system's registration among them).
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references_); }
    int HeldReferences() const { return references_; }
    // IDropTarget
    STDMETHODIMP DragEnter(IDataObject* dataObject, DWORD keyState, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* dataObject, DWORD keyState, POINTL pt, DWORD* effect) override;

private:
    HRESULT Enter(IDataObject* dataObject, DWORD keyState, POINTL pt, DWORD& effect);
    HRESULT Over(DWORD keyState, POINTL pt, DWORD& effect);
    DWORD DropHeld(DWORD keyState, POINTL pt, DWORD offered);
    void HandOnDrop();
    void TargetGone();
    bool HasValidFormats(IDataObject* dataObject);
    // S_OK when a link or files were read, DV_E_CLIPFORMAT when nothing was, E_UNEXPECTED when
    // a dropped shortcut file could not be opened.
    HRESULT RequestData(IDataObject* dataObject);
    DWORD GetValidDropEffect(TShiftState shift, POINT point, DWORD sourceEffects);
    bool ReportPerformedEffect(DWORD effect);
    void ClearData();
    void Forget();
    POINT ClientPoint(POINTL pt) const;
    void ResetScrollZone();
    bool HasScrollBars() const { return vertical_ || horizontal_; }
    void StartScrollTimer();
    void StopScrollTimer();
    void ScrollTimerTick();
    void ImageEnter(IDataObject* dataObject, POINTL pt, DWORD effect);
    void ReleaseImageHelper() { FDropTargetHelper.Reset(); }
    static LRESULT CALLBACK CompanionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // A drop taken and not yet handed on.
    struct PendingDrop {
        TDropContent content;
        TShiftState shift = 0;
        POINT point{};
        DWORD effect = 0;
    };

    HWND FTarget = nullptr;
    ComPtr<IDataObject> FDataObject;  // held between DragEnter and the end of the drag
    TDragTypes FDragTypes{dtCopy, dtLink};
    bool FEnabled = true;
    TDropContent held_;
    TURLDataFormat& FURLFormat = held_.link;
    std::vector<TClipboardFormatKind> compatible_;
    TDropEvent FOnDrop;
    TDropFilesEvent FOnDropFiles;
    TDropContentEvent FOnDropContent;
    POINT FLastPoint{};
    ScrollRect FNoScrollZone;
    bool vertical_ = false, horizontal_ = false;
    TMouseSpeed FMouseSample;
    // A hidden child of the target: carries the scroll timer and the queued drops to this
    // object, and revokes the registration when the target is destroyed before this object.
    UniqueWindow companion_;
    std::deque<PendingDrop> pending_;
    bool timerRunning_ = false;
    ComPtr<IDropTargetHelper> FDropTargetHelper;  // the shell's drag image over the list
    bool registered_ = false;
    int references_ = 0;
};

// How much of a dropped ".url" file is read: shortcut files are a few hundred bytes.
constexpr DWORD kMaxShortcutFileBytes = 64 * 1024;
// Reads a dropped ".url" file, sharing it with readers only; nothing when it cannot be opened.
std::optional<FormatBytes> ReadDroppedShortcutFile(const std::wstring& path);

}  // namespace nesk
