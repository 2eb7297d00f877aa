/*
 * Turns an OLE drag over a control into one kind of drop content and delivers it only after the
 * drag loop has returned. DragEnter checks the offered formats, reads everything at once into
 * held_ through ReadDropContent and chooses the effect. DragOver recomputes the effect and drives
 * edge scrolling. Drop moves held_ into the pending_ queue and posts a message to a hidden
 * companion child window, whose procedure runs the queued handlers and the scroll ticks, and
 * revokes the registration if the target is destroyed first. Each drag ends by clearing held_ and
 * FDataObject.
 */
#include "ole/win32/DropURLTarget.h"

#include <shlguid.h>

#include <cwctype>
#include <stdexcept>

#include "platform/DropFilesBlock.h"
#include "platform/Services.h"
#include "ole/win32/ClipboardMedia.h"
#include "platform/win32/Guarded.h"
#include "platform/win32/Win32FileSystem.h"

namespace nesk {
namespace {

// The one timer set on the companion; CompanionProc routes its WM_TIMER to ScrollTimerTick by this
// identifier.
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollInterval = 50;
constexpr wchar_t kCompanionClass[] = L"NeskDropURLTargetCompanion";
// Each post matches one drop pushed onto pending_, which HandOnDrop takes from the front.
constexpr UINT kHandOnDrop = WM_APP;  // a private class: every WM_APP number is ours
// A format list longer than this is no honest source's: the registry knows a few dozen.
constexpr int kMaxEnumeratedFormats = 256;

class DataObjectReader : public IFormatReader {
public:
    explicit DataObjectReader(IDataObject* dataObject) : dataObject_(dataObject) {}
    // A link's "FileContents" is a shortcut file of a few hundred bytes; read while the pointer
    // merely enters, a source's announced 60 MB would keep the window waiting at every entry.
    std::optional<FormatBytes> Read(TClipboardFormatKind format) override
    {
        return ReadFormat(dataObject_, format,
                          format == TClipboardFormatKind::FileContents ? kMaxShortcutFileBytes : kMaxMediumBytes);
    }

private:
    IDataObject* dataObject_;
};

// Registers once per process; a class already registered counts as success, while any other
// failure leaves the flag clear so the next target tries again.
void RegisterCompanionClass(WNDPROC procedure)
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kCompanionClass;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A file that can be opened and read at once: a regular file on a drive of this machine or a
// mapped one. Pipes, devices, mailslots and shares are decided without opening them, since
// reading them may wait for another program for as long as it likes.
bool IsPlainDriveFile(const std::wstring& path)
{
    bool driveLetter = path.size() > 3 && iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
    if (!driveLetter)
        return false;
    wchar_t root[] = {path[0], L':', L'\\', 0};
    switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_REMOTE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        break;
    // Any other drive type, an unknown or missing root among them, is refused without touching the
    // file.
    default:
        return false;
    }
    QuietCriticalErrors quiet;
    DWORD attributes = GetFileAttributesW(ExtendedPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// A descriptor whose items are no link files, with contents to read for them.
bool HasAttachmentContents(IDataObject* dataObject)
{
    using K = TClipboardFormatKind;
    // The Unicode descriptor first; the ANSI one only when the Unicode one is absent or does not
    // parse.
    std::optional<std::vector<FileDescriptorItem>> items;
    for (K format : {K::UnicodeFileGroupDescriptor, K::AnsiFileGroupDescriptor})
        if (auto bytes = ReadFormat(dataObject, format)) {
            items = ReadFileDescriptorItems(bytes->data(), bytes->size(), format == K::UnicodeFileGroupDescriptor);
            if (items)
                break;
        }
    // An empty descriptor is no attachment, and a first item named like a link file is left to the
    // link path.
    if (!items || items->empty() || HasURLExtension(items->front().name))
        return false;
    FORMATETC contents = FormatEtcOf(K::FileContents, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE);
    // A folder has no contents: ask for the first item that is a file.
    for (size_t i = 0; i < items->size(); ++i)
        if (!((*items)[i].flags & kFdAttributes) || !((*items)[i].attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            contents.lindex = static_cast<LONG>(i);
            return dataObject->QueryGetData(&contents) == S_OK;
        }
    return true;  // folders only: made empty
}

}  // namespace

// Tests the path before opening, then reads once, at most kMaxShortcutFileBytes: a longer file is
// cut at that size, and an empty file gives an empty buffer, not nothing.
std::optional<FormatBytes> ReadDroppedShortcutFile(const std::wstring& path)
{
    if (!IsPlainDriveFile(path))
        return std::nullopt;
    // The extended form keeps a name such as CON.url from meaning a device.
    UniqueHandle file = OwnFileHandle(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK)
        return std::nullopt;
    FormatBytes bytes(kMaxShortcutFileBytes);
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data(), kMaxShortcutFileBytes, &got, nullptr))
        return std::nullopt;
    // E.g. a 312-byte file shrinks the buffer to 312.
    bytes.resize(got);
    return bytes;
}

const std::vector<TClipboardFormatKind>& FurtherDropFormats()
{
    using K = TClipboardFormatKind;
    // Joined with compatible_ in HasValidFormats, so a drag offering only one of these still
    // counts as readable.
    static const std::vector<K> formats{K::UnicodeURL, K::MozURL,      K::UnicodeText, K::AnsiText, K::File,
                                        K::Png,        K::DibV5,       K::Dib,         K::UnicodeFileGroupDescriptor,
                                        K::AnsiFileGroupDescriptor};
    return formats;
}

HRESULT ReadDropContent(IDataObject* dataObject, const std::vector<TClipboardFormatKind>& compatible,
                        TDropContent& content)
{
    using K = TClipboardFormatKind;
    content = TDropContent{};
    if (!dataObject)
        return DV_E_CLIPFORMAT;
    DataObjectReader reader(dataObject);
    URLReadResult result = ReadURLData(reader, compatible, ReadDroppedShortcutFile, content.link);
    // An unreadable dropped shortcut ends the search; no later kind is tried.
    if (result == URLReadResult::FileUnreadable)
        return E_UNEXPECTED;  // refused as a failure, not merely as nothing to read
    if (result == URLReadResult::Read) {
        ReadCarriedLink(reader, content.link);
        content.kind = TDropKind::Link;
        return S_OK;
    }
    // Not a link: a file manager's drag of ordinary files, which the window takes as files.
    if (std::optional<FormatBytes> drop = ReadFormat(dataObject, K::File)) {
        DropFilesContent files = ParseDropFiles(drop->data(), drop->size());
        if (!files.names.empty() && !HasURLExtension(files.names.front())) {
            content.names = std::move(files.names);
            content.kind = TDropKind::Files;
            return S_OK;
        }
    }
    // Cleared before each further attempt so a partial link from the attempt before does not carry
    // over.
    content.link.Clear();
    if (ReadCarriedLink(reader, content.link)) {
        content.kind = TDropKind::Link;
        return S_OK;
    }
    content.link.Clear();
    if (HasAttachmentContents(dataObject)) {
        content.kind = TDropKind::Attachments;
        content.data = ComPtr<IDataObject>::Borrow(dataObject);
        return S_OK;
    }
    std::wstring text;
    if (auto wide = ReadFormat(dataObject, K::UnicodeText))
        text = ReadUnicodeText(wide->data(), wide->size());
    else if (auto ansi = ReadFormat(dataObject, K::AnsiText))
        text = CodePage().Decode(ReadAnsiText(ansi->data(), ansi->size()));
    // Text of only spaces, tabs and line breaks, e.g. " \r\n", is not taken; pictures are tried
    // next.
    if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos) {
        content.text = std::move(text);
        content.kind = TDropKind::Text;
        return S_OK;
    }
    for (K picture : {K::Png, K::DibV5, K::Dib})
        if (ValidTymeds(dataObject, picture)) {
            content.kind = TDropKind::Picture;
            content.data = ComPtr<IDataObject>::Borrow(dataObject);
            return S_OK;
        }
    return DV_E_CLIPFORMAT;
}

// The companion is a child of the target so it is destroyed with it, and its user data leads back
// here. Without a companion nothing scrolls and every accepted drop fails in DropHeld; registered_
// records whether RegisterDragDrop succeeded.
TDropURLTarget::TDropURLTarget(HWND target) : FTarget(target)
{
    compatible_ = CompatibleFormats(TDataFormatKind::URL, TDragDropTier::ddtTarget);
    RegisterCompanionClass(CompanionProc);
    companion_.reset(CreateWindowExW(WS_EX_NOPARENTNOTIFY, kCompanionClass, L"", WS_CHILD | WS_DISABLED, 0, 0, 0, 0,
                                     target, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (companion_)
        SetWindowLongPtrW(companion_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    registered_ = SUCCEEDED(RegisterDragDrop(target, this));
}

// The timer stops while the companion still exists, and its user data is cleared so any WM_DESTROY
// the companion gets after this body finds no target and does not call TargetGone on this object;
// IsWindow skips a target already gone.
TDropURLTarget::~TDropURLTarget()
{
    StopScrollTimer();
    if (companion_)
        SetWindowLongPtrW(companion_.get(), GWLP_USERDATA, 0);
    if (registered_ && IsWindow(FTarget))
        RevokeDragDrop(FTarget);
    Forget();
    ReleaseImageHelper();
}

// The target's children go after it has been told: the registration still names a window.
void TDropURLTarget::TargetGone()
{
    StopScrollTimer();
    if (registered_)
        RevokeDragDrop(FTarget);
    registered_ = false;
    pending_.clear();
    companion_.release();  // going with its parent; never to be named again
}

STDMETHODIMP TDropURLTarget::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Stops at the first offered format that matches a readable kind with a usable medium; at most
// kMaxEnumeratedFormats entries are examined.
bool TDropURLTarget::HasValidFormats(IDataObject* dataObject)
{
    ComPtr<IEnumFORMATETC> formats;
    if (FAILED(dataObject->EnumFormatEtc(DATADIR_GET, formats.Put())) || !formats)
        return false;
    std::vector<TClipboardFormatKind> readable = compatible_;
    readable.insert(readable.end(), FurtherDropFormats().begin(), FurtherDropFormats().end());
    bool valid = false;
    formats->Reset();
    FORMATETC format;
    ULONG fetched = 0;
    // Also ends as soon as Next answers other than S_OK with exactly one entry.
    for (int seen = 0; !valid && seen < kMaxEnumeratedFormats && formats->Next(1, &format, &fetched) == S_OK &&
                       fetched == 1;
         ++seen) {
        for (TClipboardFormatKind kind : readable)
            if (AcceptsFormat(kind, format) && ValidTymeds(dataObject, kind)) {
                valid = true;
                break;
            }
        if (format.ptd)
            CoTaskMemFree(format.ptd);
    }
    return valid;
}

HRESULT TDropURLTarget::RequestData(IDataObject* dataObject)
{
    ClearData();
    return ReadDropContent(dataObject, compatible_, held_);
}

void TDropURLTarget::ClearData() { held_ = TDropContent{}; }

// Unlike ClearData, also lets go of the data object, after which DragOver shows none and Drop
// fails.
void TDropURLTarget::Forget()
{
    FDataObject.Reset();
    held_ = TDropContent{};
}

POINT TDropURLTarget::ClientPoint(POINTL pt) const
{
    POINT point{pt.x, pt.y};
    ScreenToClient(FTarget, &point);
    return point;
}

// Anything but a link is copied when the source allows copy and refused otherwise, e.g. files
// offered copy and move get copy; a link's effect comes from ChooseDropEffect. With scroll bars,
// the scroll flag is set outside the no-scroll zone and cleared inside it.
DWORD TDropURLTarget::GetValidDropEffect(TShiftState shift, POINT point, DWORD sourceEffects)
{
    DWORD effect;
    if (held_.kind != TDropKind::Link)  // files and what becomes a file are only ever copied
        effect = (sourceEffects & kDropEffectCopy) ? kDropEffectCopy : kDropEffectNone;
    else
        effect = ChooseDropEffect(shift, sourceEffects, FDragTypes);
    if (HasScrollBars()) {
        if (FNoScrollZone.Contains({point.x, point.y}))
            effect &= ~kDropEffectScroll;
        else
            effect |= kDropEffectScroll;
    }
    return effect;
}

// Reads the style on every call since scroll bars can appear or vanish during a drag, then
// rebuilds the zone from the client rectangle and the system scroll bar sizes.
void TDropURLTarget::ResetScrollZone()
{
    LONG_PTR style = GetWindowLongPtrW(FTarget, GWL_STYLE);
    vertical_ = (style & WS_VSCROLL) != 0;
    horizontal_ = (style & WS_HSCROLL) != 0;
    RECT client{};
    GetClientRect(FTarget, &client);
    FNoScrollZone = NoScrollZone({client.left, client.top, client.right, client.bottom}, vertical_, horizontal_,
                                 GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXHSCROLL));
}

STDMETHODIMP TDropURLTarget::DragEnter(IDataObject* dataObject, DWORD keyState, POINTL pt, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    HRESULT result = AnsweredHresult([&] { return Enter(dataObject, keyState, pt, *effect); });
    // Any failure, DV_E_CLIPFORMAT for readable-looking formats that yielded nothing included,
    // clears the held content and the data object and shows no effect.
    if (FAILED(result)) {
        ClearData();
        Forget();
        *effect = kDropEffectNone;
    }
    return result;
}

HRESULT TDropURLTarget::Enter(IDataObject* dataObject, DWORD keyState, POINTL pt, DWORD& effect)
{
    // A disabled target takes no new data object; the else branch below forgets any old one.
    if (FEnabled && dataObject) {
        ClearData();
        FDataObject = ComPtr<IDataObject>::Borrow(dataObject);
    }
    FLastPoint = ClientPoint(pt);
    FMouseSample.Reset(GetTickCount(), {pt.x, pt.y});
    if (FEnabled && FDataObject && HasValidFormats(FDataObject.Get())) {
        ResetScrollZone();
        // Nothing readable or an unreadable shortcut fails DragEnter as a whole.
        if (HRESULT read = RequestData(FDataObject.Get()); FAILED(read))
            return read;
        effect = GetValidDropEffect(KeysToShiftState(keyState), FLastPoint, effect);
        // When only the scroll flag remains, the data is forgotten so later calls treat the drag
        // as refused, yet the source still sees the scroll flag.
        if ((effect & ~kDropEffectScroll) == kDropEffectNone)
            Forget();
    } else {
        Forget();
        effect = kDropEffectNone;
    }
    ImageEnter(dataObject, pt, effect);
    return S_OK;
}

STDMETHODIMP TDropURLTarget::DragOver(DWORD keyState, POINTL pt, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    HRESULT result = AnsweredHresult([&] { return Over(keyState, pt, *effect); });
    // Only E_UNEXPECTED forgets the drag; Over's DV_E_CLIPFORMAT already came with no effect.
    if (result == E_UNEXPECTED) {
        Forget();
        *effect = kDropEffectNone;
    }
    return result;
}

HRESULT TDropURLTarget::Over(DWORD keyState, POINTL pt, DWORD& effect)
{
    POINT point = ClientPoint(pt);
    // Rebuilt on each move so a control resized mid-drag scrolls from its current edges.
    ResetScrollZone();
    HRESULT result = S_OK;
    if (FEnabled && FDataObject) {
        effect = GetValidDropEffect(KeysToShiftState(keyState), point, effect);
    } else {
        // Nothing held: show no effect, whatever the source would allow.
        effect = kDropEffectNone;
        result = DV_E_CLIPFORMAT;
    }
    // Starts only when the scroll flag is set and the mouse sample answers true; without the flag
    // the timer stops, and with the flag but a false sample a running timer is left as it is.
    bool slow = FMouseSample.Sample(GetTickCount(), {pt.x, pt.y});
    if ((effect & kDropEffectScroll) && slow)
        StartScrollTimer();
    else if (!(effect & kDropEffectScroll))
        StopScrollTimer();
    if (FDropTargetHelper) {
        POINT screen{pt.x, pt.y};
        FDropTargetHelper->DragOver(&screen, effect);
    }
    FLastPoint = point;
    return result;
}

STDMETHODIMP TDropURLTarget::DragLeave()
{
    StopScrollTimer();
    ClearData();
    Forget();
    if (FDropTargetHelper)
        FDropTargetHelper->DragLeave();
    ReleaseImageHelper();
    return S_OK;
}

STDMETHODIMP TDropURLTarget::Drop(IDataObject* dataObject, DWORD keyState, POINTL pt, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    StopScrollTimer();
    // Kept before *effect is set to none, which is what the source sees when nothing was held or
    // the drop failed.
    DWORD offered = *effect;
    *effect = kDropEffectNone;
    HRESULT result = E_UNEXPECTED;
    if (FEnabled && FDataObject)
        result = AnsweredHresult([&] { *effect = DropHeld(keyState, pt, offered); });
    if (FDropTargetHelper) {
        POINT screen{pt.x, pt.y};
        FDropTargetHelper->Drop(dataObject, &screen, *effect);
    }
    ClearData();
    Forget();
    ReleaseImageHelper();
    return result;
}

// Queues what was read at DragEnter for the handlers; the effect the source is told.
DWORD TDropURLTarget::DropHeld(DWORD keyState, POINTL pt, DWORD offered)
{
    PendingDrop drop;
    drop.point = ClientPoint(pt);
    drop.shift = KeysToShiftState(keyState);
    // Recomputed at the drop point; the handler gets it with the scroll flag.
    drop.effect = GetValidDropEffect(drop.shift, drop.point, offered);
    // Taken, not copied: the held data is cleared as Drop returns. Attachments and pictures
    // keep the data object, which is read from when the drop is handled.
    drop.content = std::move(held_);
    DWORD chosen = drop.effect;
    pending_.push_back(std::move(drop));
    // A drop that cannot be posted is taken back out, so no queued drop is left without its
    // message.
    if (!companion_ || !PostMessageW(companion_.get(), kHandOnDrop, 0, 0)) {
        pending_.pop_back();
        throw std::runtime_error("the drop cannot be handed on");
    }
    // The scroll flag only tells how the pointer stood; the source learns what was done.
    chosen &= ~kDropEffectScroll;
    if (chosen != kDropEffectNone)
        ReportPerformedEffect(chosen);
    return chosen;
}

// One drop per message, oldest first; attachments, text and pictures share the content handler,
// and a kind without a handler is dropped.
void TDropURLTarget::HandOnDrop()
{
    if (pending_.empty())
        return;
    PendingDrop drop = std::move(pending_.front());
    pending_.pop_front();
    switch (drop.content.kind) {
    case TDropKind::Files:
        if (FOnDropFiles)
            FOnDropFiles(*this, drop.content.names, drop.shift, drop.point);
        break;
    case TDropKind::Link:
        if (FOnDrop)
            FOnDrop(*this, drop.content.link.URL, drop.content.link.Title, drop.shift, drop.point, drop.effect);
        break;
    case TDropKind::Nothing:
        break;
    default:
        if (FOnDropContent)
            FOnDropContent(*this, drop.content, drop.shift, drop.point);
        break;
    }
}

bool TDropURLTarget::ReportPerformedEffect(DWORD effect)
{
    if (!FDataObject)
        return false;
    // In global memory, as the shell documents the format and reads it back: a source that
    // keeps the medium it is given would otherwise hold a stream nobody asks for.
    FORMATETC format = FormatEtcOf(TClipboardFormatKind::PerformedDropEffect, TYMED_HGLOBAL);
    // SetData with fRelease TRUE gives the medium to the source on success; on failure it is still
    // ours and released below.
    STGMEDIUM medium;
    if (!ProduceMedium(TClipboardFormatKind::PerformedDropEffect, format, DwordBytes(effect), &medium))
        return false;
    if (SUCCEEDED(FDataObject->SetData(&format, &medium, TRUE)))
        return true;
    ReleaseStgMedium(&medium);
    return false;
}

// A fresh helper per entry; if it cannot be created or refuses DragEnter, the drag runs without an
// image.
void TDropURLTarget::ImageEnter(IDataObject* dataObject, POINTL pt, DWORD effect)
{
    ReleaseImageHelper();
    if (!dataObject)
        return;
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                FDropTargetHelper.PutVoid())))
        FDropTargetHelper.Reset();
    POINT screen{pt.x, pt.y};
    if (FDropTargetHelper && FAILED(FDropTargetHelper->DragEnter(FTarget, dataObject, &screen, effect)))
        ReleaseImageHelper();
}

void TDropURLTarget::StartScrollTimer()
{
    // At most one timer, and none without a companion; timerRunning_ records whether SetTimer
    // succeeded.
    if (!timerRunning_ && companion_)
        timerRunning_ = SetTimer(companion_.get(), kScrollTimer, kScrollInterval, nullptr) != 0;
}

void TDropURLTarget::StopScrollTimer()
{
    if (timerRunning_)
        KillTimer(companion_.get(), kScrollTimer);
    timerRunning_ = false;
}

void TDropURLTarget::ScrollTimerTick()
{
    // Each tick stops the timer and restarts it only after scrolling, so it ends by itself when
    // the last point lies in the no-scroll zone, the mouse sample answers false, or no direction
    // is left.
    StopScrollTimer();
    POINT cursor;
    GetCursorPos(&cursor);
    ScrollPoint last{FLastPoint.x, FLastPoint.y};
    if (FNoScrollZone.Contains(last) || !FMouseSample.Sample(GetTickCount(), {cursor.x, cursor.y}))
        return;
    auto bar = [&](int which, ScrollBarState& state) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (!GetScrollInfo(FTarget, which, &info))
            return false;
        state = {info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos};
        return true;
    };
    ScrollBarState vertical, horizontal;
    bool hasVertical = vertical_ && bar(SB_VERT, vertical);
    bool hasHorizontal = horizontal_ && bar(SB_HORZ, horizontal);
    TScrollDirections directions = ScrollDirections(last, FNoScrollZone, hasVertical ? &vertical : nullptr,
                                                    hasHorizontal ? &horizontal : nullptr);
    if (!directions)
        return;
    // The drag image is hidden while the control scrolls, so it is not scrolled along with the
    // content.
    if (FDropTargetHelper)
        FDropTargetHelper->Show(FALSE);
    if (directions & sdUp)
        SendMessageW(FTarget, WM_VSCROLL, SB_LINEUP, 0);
    if (directions & sdDown)
        SendMessageW(FTarget, WM_VSCROLL, SB_LINEDOWN, 0);
    if (directions & sdLeft)
        SendMessageW(FTarget, WM_HSCROLL, SB_LINELEFT, 0);
    if (directions & sdRight)
        SendMessageW(FTarget, WM_HSCROLL, SB_LINERIGHT, 0);
    if (FDropTargetHelper)
        FDropTargetHelper->Show(TRUE);
    StartScrollTimer();
}

LRESULT CALLBACK TDropURLTarget::CompanionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null once the destructor or WM_DESTROY cleared the user data, so late messages are ignored.
    auto* target = reinterpret_cast<TDropURLTarget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_TIMER:
        if (target && wParam == kScrollTimer)
            target->ScrollTimerTick();
        return 0;
    case kHandOnDrop:
        // Outside the source's drag loop now: a failure takes the program's usual way.
        if (target)
            Guarded([&] { target->HandOnDrop(); });
        return 0;
    case WM_DESTROY:
        if (target) {
            // Cleared before TargetGone so nothing later reaches this object through the dying
            // window.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            target->TargetGone();
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace nesk
