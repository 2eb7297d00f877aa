/*
 * Keeps the drop-effect values of one drag as plain fields and turns each into or out of its
 * clipboard format's bytes. Bytes serves what a source offers, Take stores what a target writes
 * back, and Carries names the formats both of them accept. A value of zero mostly means "not held"
 * and is then not offered.
 */
#include "ole/FeedbackDataFormat.h"

#include <algorithm>

namespace nesk {

using K = TClipboardFormatKind;

bool TFeedbackDataFormat::HasData() const
{
    // LogicalPerformedDropEffect does not count here, and InShellDragLoop counts only once a
    // target has written it, whatever value it wrote.
    return PreferredDropEffect != 0 || PerformedDropEffect != 0 || PasteSucceeded != 0 || GotInShellDragLoop;
}

void TFeedbackDataFormat::Clear()
{
    // LogicalPerformedDropEffect, PasteSucceeded and TargetCLSID keep their values.
    PreferredDropEffect = 0;
    PerformedDropEffect = 0;
    InShellDragLoop = false;
    GotInShellDragLoop = false;
}

bool TFeedbackDataFormat::Carries(TClipboardFormatKind format)
{
    switch (format) {
    case K::PreferredDropEffect:
    case K::PerformedDropEffect:
    case K::LogicalPerformedDropEffect:
    case K::PasteSucceeded:
    case K::InShellDragLoop:
    case K::TargetCLSID:
        return true;
    default:
        return false;
    }
}

std::optional<FormatBytes> TFeedbackDataFormat::Bytes(TClipboardFormatKind format) const
{
    auto effect = [](uint32_t value) -> std::optional<FormatBytes> {
        if (value == 0)
            return std::nullopt;
        return DwordBytes(value);
    };
    switch (format) {
    case K::PreferredDropEffect:
        return DwordBytes(PreferredDropEffect);
    case K::PerformedDropEffect:
        // A PerformedDropEffect of kEffectNotReported (-1) casts to 0xFFFFFFFF, which is nonzero,
        // so it is offered.
        return effect(static_cast<uint32_t>(PerformedDropEffect));
    case K::LogicalPerformedDropEffect:
        return effect(LogicalPerformedDropEffect);
    case K::PasteSucceeded:
        return effect(PasteSucceeded);
    case K::InShellDragLoop:
        // InShellDragLoop is offered, as the value 1, only while it is true.
        return effect(InShellDragLoop ? 1 : 0);
    case K::TargetCLSID:
        if (std::all_of(TargetCLSID.begin(), TargetCLSID.end(), [](uint8_t b) { return b == 0; }))
            return std::nullopt;
        return FormatBytes(TargetCLSID.begin(), TargetCLSID.end());
    default:
        return std::nullopt;
    }
}

bool TFeedbackDataFormat::Take(TClipboardFormatKind format, const uint8_t* data, size_t size)
{
    // The class identifier is handled before Carries and the four-byte read because it must be
    // exactly sixteen bytes.
    if (format == K::TargetCLSID) {
        std::optional<FormatBytes> clsid = ReadClsid(data, size);
        if (!clsid)
            return false;
        std::copy(clsid->begin(), clsid->end(), TargetCLSID.begin());
        return true;
    }
    if (!Carries(format))
        return false;
    std::optional<uint32_t> value = ReadDword(data, size);
    if (!value)
        return false;
    switch (format) {
    case K::PreferredDropEffect:
        PreferredDropEffect = *value;
        break;
    case K::PerformedDropEffect:
        // Four bytes of 0xFF come back as -1, the same value as kEffectNotReported.
        PerformedDropEffect = static_cast<int32_t>(*value);
        break;
    case K::LogicalPerformedDropEffect:
        LogicalPerformedDropEffect = *value;
        break;
    case K::PasteSucceeded:
        PasteSucceeded = *value;
        break;
    // Only InShellDragLoop reaches this branch: Carries turned away the other formats, and
    // TargetCLSID returned above.
    default:  // "InShellDragLoop"
        InShellDragLoop = *value != 0;
        GotInShellDragLoop = true;
        break;
    }
    return true;
}

}  // namespace nesk
