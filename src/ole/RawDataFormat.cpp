/*
 * Keeps opaque copies of formats written into a drag source, keyed by clipboard identifier and
 * aspect. A running byte total lets Store check the per-block, total and count bounds before it
 * accepts a block.
 */
#include "ole/RawDataFormat.h"

#include <algorithm>

namespace nesk {

bool TRawDataFormat::Store(uint32_t cfFormat, uint32_t aspect, uint32_t mediumKind, const uint8_t* data,
                           size_t size)
{
    if (!data || size == 0 || size > kMaxFormatBytes)
        return false;
    if (mediumKind != kMediumGlobal && mediumKind != kMediumStream)
        return false;
    auto same = std::find_if(formats_.begin(), formats_.end(),
                             [&](const Format& f) { return f.cfFormat == cfFormat && f.aspect == aspect; });
    size_t replaced = same != formats_.end() ? same->bytes.size() : 0;
    // The replaced block's size is taken off first, so a rewrite at the same size passes even at
    // the cap: a total of 16 MiB with a 1 MiB format rewritten by 1 MiB stays at 16 MiB.
    if (totalBytes_ - replaced + size > kMaxTotalBytes)
        return false;
    // The count bound applies only to a new key; a replacement never changes the count.
    if (same == formats_.end() && formats_.size() >= kMaxFormats)
        return false;
    Format format{cfFormat, aspect, mediumKind, FormatBytes(data, data + size)};
    if (same != formats_.end())
        *same = std::move(format);
    else
        formats_.push_back(std::move(format));
    totalBytes_ = totalBytes_ - replaced + size;
    return true;
}

const TRawDataFormat::Format* TRawDataFormat::Find(uint32_t cfFormat, uint32_t aspect, uint32_t requestedKinds) const
{
    for (const Format& f : formats_)
        if (f.cfFormat == cfFormat && f.aspect == aspect && (f.mediumKind & requestedKinds))
            return &f;
    return nullptr;
}

}  // namespace nesk
