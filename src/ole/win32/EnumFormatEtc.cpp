/*
 * Enumerates a private copy of a format list with a cursor: Next copies entries out and advances,
 * Skip advances without copying, Reset rewinds, and Clone starts a new enumerator on the same list
 * at the same position. The count starts at one for the creator, and the last Release deletes the
 * object.
 */
#include "ole/win32/EnumFormatEtc.h"

#include <algorithm>

#include "platform/win32/Com.h"

namespace nesk {

// An index past the end is clamped, so the cursor never starts beyond the list.
TEnumFormatEtc::TEnumFormatEtc(std::vector<FORMATETC> formats, size_t index)
    : FFormats(std::move(formats)), FIndex(std::min(index, FFormats.size()))
{
}

STDMETHODIMP TEnumFormatEtc::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC) {
        *object = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) TEnumFormatEtc::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) TEnumFormatEtc::Release()
{
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP TEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    return GuardedHresult([&]() -> HRESULT {
        if (fetched)
            *fetched = 0;
        if (count == 0)
            return S_OK;
        // Without a place for the count only one entry may be asked for, as COM has it.
        if (!formats || (!fetched && count > 1))
            return E_INVALIDARG;
        // E.g. five formats, cursor at 3 and count 4: two are copied, the cursor reaches 5,
        // fetched is 2 and the answer is S_FALSE.
        size_t n = std::min<size_t>(count, FFormats.size() - FIndex);
        std::copy_n(FFormats.begin() + static_cast<std::ptrdiff_t>(FIndex), n, formats);
        FIndex += n;
        if (fetched)
            *fetched = static_cast<ULONG>(n);
        return n == count ? S_OK : S_FALSE;
    });
}

STDMETHODIMP TEnumFormatEtc::Skip(ULONG count)
{
    size_t left = FFormats.size() - FIndex;
    // Skipping past the end leaves the cursor at the end and answers S_FALSE.
    if (count > left) {
        FIndex = FFormats.size();
        return S_FALSE;
    }
    FIndex += count;
    return S_OK;
}

STDMETHODIMP TEnumFormatEtc::Reset()
{
    FIndex = 0;
    return S_OK;
}

STDMETHODIMP TEnumFormatEtc::Clone(IEnumFORMATETC** copy)
{
    return GuardedHresult([&]() -> HRESULT {
        if (!copy)
            return E_INVALIDARG;
        *copy = nullptr;
        *copy = new TEnumFormatEtc(FFormats, FIndex);
        return S_OK;
    });
}

}  // namespace nesk
