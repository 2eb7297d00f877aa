// A data object the tests build, offering chosen formats in chosen media as another program
// would, and keeping what a target writes back into it.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <ole2.h>

#include <cstring>
#include <map>
#include <vector>

namespace nesk::testing {

// A stream over real bytes whose Stat tells a size of the test's choosing.
class LyingStream : public IStream {
public:
    // Takes over the one reference the caller holds on inner. The new object starts at a count of
    // 1, and that reference belongs to whoever made it.
    LyingStream(IStream* inner, ULONGLONG claimed) : inner_(inner), claimed_(claimed) {}
    // Runs only from Release when the count reaches zero. It gives back the inner stream reference
    // taken at construction.
    virtual ~LyingStream() { inner_->Release(); }
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        // All three interfaces get the same pointer, because IStream derives from
        // ISequentialStream.
        if (iid == IID_IUnknown || iid == IID_IStream || iid == IID_ISequentialStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    // With refs_ starting at 1, the creator's single Release deletes the object. The returned
    // value is the count left after this call.
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    // Read, Write and Seek go straight to the inner stream, so the bytes and the position are
    // real. Only Stat reports a different size.
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* got) override { return inner_->Read(buffer, size, got); }
    STDMETHODIMP Write(const void* buffer, ULONG size, ULONG* put) override { return inner_->Write(buffer, size, put); }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* at) override { return inner_->Seek(move, origin, at); }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    // Ignores the flag and zeroes the whole STATSTG, so pwcsName is null and the caller has no
    // name to free. For example, an inner stream of 3 bytes with claimed_ set to 1048576 reports
    // 1048576.
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override
    {
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = claimed_;
        return S_OK;
    }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    IStream* inner_;
    ULONGLONG claimed_;
    LONG refs_ = 1;
};

// One object serves as both the data object and its format enumerator. EnumFormatEtc hands out
// this object itself, so every enumeration shares cursor_ and order_.
class TestDataObject : public IDataObject, public IEnumFORMATETC {
public:
    struct Offer {
        std::vector<uint8_t> bytes;
        DWORD tymed = TYMED_HGLOBAL;  // the one medium kind it is delivered in
        // Add always leaves this at 0. A test sets it afterwards through At.
        ULONGLONG claimedStreamSize = 0;  // a stream's Stat size when not 0 (a lie)
    };

    // order_ fixes the order Next reports. Adding a format again replaces its offer in the map,
    // but also appends the format to order_ again, so Next reports it once per Add.
    void Add(CLIPFORMAT format, std::vector<uint8_t> bytes, DWORD tymed = TYMED_HGLOBAL)
    {
        order_.push_back(format);
        offers_[format] = Offer{std::move(bytes), tymed};
    }
    // Throws std::out_of_range for a format that was never added.
    Offer& At(CLIPFORMAT format) { return offers_.at(format); }

    struct Written {
        CLIPFORMAT format;
        std::vector<uint8_t> bytes;
        DWORD tymed;
    };
    std::vector<Written> written;  // SetData calls, their medium read back
    int getDataCalls = 0;
    HRESULT getDataAnswer = S_OK;  // what GetData answers when it hands a medium
    HGLOBAL lastBlock = nullptr;   // the memory of the last medium handed out
    // Counts only. Release never deletes, so the test owns the object's lifetime and can compare
    // refs before and after to check that references balance.
    LONG refs = 1;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject)
            *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IEnumFORMATETC)
            *out = static_cast<IEnumFORMATETC*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs)); }

    // IDataObject
    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override
    {
        // Counted before the format check, so rejected requests are counted too.
        ++getDataCalls;
        *medium = STGMEDIUM{};
        if (QueryGetData(request) != S_OK)
            return DV_E_FORMATETC;
        const Offer& offer = offers_.at(request->cfFormat);
        // Every call allocates a fresh copy of the bytes. The medium owns it, and lastBlock keeps
        // the handle so a test can inspect it after the target is done.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, offer.bytes.size());
        lastBlock = block;
        // An empty offer skips the lock and copy.
        if (!offer.bytes.empty()) {
            void* data = GlobalLock(block);
            std::memcpy(data, offer.bytes.data(), offer.bytes.size());
            GlobalUnlock(block);
        }
        // The medium is filled in whatever getDataAnswer holds, so a failure code can come back
        // together with a medium.
        if (offer.tymed == TYMED_HGLOBAL) {
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            return getDataAnswer;
        }
        IStream* stream = nullptr;
        // Any offer medium other than TYMED_HGLOBAL is served as a stream over the block. Passing
        // TRUE makes the stream free the block on its final Release.
        CreateStreamOnHGlobal(block, TRUE, &stream);
        if (offer.claimedStreamSize)
            stream = new LyingStream(stream, offer.claimedStreamSize);
        medium->tymed = TYMED_ISTREAM;
        medium->pstm = stream;
        return getDataAnswer;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* request) override
    {
        auto found = offers_.find(request->cfFormat);
        // Rejects an unknown format, any target device and any aspect other than content. lindex
        // is not checked.
        if (found == offers_.end() || request->ptd || request->dwAspect != DVASPECT_CONTENT)
            return DV_E_FORMATETC;
        // tymed is a bit mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM matches an offer in
        // either medium.
        return (request->tymed & found->second.tymed) ? S_OK : DV_E_TYMED;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override
    {
        // Any medium is recorded. One that is neither an HGLOBAL nor a stream is kept with empty
        // bytes.
        Written w{format->cfFormat, {}, medium->tymed};
        if (medium->tymed == TYMED_HGLOBAL) {
            auto* data = static_cast<uint8_t*>(GlobalLock(medium->hGlobal));
            w.bytes.assign(data, data + GlobalSize(medium->hGlobal));
            GlobalUnlock(medium->hGlobal);
        } else if (medium->tymed == TYMED_ISTREAM) {
            uint8_t buffer[256];
            ULONG got = 0;
            // Reads 256 bytes at a time from the stream's current position, with no seek first,
            // until a read fails or returns nothing.
            while (SUCCEEDED(medium->pstm->Read(buffer, sizeof buffer, &got)) && got > 0)
                w.bytes.insert(w.bytes.end(), buffer, buffer + got);
        }
        written.push_back(std::move(w));
        // With release set, the object frees the medium itself; otherwise the caller keeps
        // ownership.
        if (release)
            ReleaseStgMedium(medium);
        return S_OK;
    }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        // Only the get direction is enumerated.
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        // Each new enumeration restarts from the first added format.
        cursor_ = 0;
        AddRef();
        *out = this;
        return S_OK;
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IEnumFORMATETC (one enumeration at a time is all the tests need)
    STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override
    {
        ULONG n = 0;
        while (n < count && cursor_ < order_.size()) {
            CLIPFORMAT format = order_[cursor_++];
            LONG lindex = -1;
            // lindex -1 asks for all of the data; each entry carries the medium its offer is
            // served in.
            out[n++] = FORMATETC{format, nullptr, DVASPECT_CONTENT, lindex, offers_.at(format).tymed};
        }
        if (fetched)
            *fetched = n;
        // Three formats: Next(2) gives two and S_OK, then Next(2) gives one and S_FALSE.
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // The cursor may move past the end. With two formats, Skip(3) leaves it at 3 and answers
        // S_FALSE, and every later Next fetches nothing.
        cursor_ += count;
        return cursor_ <= order_.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        cursor_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }

private:
    std::vector<CLIPFORMAT> order_;
    std::map<CLIPFORMAT, Offer> offers_;
    size_t cursor_ = 0;
};

}  // namespace nesk::testing
