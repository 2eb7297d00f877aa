// The Windows side of the clipboard formats: their identifiers and FORMATETCs, and the storage
// media (HGLOBAL or stream) that carry their bytes between programs.
//
// A drag source, for each format the registry lists for its data (CompatibleFormats in
// FormatRegistry.h), builds the bytes (ClipboardBytes.h, URLDataFormat.h), offers FormatEtcOf
// in EnumFormatEtc, and answers GetData(request) with ProduceMedium when AcceptsFormat says the
// request is for that format. A drop target asks ValidTymeds and then ReadFormat.
#pragma once

#include <objidl.h>

#include <cstddef>
#include <optional>

#include "ole/ClipboardBytes.h"
#include "ole/FormatRegistry.h"

namespace nesk {

// Every format of the program travels in global memory or a stream.
constexpr DWORD kSimpleMediumMask = TYMED_HGLOBAL | TYMED_ISTREAM;
// Streams are read through a block of at most this size per Read.
constexpr size_t kStreamTransferBlock = 1048576;
// No clipboard format of the program comes near this: a source that announces more is lying
// or sends something else, and nothing is read.
constexpr size_t kMaxMediumBytes = 64u << 20;
// Reads of one stream, enough for the largest medium in blocks of a sixteenth of a transfer
// block; a stream that needs more gives too little per read and is given up.
constexpr int kMaxStreamReads = 1024;
// Reads that give fewer than kLittleRead bytes where more were asked: an honest stream gives
// that little only now and then (at its end, from a pipe); one that keeps doing it is handing
// out a trickle, each read as slow as it likes, and is given up after this many.
constexpr int kMaxLittleReads = 16;
constexpr unsigned long kLittleRead = 4096;

// CF_TEXT and CF_HDROP as they are; a named format is registered the first time it is asked
// for and keeps its number for the life of the process.
CLIPFORMAT ClipboardFormatId(TClipboardFormatKind format);
// Content aspect, no target device, the format's lindex, the given medium kinds.
FORMATETC FormatEtcOf(TClipboardFormatKind format, DWORD tymed = kSimpleMediumMask);
// Same identifier, no target device, content aspect, a medium kind in common; lindex is not
// compared.
bool AcceptsFormat(TClipboardFormatKind format, const FORMATETC& request);

// Hands `bytes` over in the medium the request asks for: a stream when the request names
// streams and is not "anything" (-1), otherwise global memory. False, with the medium left
// empty, for an empty block, a request for another format or medium kind, or memory that
// cannot be had.
bool ProduceMedium(TClipboardFormatKind format, const FORMATETC& request, const FormatBytes& bytes,
                   STGMEDIUM* medium);

// Hands `bytes` over in one medium kind, TYMED_HGLOBAL or TYMED_ISTREAM (a raw format keeps
// the kind it was written in). False, with the medium left empty, for an empty block, another
// kind, or memory that cannot be had.
bool ProduceMediumOfKind(DWORD kind, const FormatBytes& bytes, STGMEDIUM* medium);

// The medium kinds (of HGLOBAL and ISTREAM) that the data object says it can deliver.
DWORD ValidTymeds(IDataObject* dataObject, TClipboardFormatKind format);
// Fetches the format in a medium kind the data object offers and reads it; nothing when it has
// no such format or delivery fails. An empty block is an answer, not a failure.
// `limit` bounds what is read: a block or stream announced larger gives nothing.
std::optional<FormatBytes> ReadFormat(IDataObject* dataObject, TClipboardFormatKind format,
                                      size_t limit = kMaxMediumBytes);
// The bytes of a medium: global memory by its real size, a stream by its announced size read
// in transfer blocks until it stops giving bytes. Nothing for another medium kind, a block too
// large, or a stream that used up kMaxStreamReads or kMaxLittleReads. The medium is always
// released.
std::optional<FormatBytes> ReadMedium(STGMEDIUM& medium, size_t limit = kMaxMediumBytes);
// The same for a medium the caller keeps (IDataObject::SetData): nothing is released, a
// stream is put back where it stood, and nothing is read beyond `limit` bytes.
std::optional<FormatBytes> CopyMediumBytes(const STGMEDIUM& medium, size_t limit);

}  // namespace nesk
