// The data object and drop source of an outgoing drag. It offers the data of its data formats
// in their order (the drop-effect values, the raw formats targets wrote, then the subclass's
// own data), takes what targets write back, and runs the drag loop synchronously.
//
// The owner's lifetime governs the object, not its reference count: AddRef and Release count
// nothing, and destroying it cuts off any other process still holding it.
#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>
#include <ole2.h>
#include <shldisp.h>

#include <optional>
#include <vector>

#include "ole/DragRules.h"
#include "ole/FeedbackDataFormat.h"
#include "ole/RawDataFormat.h"

namespace nesk {

// IDataObjectAsyncCapability is the shell's IAsyncOperation under its newer name (same
// interface identifier); drop targets ask for it to learn whether they may copy in the
// background, which this program never grants.
class TCustomDropSource : public IDataObject, public IDropSource, public IDataObjectAsyncCapability {
public:
    explicit TCustomDropSource(TDragTypes dragTypes);
    virtual ~TCustomDropSource();
    TCustomDropSource(const TCustomDropSource&) = delete;
    TCustomDropSource& operator=(const TCustomDropSource&) = delete;

    TDragTypes DragTypes() const { return FDragTypes; }
    bool DragInProgress() const { return FDragInProgress; }
    TFeedbackDataFormat& Feedback() { return FFeedbackDataFormat; }
    const TRawDataFormat& RawFormats() const { return FRawDataFormat; }

    // Runs the drag loop on the calling thread and returns when the drag has ended. Throws when
    // a drag of this object is already running.
    TDragResult Execute();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // IDataObject
    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* request) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;
    // IDropSource
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;
    // IAsyncOperation
    STDMETHODIMP SetAsyncMode(BOOL doOpAsync) override;
    STDMETHODIMP GetAsyncMode(BOOL* isOpAsync) override;
    STDMETHODIMP StartOperation(IBindCtx* reserved) override;
    STDMETHODIMP InOperation(BOOL* inAsyncOp) override;
    STDMETHODIMP EndOperation(HRESULT result, IBindCtx* reserved, DWORD effects) override;

protected:
    // Appends one of the subclass's data formats; they are offered after the drop-effect
    // values and the raw formats, in the order added.
    void AddDataFormat(TDataFormatKind kind);
    virtual bool HasData(TDataFormatKind kind) const = 0;
    // The bytes of one compatible clipboard format of a data format that has data; nothing
    // when that format cannot be produced now.
    virtual std::optional<FormatBytes> Render(TDataFormatKind kind, TClipboardFormatKind format) = 0;

private:
    struct DataFormat {
        TDataFormatKind kind;
        std::vector<TClipboardFormatKind> compatible;  // asked of the registry on first use
        bool known = false;
    };

    const std::vector<TClipboardFormatKind>& Compatible(DataFormat& format);
    bool DataFormatHasData(const DataFormat& format) const;
    std::vector<FORMATETC> OfferedFormats(DWORD direction);
    std::optional<TClipboardFormatKind> OwnFormat(const FORMATETC& format);
    bool Serve(const FORMATETC& request, STGMEDIUM* medium);
    TDragResult DoExecute();

    TDragTypes FDragTypes;
    DWORD FFeedbackEffect = 0;
    bool FDragInProgress = false;
    TFeedbackDataFormat FFeedbackDataFormat;
    TRawDataFormat FRawDataFormat;
    DataFormat feedbackFormat_{TDataFormatKind::Feedback, {}, false};
    std::vector<DataFormat> ownFormats_;  // the subclass's, in offering order
};

}  // namespace nesk
