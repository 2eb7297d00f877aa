#include "ole/win32/ClipboardMedia.h"

#include <ole2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"

namespace nesk {
namespace {

constexpr size_t kFormatCount = static_cast<size_t>(TClipboardFormatKind::Png) + 1;

HGLOBAL FilledBlock(const FormatBytes& bytes)
{
    UniqueHglobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
    {
        GlobalLocked<uint8_t> locked(block.get());
        if (!locked)
            return nullptr;
        std::memcpy(locked.Get(), bytes.data(), bytes.size());
    }
    return block.release();
}

std::optional<FormatBytes> ReadGlobal(HGLOBAL block, size_t limit = kMaxMediumBytes)
{
    SIZE_T size = block ? GlobalSize(block) : 0;
    if (size == 0)
        return FormatBytes{};
    if (size > limit)
        return std::nullopt;
    GlobalLocked<uint8_t> locked(block);
    if (!locked)
        return std::nullopt;
    return FormatBytes(locked.Get(), locked.Get() + size);
}

// What a stream may still cost: reads in all, and reads that gave little.
struct ReadBudget {
    int reads = kMaxStreamReads;
    int littleReads = kMaxLittleReads;
};

// Up to `wanted` bytes from the stream's position on; stops when a read gives nothing. False
// when the stream used up its budget first: a source that hands out a byte at a time could
// otherwise keep the window busy for as long as it likes.
bool ReadStreamBytes(IStream* stream, uint64_t wanted, FormatBytes& out, ReadBudget& budget)
{
    std::vector<uint8_t> transfer(static_cast<size_t>(std::min<uint64_t>(wanted, kStreamTransferBlock)));
    while (out.size() < wanted) {
        if (budget.reads-- <= 0)
            return false;
        ULONG ask = static_cast<ULONG>(std::min<uint64_t>(wanted - out.size(), transfer.size()));
        ULONG got = 0;
        HRESULT hr = stream->Read(transfer.data(), ask, &got);
        if (FAILED(hr) || got == 0)
            break;
        got = std::min(got, ask);
        out.insert(out.end(), transfer.begin(), transfer.begin() + got);
        if (got < ask && got < kLittleRead && out.size() < wanted && budget.littleReads-- <= 0)
            return false;
    }
    return true;
}

std::optional<FormatBytes> ReadStream(IStream* stream, size_t limit = kMaxMediumBytes)
{
    STATSTG stat{};
    if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return std::nullopt;
    uint64_t size = stat.cbSize.QuadPart;
    if (size > limit)
        return std::nullopt;
    FormatBytes bytes;
    ReadBudget budget;
    if (!ReadStreamBytes(stream, size, bytes, budget))
        return std::nullopt;
    if (bytes.empty() && size > 0) {
        // Some sources hand over a stream left at the end of what they wrote: take it from the start.
        LARGE_INTEGER start{};
        if (SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) &&
            !ReadStreamBytes(stream, size, bytes, budget))
            return std::nullopt;
    }
    return bytes;
}

}  // namespace

CLIPFORMAT ClipboardFormatId(TClipboardFormatKind format)
{
    static std::array<CLIPFORMAT, kFormatCount> ids{};
    auto index = static_cast<size_t>(format);
    if (index >= kFormatCount)
        return 0;
    if (!ids[index]) {
        const ClipboardFormatInfo& info = InfoOf(format);
        ids[index] = static_cast<CLIPFORMAT>(info.name ? RegisterClipboardFormatW(info.name) : info.standardId);
    }
    return ids[index];
}

FORMATETC FormatEtcOf(TClipboardFormatKind format, DWORD tymed)
{
    return FORMATETC{ClipboardFormatId(format), nullptr, DVASPECT_CONTENT, InfoOf(format).lindex, tymed};
}

bool AcceptsFormat(TClipboardFormatKind format, const FORMATETC& request)
{
    return request.cfFormat == ClipboardFormatId(format) && request.ptd == nullptr &&
           request.dwAspect == DVASPECT_CONTENT && (request.tymed & kSimpleMediumMask) != 0;
}

bool ProduceMedium(TClipboardFormatKind format, const FORMATETC& request, const FormatBytes& bytes,
                   STGMEDIUM* medium)
{
    if (!medium)
        return false;
    *medium = STGMEDIUM{};
    if (!AcceptsFormat(format, request))
        return false;
    bool everyKind = request.tymed == static_cast<DWORD>(-1);
    if (!everyKind && (request.tymed & TYMED_ISTREAM))
        return ProduceMediumOfKind(TYMED_ISTREAM, bytes, medium);
    if (request.tymed & TYMED_HGLOBAL)
        return ProduceMediumOfKind(TYMED_HGLOBAL, bytes, medium);
    return false;
}

bool ProduceMediumOfKind(DWORD kind, const FormatBytes& bytes, STGMEDIUM* medium)
{
    if (!medium)
        return false;
    *medium = STGMEDIUM{};
    if (bytes.empty() || (kind != TYMED_HGLOBAL && kind != TYMED_ISTREAM))
        return false;
    UniqueHglobal block(FilledBlock(bytes));
    if (!block)
        return false;
    if (kind == TYMED_HGLOBAL) {
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block.release();
        return true;
    }
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block.get(), TRUE, &stream)) || !stream)
        return false;
    block.release();  // the stream frees it now
    // The pointer stays at the start: readers that read from where it stands get it all,
    // and those that seek first lose nothing.
    medium->tymed = TYMED_ISTREAM;
    medium->pstm = stream;
    return true;
}

DWORD ValidTymeds(IDataObject* dataObject, TClipboardFormatKind format)
{
    DWORD valid = 0;
    if (!dataObject)
        return valid;
    for (DWORD bit : {DWORD{TYMED_HGLOBAL}, DWORD{TYMED_ISTREAM}}) {
        FORMATETC query = FormatEtcOf(format, bit);
        if (dataObject->QueryGetData(&query) == S_OK)
            valid |= bit;
    }
    return valid;
}

std::optional<FormatBytes> ReadFormat(IDataObject* dataObject, TClipboardFormatKind format, size_t limit)
{
    DWORD valid = ValidTymeds(dataObject, format);
    if (!valid)
        return std::nullopt;
    FORMATETC request = FormatEtcOf(format, valid);
    STGMEDIUM medium{};
    HRESULT answer = dataObject->GetData(&request, &medium);
    if (FAILED(answer))
        return std::nullopt;
    // Any success hands the medium over, and so makes it ours to release; only S_OK is the
    // plain answer whose bytes we take.
    UniqueStgMedium owned(medium);
    if (answer != S_OK)
        return std::nullopt;
    STGMEDIUM taken = owned.Release();
    return ReadMedium(taken, limit);
}

std::optional<FormatBytes> ReadMedium(STGMEDIUM& medium, size_t limit)
{
    const UniqueStgMedium owned(std::exchange(medium, STGMEDIUM{}));
    if (owned.Get().tymed == TYMED_HGLOBAL)
        return ReadGlobal(owned.Get().hGlobal, limit);
    if (owned.Get().tymed == TYMED_ISTREAM)
        return ReadStream(owned.Get().pstm, limit);
    return std::nullopt;
}

std::optional<FormatBytes> CopyMediumBytes(const STGMEDIUM& medium, size_t limit)
{
    if (medium.tymed == TYMED_HGLOBAL)
        return ReadGlobal(medium.hGlobal, limit);
    if (medium.tymed != TYMED_ISTREAM || !medium.pstm)
        return std::nullopt;
    ULARGE_INTEGER at{};
    LARGE_INTEGER none{};
    bool knowsPosition = SUCCEEDED(medium.pstm->Seek(none, STREAM_SEEK_CUR, &at));
    std::optional<FormatBytes> bytes = ReadStream(medium.pstm, limit);
    if (knowsPosition) {
        LARGE_INTEGER back{};
        back.QuadPart = static_cast<LONGLONG>(at.QuadPart);
        medium.pstm->Seek(back, STREAM_SEEK_SET, nullptr);
    }
    return bytes;
}

}  // namespace nesk
