/*
 * Implements the data object and drop source of one outgoing drag. Every lookup walks the same
 * order: the drop-effect (feedback) format, then the raw formats that targets wrote back, then the
 * subclass's own data formats. Each data format is expanded into its compatible clipboard kinds,
 * which Compatible fetches once and caches. GetData first asks QueryGetData and then Serve, while
 * SetData hands written bytes to AcceptSetData together with both stores. Execute guards against a
 * second drag and runs DoDragDrop on this object; GiveFeedback records the effect that
 * QueryContinueDrag later reads.
 */
#include "ole/win32/CustomDropSource.h"

#include <stdexcept>

#include "ole/SourceSetData.h"
#include "ole/win32/ClipboardMedia.h"
#include "ole/win32/EnumFormatEtc.h"
#include "platform/win32/Com.h"

namespace nesk {
namespace {

// True for the life of the scope, also when it is left by an exception.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    // A reference, so the guarded flag must outlive the guard; here it is always a member of the
    // drop source or its feedback store.
    bool& flag_;
};

}  // namespace

TCustomDropSource::TCustomDropSource(TDragTypes dragTypes) : FDragTypes(dragTypes) {}

TCustomDropSource::~TCustomDropSource()
{
    // A target in another process may still hold a proxy of this object after the drag; its
    // calls must fail there instead of reaching freed memory here.
    CoDisconnectObject(static_cast<IDataObject*>(this), 0);
}

void TCustomDropSource::AddDataFormat(TDataFormatKind kind)
{
    // The compatible kinds are looked up later by Compatible. Adding one kind twice gives two
    // entries, but OfferedFormats keeps only the first entry for each cfFormat.
    ownFormats_.push_back(DataFormat{kind, {}, false});
}

const std::vector<TClipboardFormatKind>& TCustomDropSource::Compatible(DataFormat& format)
{
    // Built once: registrations made after the first use change nothing for this object.
    if (!format.known) {
        // Fetched for the source tier only.
        format.compatible = CompatibleFormats(format.kind, TDragDropTier::ddtSource);
        format.known = true;
    }
    return format.compatible;
}

bool TCustomDropSource::DataFormatHasData(const DataFormat& format) const
{
    // The feedback format checks its own store; every other kind asks the subclass.
    return format.kind == TDataFormatKind::Feedback ? FFeedbackDataFormat.HasData() : HasData(format.kind);
}

std::vector<FORMATETC> TCustomDropSource::OfferedFormats(DWORD direction)
{
    // Any direction other than DATADIR_GET counts as writing; EnumFormatEtc passes only
    // DATADIR_GET or DATADIR_SET.
    TDataDirections wanted = direction == DATADIR_GET ? ddRead : ddWrite;
    std::vector<FORMATETC> offered;
    // Duplicates are judged by cfFormat alone and the first entry wins. If a feedback kind and an
    // own kind share a clipboard format, the feedback entry's aspect and medium are the ones
    // offered.
    auto add = [&](const FORMATETC& format) {
        for (const FORMATETC& present : offered)
            if (present.cfFormat == format.cfFormat)
                return;
        offered.push_back(format);
    };
    auto addDataFormat = [&](DataFormat& format) {
        // Formats without data are left out of the list, although QueryGetData still admits them.
        if (!DataFormatHasData(format))
            return;
        for (TClipboardFormatKind kind : Compatible(format))
            if (InfoOf(kind).direction & wanted)
                add(FormatEtcOf(kind));
    };
    addDataFormat(feedbackFormat_);
    if (wanted & ddRead)  // raw formats are only ever read back
        for (const TRawDataFormat::Format& raw : FRawDataFormat.Formats())
            add(FORMATETC{static_cast<CLIPFORMAT>(raw.cfFormat), nullptr, raw.aspect, -1, raw.mediumKind});
    for (DataFormat& format : ownFormats_)
        addDataFormat(format);
    return offered;
}

std::optional<TClipboardFormatKind> TCustomDropSource::OwnFormat(const FORMATETC& format)
{
    // Any other aspect yields nothing, so SetData then passes AcceptSetData no own kind.
    if (format.dwAspect != DVASPECT_CONTENT)
        return std::nullopt;
    // The feedback kinds are searched first, so a clipboard format that they share with a subclass
    // format resolves to the feedback kind.
    for (TClipboardFormatKind kind : Compatible(feedbackFormat_))
        if (ClipboardFormatId(kind) == format.cfFormat)
            return kind;
    for (DataFormat& data : ownFormats_)
        for (TClipboardFormatKind kind : Compatible(data))
            if (ClipboardFormatId(kind) == format.cfFormat)
                return kind;
    return std::nullopt;
}

bool TCustomDropSource::Serve(const FORMATETC& request, STGMEDIUM* medium)
{
    // The same order as OfferedFormats. When a kind yields no bytes, or no medium can be made from
    // them, the next candidate is tried instead of failing.
    if (FFeedbackDataFormat.HasData())
        for (TClipboardFormatKind kind : Compatible(feedbackFormat_))
            if (AcceptsFormat(kind, request))
                if (auto bytes = FFeedbackDataFormat.Bytes(kind); bytes && ProduceMedium(kind, request, *bytes, medium))
                    return true;
    // Raw formats are stored without a target device, so a request naming one never matches them.
    if (!request.ptd)
        if (auto raw = FRawDataFormat.Find(request.cfFormat, request.dwAspect, request.tymed))
            if (ProduceMediumOfKind(raw->mediumKind, raw->bytes, medium))
                return true;
    for (DataFormat& format : ownFormats_) {
        // A format without data is skipped. Render is then asked once for each compatible kind
        // until one produces a medium.
        if (!HasData(format.kind))
            continue;
        for (TClipboardFormatKind kind : Compatible(format))
            if (AcceptsFormat(kind, request))
                if (auto bytes = Render(format.kind, kind); bytes && ProduceMedium(kind, request, *bytes, medium))
                    return true;
    }
    return false;
}

// One object stands behind all three interfaces; IUnknown always answers with the IDataObject
// pointer, so identity checks agree. Nothing is counted on the returned pointer.
STDMETHODIMP TCustomDropSource::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDataObject)
        *object = static_cast<IDataObject*>(this);
    else if (iid == IID_IDropSource)
        *object = static_cast<IDropSource*>(this);
    else if (iid == IID_IDataObjectAsyncCapability)
        *object = static_cast<IDataObjectAsyncCapability*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

STDMETHODIMP TCustomDropSource::GetData(FORMATETC* request, STGMEDIUM* medium)
{
    return GuardedHresult([&]() -> HRESULT {
        if (!request || !medium)
            return E_INVALIDARG;
        *medium = STGMEDIUM{};
        // The admission check comes before Serve, so no format is served that QueryGetData would
        // deny.
        if (QueryGetData(request) != S_OK)
            return DV_E_FORMATETC;
        // A format that cannot be produced now fails alone: the target may take another.
        return Serve(*request, medium) ? S_OK : DV_E_FORMATETC;
    });
}

STDMETHODIMP TCustomDropSource::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP TCustomDropSource::QueryGetData(FORMATETC* request)
{
    // Whether the format is one of this object's, data or not: a query for the link's
    // CF_HDROP succeeds although the link never produces it.
    return GuardedHresult([&]() -> HRESULT {
        if (!request)
            return E_INVALIDARG;
        for (TClipboardFormatKind kind : Compatible(feedbackFormat_))
            if (AcceptsFormat(kind, *request))
                return S_OK;
        if (!request->ptd && FRawDataFormat.Find(request->cfFormat, request->dwAspect, request->tymed))
            return S_OK;
        for (DataFormat& format : ownFormats_)
            for (TClipboardFormatKind kind : Compatible(format))
                if (AcceptsFormat(kind, *request))
                    return S_OK;
        return DV_E_FORMATETC;
    });
}

STDMETHODIMP TCustomDropSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical)
{
    // Only the device is cleared; DATA_S_SAMEFORMATETC tells the caller that its own FORMATETC is
    // already canonical.
    if (canonical)
        canonical->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP TCustomDropSource::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    return GuardedHresult([&]() -> HRESULT {
        if (!format || !medium)
            return E_INVALIDARG;
        // A target device would have to be copied and compared; nobody writes one into a
        // drag source, and the content kinds this object can copy are global memory and streams.
        // Format 0 names no format: offered again it would only confuse the next reader.
        if (format->cfFormat == 0 || format->ptd ||
            (medium->tymed != TYMED_HGLOBAL && medium->tymed != TYMED_ISTREAM))
            return E_NOTIMPL;
        // Any empty result, whatever its cause, refuses the write before anything is stored.
        std::optional<FormatBytes> bytes = CopyMediumBytes(*medium, TRawDataFormat::kMaxFormatBytes);
        if (!bytes)
            return E_NOTIMPL;
        // OwnFormat tells AcceptSetData whether the written clipboard format belongs to one of
        // this object's kinds.
        SetDataRequest request{OwnFormat(*format), format->cfFormat, format->dwAspect, medium->tymed};
        if (AcceptSetData(request, bytes->data(), bytes->size(), FFeedbackDataFormat, FRawDataFormat) ==
            SetDataOutcome::Refused)
            return E_NOTIMPL;  // the writer keeps its medium and frees it itself
        // Released only once the bytes have been copied and accepted; with release FALSE the
        // writer keeps ownership.
        if (release)
            ReleaseStgMedium(medium);
        return S_OK;
    });
}

STDMETHODIMP TCustomDropSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    return GuardedHresult([&]() -> HRESULT {
        if (!formats)
            return E_INVALIDARG;
        *formats = nullptr;
        if (direction != DATADIR_GET && direction != DATADIR_SET)
            return E_NOTIMPL;
        *formats = new TEnumFormatEtc(OfferedFormats(direction));
        return S_OK;
    });
}

STDMETHODIMP TCustomDropSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TCustomDropSource::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TCustomDropSource::EnumDAdvise(IEnumSTATDATA** advises)
{
    if (advises)
        *advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TCustomDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    return GuardedHresult([&]() -> HRESULT {
        // The decision rests on the effect last shown through GiveFeedback. Leaving the shell loop
        // clears the flag before DoDragDrop returns; the guard in DoExecute would clear it only
        // afterwards.
        ContinueDecision decision = DecideContinueDrag(escapePressed != FALSE, keyState, FFeedbackEffect, FDragTypes);
        if (decision.leavesShellLoop)
            FFeedbackDataFormat.InShellDragLoop = false;
        return decision.result;
    });
}

STDMETHODIMP TCustomDropSource::GiveFeedback(DWORD effect)
{
    // Read by QueryContinueDrag, and reset at the start of each drag.
    FFeedbackEffect = effect;
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

STDMETHODIMP TCustomDropSource::SetAsyncMode(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP TCustomDropSource::GetAsyncMode(BOOL* isOpAsync)
{
    if (!isOpAsync)
        return E_INVALIDARG;
    *isOpAsync = FALSE;
    return S_OK;
}

STDMETHODIMP TCustomDropSource::StartOperation(IBindCtx*)
{
    return E_NOTIMPL;
}

STDMETHODIMP TCustomDropSource::InOperation(BOOL* inAsyncOp)
{
    if (!inAsyncOp)
        return E_INVALIDARG;
    *inAsyncOp = FALSE;
    return S_OK;
}

STDMETHODIMP TCustomDropSource::EndOperation(HRESULT, IBindCtx*, DWORD)
{
    return E_FAIL;
}

TDragResult TCustomDropSource::Execute()
{
    // A second Execute, for instance from a message dispatched inside the drag loop, throws here.
    if (FDragInProgress)
        throw std::runtime_error("A drag and drop operation is already in progress");
    // A sentinel that lets DoExecute tell whether a target reported a performed effect during this
    // drag.
    FFeedbackDataFormat.PerformedDropEffect = kEffectNotReported;
    // Cleared again even when DoExecute throws.
    ScopedFlag inProgress(FDragInProgress);
    return DoExecute();
}

TDragResult TCustomDropSource::DoExecute()
{
    DWORD allowed = FDragTypes.DropEffectMask();
    DWORD effect = DROPEFFECT_NONE;
    FFeedbackEffect = DROPEFFECT_NONE;  // an effect shown in an earlier drag decides nothing here
    HRESULT result;
    {
        // InShellDragLoop is true only while DoDragDrop runs.
        ScopedFlag inLoop(FFeedbackDataFormat.InShellDragLoop);
        result = DoDragDrop(static_cast<IDataObject*>(this), static_cast<IDropSource*>(this), allowed, &effect);
    }
    TDragResult dragResult = DragResultOfLoop(result, effect, allowed, FFeedbackDataFormat.PerformedDropEffect,
                                              static_cast<int32_t>(FFeedbackDataFormat.LogicalPerformedDropEffect));
    // The sentinel never outlives the drag: when no target reported an effect, 0 is stored.
    if (FFeedbackDataFormat.PerformedDropEffect == kEffectNotReported)
        FFeedbackDataFormat.PerformedDropEffect = 0;
    return dragResult;
}

}  // namespace nesk
