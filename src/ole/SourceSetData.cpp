#include "ole/SourceSetData.h"

namespace nesk {

SetDataOutcome AcceptSetData(const SetDataRequest& request, const uint8_t* data, size_t size,
                             TFeedbackDataFormat& feedback, TRawDataFormat& raw)
{
    if (request.ownFormat) {
        // A malformed drop effect is not kept raw either: the copy would be offered beside
        // the source's own value of the same format.
        if (TFeedbackDataFormat::Carries(*request.ownFormat) && feedback.Take(*request.ownFormat, data, size))
            return SetDataOutcome::TakenAsFeedback;
        return SetDataOutcome::Refused;
    }
    if (raw.Store(request.cfFormat, request.aspect, request.mediumKind, data, size))
        return SetDataOutcome::StoredRaw;
    return SetDataOutcome::Refused;
}

}  // namespace nesk
