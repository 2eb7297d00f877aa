// The format list a data object hands out for one direction: a copy taken when it was asked
// for, so the enumerator stays valid whatever the data object does afterwards.
#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <vector>

namespace nesk {

class TEnumFormatEtc : public IEnumFORMATETC {
public:
    // The entries carry no target device (ptd is null), so copies of them are plain copies.
    explicit TEnumFormatEtc(std::vector<FORMATETC> formats, size_t index = 0);
    virtual ~TEnumFormatEtc() = default;
    TEnumFormatEtc(const TEnumFormatEtc&) = delete;
    TEnumFormatEtc& operator=(const TEnumFormatEtc&) = delete;

    // IUnknown: freed by its last Release.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IEnumFORMATETC
    STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFORMATETC** copy) override;

private:
    std::vector<FORMATETC> FFormats;
    size_t FIndex;
    LONG refs_ = 1;
};

}  // namespace nesk
