// What drop targets write into a drag source through SetData: a run of writes of drop-effect
// values, of the source's own formats and of foreign formats, with sizes and media of the
// writer's choosing. The source must take only well-formed values, never let its own data be
// written, and keep its raw formats within their bounds.
#include <algorithm>
#include <map>
#include <utility>

#include "fuzz/FuzzPlatform.h"
#include "ole/SourceSetData.h"

namespace {

using nesk::SetDataOutcome;
using nesk::TClipboardFormatKind;
using nesk::TRawDataFormat;
using K = TClipboardFormatKind;

constexpr K kFeedbackFormats[] = {K::PreferredDropEffect, K::PerformedDropEffect, K::LogicalPerformedDropEffect,
                                  K::PasteSucceeded,      K::InShellDragLoop,     K::TargetCLSID};
constexpr K kContentFormats[] = {K::File, K::PIDL, K::UnicodeFilename, K::AnsiFilename, K::AnsiURL, K::FileContents};
constexpr uint32_t kMediumKinds[] = {nesk::kMediumGlobal, nesk::kMediumStream, 2, 0, 5, 0xFFFFFFFF};

void CheckRaw(const TRawDataFormat& raw)
{
    size_t total = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> seen;
    for (const auto& f : raw.Formats()) {
        FUZZ_CHECK(!f.bytes.empty() && f.bytes.size() <= TRawDataFormat::kMaxFormatBytes);
        FUZZ_CHECK(f.mediumKind == nesk::kMediumGlobal || f.mediumKind == nesk::kMediumStream);
        FUZZ_CHECK(++seen[std::make_pair(f.cfFormat, f.aspect)] == 1);
        FUZZ_CHECK(raw.Find(f.cfFormat, f.aspect, f.mediumKind) == &f);
        total += f.bytes.size();
    }
    FUZZ_CHECK(total == raw.TotalBytes());
    FUZZ_CHECK(total <= TRawDataFormat::kMaxTotalBytes);
    FUZZ_CHECK(raw.Formats().size() <= TRawDataFormat::kMaxFormats);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nesk::fuzz::InstallFakePlatform();
    nesk::fuzz::InputCursor input(data, size);
    nesk::TFeedbackDataFormat feedback;
    TRawDataFormat raw;
    while (!input.Empty()) {
        uint8_t op = input.Byte();
        uint8_t pick = input.Byte();
        std::vector<uint8_t> block = input.Block();
        if ((op & 0x0F) == 0x0F) {
            // A block near the bounds: its size from the next bytes, scaled up to a few MiB.
            size_t scaled = (static_cast<size_t>(input.Byte()) << 15) + input.Byte();
            block.resize(scaled, 0xA5);
        }
        nesk::SetDataRequest request;
        request.aspect = (op & 0x10) ? 4 : 1;
        request.mediumKind = kMediumKinds[(op >> 5) % std::size(kMediumKinds)];
        switch (op % 3) {
        case 0:
            request.ownFormat = kFeedbackFormats[pick % std::size(kFeedbackFormats)];
            break;
        case 1:
            request.ownFormat = kContentFormats[pick % std::size(kContentFormats)];
            break;
        default:
            request.cfFormat = 0xC000u + pick % 8;
            break;
        }
        nesk::TFeedbackDataFormat before = feedback;
        size_t rawBefore = raw.Formats().size();
        SetDataOutcome outcome = nesk::AcceptSetData(request, block.data(), block.size(), feedback, raw);
        CheckRaw(raw);
        if (request.ownFormat && !nesk::TFeedbackDataFormat::Carries(*request.ownFormat))
            FUZZ_CHECK(outcome == SetDataOutcome::Refused);
        if (outcome == SetDataOutcome::TakenAsFeedback) {
            K kind = *request.ownFormat;
            FUZZ_CHECK(block.size() >= 4);
            FUZZ_CHECK(kind != K::TargetCLSID || block.size() == nesk::kClsidSize);
            // What was taken is what is offered (a zero drop effect is offered as nothing).
            std::optional<nesk::FormatBytes> offered = feedback.Bytes(kind);
            size_t compared = kind == K::TargetCLSID ? nesk::kClsidSize : 4;
            std::vector<uint8_t> written(block.begin(), block.begin() + compared);
            bool allZero = std::all_of(written.begin(), written.end(), [](uint8_t b) { return b == 0; });
            if (kind == K::InShellDragLoop)
                FUZZ_CHECK(offered == (allZero ? std::nullopt : std::optional(nesk::DwordBytes(1))));
            else
                FUZZ_CHECK(allZero && kind != K::PreferredDropEffect ? !offered : offered == written);
        } else {
            for (K kind : kFeedbackFormats)
                FUZZ_CHECK(feedback.Bytes(kind) == before.Bytes(kind));
        }
        if (outcome != SetDataOutcome::StoredRaw)
            FUZZ_CHECK(raw.Formats().size() == rawBefore);
    }
    return 0;
}
