// The raw formats a drag source keeps from its writers, their bounds, and the SetData rule
// that decides between a drop-effect value, a raw format and a refusal.
#include <gtest/gtest.h>

#include "ole/SourceSetData.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;
using Block = std::vector<uint8_t>;

// Aspect passed by default in these tests. Aspect 4 below is a different aspect and is stored as a
// separate format.
constexpr uint32_t kContent = 1;

// Wraps TRawDataFormat::Store with global memory and the content aspect as defaults; note that
// Store takes its arguments as cf, aspect, kind.
bool Store(TRawDataFormat& raw, uint32_t cf, const Block& bytes, uint32_t kind = kMediumGlobal,
           uint32_t aspect = kContent)
{
    return raw.Store(cf, aspect, kind, bytes.data(), bytes.size());
}

// Lists the stored clipboard format ids in the order Formats returns them.
std::vector<uint32_t> Ids(const TRawDataFormat& raw)
{
    std::vector<uint32_t> ids;
    for (const auto& f : raw.Formats())
        ids.push_back(f.cfFormat);
    return ids;
}

// Storing a known cf and aspect again replaces its bytes in the original slot, and TotalBytes
// follows the replacement. After {5, 6} replaces {1, 2, 3}, the total is 2 + 1 = 3.
TEST(RawDataFormat, KeepsFormatsInWritingOrderAndReplacesInPlace)
{
    TRawDataFormat raw;
    EXPECT_FALSE(raw.HasData());
    ASSERT_TRUE(Store(raw, 0xC001, {1, 2, 3}));
    ASSERT_TRUE(Store(raw, 0xC002, {4}, kMediumStream));
    ASSERT_TRUE(Store(raw, 0xC001, {5, 6}));
    EXPECT_EQ(Ids(raw), (std::vector<uint32_t>{0xC001, 0xC002}));
    EXPECT_EQ(raw.Formats()[0].bytes, (Block{5, 6}));
    EXPECT_EQ(raw.TotalBytes(), 3u);
    ASSERT_TRUE(Store(raw, 0xC001, {7}, kMediumGlobal, 4)) << "another aspect is another format";
    EXPECT_EQ(raw.Formats().size(), 3u);

    struct Case {
        const char* name;
        uint32_t cf, aspect, kinds;
        // The address of the bytes Find should return, or null when no format should match.
        const Block* found;
    } cases[] = {
        {"global memory", 0xC001, kContent, kMediumGlobal, &raw.Formats()[0].bytes},
        {"any kind", 0xC001, kContent, 0xFFFFFFFF, &raw.Formats()[0].bytes},
        {"kept in global memory, asked as a stream", 0xC001, kContent, kMediumStream, nullptr},
        {"the stream one", 0xC002, kContent, kMediumStream | kMediumGlobal, &raw.Formats()[1].bytes},
        {"the other aspect", 0xC001, 4, kMediumGlobal, &raw.Formats()[2].bytes},
        {"never written", 0xC003, kContent, kMediumGlobal, nullptr},
    };
    // Find matches cf and aspect exactly and treats the kinds as a mask. A format kept in global
    // memory is found by any mask holding that bit, such as 0xFFFFFFFF, but not by the stream bit
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRawDataFormat::Format* f = raw.Find(c.cf, c.aspect, c.kinds);
        // Addresses are compared, so a hit must be the stored entry itself and not an equal copy.
        EXPECT_EQ(f ? &f->bytes : nullptr, c.found);
    }
}

TEST(RawDataFormat, RefusesWhatItCannotOrShouldNotKeep)
{
    TRawDataFormat raw;
    // A block of exactly the per-format limit, which Store accepts.
    Block big(TRawDataFormat::kMaxFormatBytes, 0x5A);
    EXPECT_FALSE(Store(raw, 0xC001, {})) << "empty";
    EXPECT_FALSE(raw.Store(0xC001, kContent, kMediumGlobal, nullptr, 4)) << "no block";
    // Store refuses kind 2, a mask of two kinds and a block one byte over kMaxFormatBytes. None of
    // these refusals leaves anything stored.
    EXPECT_FALSE(Store(raw, 0xC001, {1}, 2)) << "a file name medium";
    EXPECT_FALSE(Store(raw, 0xC001, {1}, kMediumGlobal | kMediumStream)) << "two kinds at once";
    Block tooBig(TRawDataFormat::kMaxFormatBytes + 1);
    EXPECT_FALSE(Store(raw, 0xC001, tooBig));
    EXPECT_FALSE(raw.HasData());

    // The total: four full formats fit, a fifth does not, but replacing one of them does.
    for (uint32_t cf = 0xC010; cf < 0xC014; ++cf)
        ASSERT_TRUE(Store(raw, cf, big));
    // Four full formats reach kMaxTotalBytes exactly, so the limit is inclusive and one more byte
    // in a new format is refused.
    EXPECT_EQ(raw.TotalBytes(), TRawDataFormat::kMaxTotalBytes);
    EXPECT_FALSE(Store(raw, 0xC014, {1}));
    // A replacement is counted against the total without the bytes it replaces. A same-size block
    // still fits, and shrinking 0xC011 to one byte leaves three full formats plus one byte.
    EXPECT_TRUE(Store(raw, 0xC010, big));
    EXPECT_TRUE(Store(raw, 0xC011, {1}));
    EXPECT_EQ(raw.TotalBytes(), 3 * TRawDataFormat::kMaxFormatBytes + 1);

    // The count.
    TRawDataFormat many;
    // Fills exactly kMaxFormats distinct ids. The next new id is refused, but a known id is still
    // replaced because it adds no entry.
    for (uint32_t i = 0; i < TRawDataFormat::kMaxFormats; ++i)
        ASSERT_TRUE(Store(many, 0xC100 + i, {1}));
    EXPECT_FALSE(Store(many, 0xC100 + TRawDataFormat::kMaxFormats, {1}));
    EXPECT_TRUE(Store(many, 0xC100, {2})) << "a known one is still replaced";
}

// Each case runs AcceptSetData against fresh stores and checks that only the store matching the
// outcome changed.
TEST(SourceSetData, DropEffectsAreTakenForeignFormatsKeptOwnDataNeverTouched)
{
    struct Case {
        const char* name;
        std::optional<K> own;
        uint32_t cf;
        Block bytes;
        SetDataOutcome outcome;
    } cases[] = {
        {"performed effect", K::PerformedDropEffect, 0xC001, {2, 0, 0, 0}, SetDataOutcome::TakenAsFeedback},
        {"a drop effect too short", K::PerformedDropEffect, 0xC001, {2, 0}, SetDataOutcome::Refused},
        {"a class identifier too long", K::TargetCLSID, 0xC002, Block(20, 1), SetDataOutcome::Refused},
        {"the drag's files", K::File, 15, {20, 0, 0, 0}, SetDataOutcome::Refused},
        {"the link's address", K::AnsiURL, 0xC003, {'x', 0}, SetDataOutcome::Refused},
        {"the shell's drop description", std::nullopt, 0xC004, Block(1044, 0), SetDataOutcome::StoredRaw},
        {"a foreign format, empty", std::nullopt, 0xC005, {}, SetDataOutcome::Refused},
    };
    // Recognised drop-effect formats go to Take, and the request is refused if Take refuses. The
    // source's other own formats, such as its files and address, are refused outright. An
    // unrecognised format goes to raw storage, which refuses an empty block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFeedbackDataFormat feedback;
        TRawDataFormat raw;
        // own is the kind the request's format is recognised as, or nullopt when the source does
        // not know it; cf is the id kept if the bytes are stored raw.
        SetDataRequest request{c.own, c.cf, kContent, kMediumGlobal};
        EXPECT_EQ(AcceptSetData(request, c.bytes.data(), c.bytes.size(), feedback, raw), c.outcome);
        EXPECT_EQ(raw.HasData(), c.outcome == SetDataOutcome::StoredRaw);
        // Only the case that takes {2, 0, 0, 0} as the performed effect may set it to 2; every
        // other case must leave the default 0.
        EXPECT_EQ(feedback.PerformedDropEffect, c.outcome == SetDataOutcome::TakenAsFeedback ? 2 : 0);
    }
}

}  // namespace
}  // namespace nesk
