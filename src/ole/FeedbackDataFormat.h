// The drop-effect values a drag source and its drop target exchange during a drag
// ("Preferred DropEffect", "Performed DropEffect", "InShellDragLoop", ...): kept as numbers,
// offered and taken as the bytes of their clipboard formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ole/ClipboardBytes.h"
#include "ole/FormatRegistry.h"

namespace nesk {

// "Performed DropEffect" from the start of a drag until a target reports what it did.
constexpr int32_t kEffectNotReported = -1;

struct TFeedbackDataFormat {
    uint32_t PreferredDropEffect = 0;
    int32_t PerformedDropEffect = 0;
    uint32_t LogicalPerformedDropEffect = 0;
    uint32_t PasteSucceeded = 0;
    bool InShellDragLoop = false;
    bool GotInShellDragLoop = false;  // a target wrote "InShellDragLoop" itself
    std::array<uint8_t, kClsidSize> TargetCLSID{};

    // Whether the drop-effect formats are offered at all.
    bool HasData() const;
    // Forgets the values of one drag; what a target last reported about its paste stays.
    void Clear();

    // The clipboard formats these values travel in.
    static bool Carries(TClipboardFormatKind format);
    // The bytes offered for one of them; nothing for a value not held: a drop effect of 0
    // (the preferred one excepted, which is always offered), an all-zero class identifier.
    std::optional<FormatBytes> Bytes(TClipboardFormatKind format) const;
    // Takes a value a target wrote; false, with nothing changed, when the block does not hold
    // one (a drop effect needs four bytes, the class identifier exactly sixteen).
    bool Take(TClipboardFormatKind format, const uint8_t* data, size_t size);
};

}  // namespace nesk
