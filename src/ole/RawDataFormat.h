// Formats that a drop target or the shell wrote into a drag source and that the source does
// not know itself (the shell's drag image and drop description among them): kept as opaque
// copies and offered back as they came, within bounds a misbehaving writer cannot push.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ole/ClipboardBytes.h"

namespace nesk {

// The medium kinds a raw format is kept in (TYMED_HGLOBAL, TYMED_ISTREAM).
constexpr uint32_t kMediumGlobal = 1;
constexpr uint32_t kMediumStream = 4;

class TRawDataFormat {
public:
    // The shell's own writes are a few hundred kilobytes at most (a drag image's bits); these
    // bounds leave room for them and keep a writer in a loop from filling the memory.
    static constexpr size_t kMaxFormatBytes = 4u << 20;
    static constexpr size_t kMaxTotalBytes = 16u << 20;
    static constexpr size_t kMaxFormats = 64;

    struct Format {
        uint32_t cfFormat = 0;
        uint32_t aspect = 0;
        uint32_t mediumKind = 0;  // the one it was written in and is handed out in
        FormatBytes bytes;
    };

    bool HasData() const { return !formats_.empty(); }
    const std::vector<Format>& Formats() const { return formats_; }
    size_t TotalBytes() const { return totalBytes_; }

    // Keeps a copy of a written block: a format written before (same identifier and aspect) is
    // replaced in its place, a new one goes last. False, with nothing changed, for an empty
    // block, another medium kind, or a block over the bounds.
    bool Store(uint32_t cfFormat, uint32_t aspect, uint32_t mediumKind, const uint8_t* data, size_t size);
    // The kept format a request is for: same identifier and aspect, its medium kind among the
    // requested ones. Null when none is.
    const Format* Find(uint32_t cfFormat, uint32_t aspect, uint32_t requestedKinds) const;

private:
    std::vector<Format> formats_;
    size_t totalBytes_ = 0;
};

}  // namespace nesk
