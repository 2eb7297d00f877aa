// What a drag source does with a block a drop target writes into it through SetData: a
// drop-effect value is taken, a foreign format is kept raw, and the source's own data
// (its files, its link) is never overwritten or shadowed by a writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ole/FeedbackDataFormat.h"
#include "ole/RawDataFormat.h"

namespace nesk {

enum class SetDataOutcome {
    TakenAsFeedback,  // a drop-effect value was taken
    StoredRaw,        // kept as a raw format, offered from now on
    Refused,          // nothing changed; the writer keeps its medium
};

struct SetDataRequest {
    // The source's own clipboard format the request names, when the identifier is one of the
    // formats its data formats carry (content aspect only); none for a foreign format.
    std::optional<TClipboardFormatKind> ownFormat;
    uint32_t cfFormat = 0;
    uint32_t aspect = 0;
    uint32_t mediumKind = 0;
};

SetDataOutcome AcceptSetData(const SetDataRequest& request, const uint8_t* data, size_t size,
                             TFeedbackDataFormat& feedback, TRawDataFormat& raw);

}  // namespace nesk
