// The drop-effect values of a drag source: what is offered for each, and what a target may
// write into them.
#include <gtest/gtest.h>

#include "ole/FeedbackDataFormat.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;
using Block = std::vector<uint8_t>;

// Each case asks one TFeedbackDataFormat for the bytes it offers under one format. A nullopt
// expectation means the format is not offered at all, which is different from being offered as
// zero bytes.
TEST(FeedbackDataFormat, OfferedBytesFollowTheValues)
{
    // Only the performed effect (set to kEffectNotReported) and the loop flag differ from the
    // defaults. The preferred effect stays at its default and is still offered, as four zero
    // bytes.
    TFeedbackDataFormat during;  // as a file drag stands while it runs
    during.PerformedDropEffect = kEffectNotReported;
    during.InShellDragLoop = true;
    // Left entirely at its defaults. The cases expect neither the loop flag, the performed effect,
    // the paste result nor the target class to be offered from it.
    TFeedbackDataFormat after;  // the same drag once it ended without a report
    TFeedbackDataFormat reported;
    reported.PreferredDropEffect = 4;
    reported.PerformedDropEffect = 2;
    reported.LogicalPerformedDropEffect = 1;
    reported.PasteSucceeded = 2;
    // Only the last of the sixteen class bytes is set, so the expected block also checks that
    // Bytes copies the identifier in index order.
    reported.TargetCLSID[15] = 0xAB;

    using Offer = std::optional<Block>;
    struct Case {
        const char* name;
        // Held by reference: the three values declared above outlive the case array that refers to
        // them.
        const TFeedbackDataFormat& values;
        K format;
        Offer expected;
    } cases[] = {
        {"preferred 0 is still offered", during, K::PreferredDropEffect, Block{0, 0, 0, 0}},
        {"in the shell's loop", during, K::InShellDragLoop, Block{1, 0, 0, 0}},
        {"not yet reported", during, K::PerformedDropEffect, Block{0xFF, 0xFF, 0xFF, 0xFF}},
        {"out of the loop", after, K::InShellDragLoop, std::nullopt},
        {"nothing performed", after, K::PerformedDropEffect, std::nullopt},
        {"no paste reported", after, K::PasteSucceeded, std::nullopt},
        {"no target class", after, K::TargetCLSID, std::nullopt},
        {"preferred link", reported, K::PreferredDropEffect, Block{4, 0, 0, 0}},
        {"performed move", reported, K::PerformedDropEffect, Block{2, 0, 0, 0}},
        {"logical copy", reported, K::LogicalPerformedDropEffect, Block{1, 0, 0, 0}},
        {"paste", reported, K::PasteSucceeded, Block{2, 0, 0, 0}},
        {"target class", reported, K::TargetCLSID,
         Block{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB}},
        {"not a drop-effect format", reported, K::File, std::nullopt},
    };
    // All cases share one EXPECT_EQ, so SCOPED_TRACE is what names the case that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A drop-effect value is offered as four bytes, low byte first. For example, a preferred
        // effect of 4 becomes {4, 0, 0, 0}, and kEffectNotReported becomes four 0xFF bytes.
        EXPECT_EQ(c.values.Bytes(c.format), c.expected);
    }
}

// Each case writes one block into a fresh default value. It checks whether Take accepted the block
// and, if so, what Bytes offers afterwards.
TEST(FeedbackDataFormat, WhatATargetMayWrite)
{
    // Sixteen bytes of 0x11, the only length the target-class cases accept; fifteen or seventeen
    // bytes are refused.
    Block clsid(16, 0x11);
    struct Case {
        const char* name;
        K format;
        Block bytes;
        bool taken;
    } cases[] = {
        {"a drop effect", K::PerformedDropEffect, {2, 0, 0, 0}, true},
        {"a longer block gives its first four bytes", K::PasteSucceeded, {1, 0, 0, 0, 9, 9}, true},
        {"three bytes", K::PerformedDropEffect, {2, 0, 0}, false},
        {"an empty block", K::LogicalPerformedDropEffect, {}, false},
        {"a class identifier", K::TargetCLSID, clsid, true},
        {"a class identifier one byte short", K::TargetCLSID, Block(15, 0x11), false},
        {"a class identifier one byte long", K::TargetCLSID, Block(17, 0x11), false},
        {"a format that is not a drop effect", K::AnsiText, {1, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFeedbackDataFormat values;
        // Copied before Take so that a refused write can be shown to leave the offered bytes
        // exactly as they were.
        TFeedbackDataFormat before = values;
        EXPECT_EQ(values.Take(c.format, c.bytes.data(), c.bytes.size()), c.taken);
        // A taken drop effect is offered back as only the first four bytes written, so the
        // six-byte paste case reads back as {1, 0, 0, 0}. The class identifier is offered back
        // whole.
        if (c.taken)
            EXPECT_EQ(values.Bytes(c.format), c.format == K::TargetCLSID ? clsid : Block(c.bytes.begin(), c.bytes.begin() + 4));
        else
            EXPECT_EQ(values.Bytes(c.format), before.Bytes(c.format)) << "nothing changed";
    }
}

// Writing the loop value through Take marks it as data of its own, separate from the flag's value.
TEST(FeedbackDataFormat, InShellDragLoopWrittenByATargetCountsAsData)
{
    TFeedbackDataFormat values;
    EXPECT_FALSE(values.HasData());
    Block zero{0, 0, 0, 0};
    // Four zero bytes are a valid write: Take returns true even though the flag it sets stays
    // false.
    ASSERT_TRUE(values.Take(K::InShellDragLoop, zero.data(), zero.size()));
    EXPECT_FALSE(values.InShellDragLoop);
    // HasData counts the written loop value although the flag is false, unlike the untouched
    // default checked above, which has no data.
    EXPECT_TRUE(values.HasData()) << "a written value is offered again, even 0";
    // Clear discards that written value, so HasData falls back to false.
    values.Clear();
    EXPECT_FALSE(values.HasData());
}

// Clear resets the preferred and performed effects and both loop fields. It leaves the logical
// performed effect, the paste result and the target class as they were, and these alone still
// count as data.
TEST(FeedbackDataFormat, ClearKeepsWhatTheLastTargetReportedAboutItsPaste)
{
    TFeedbackDataFormat values;
    values.PreferredDropEffect = 1;
    values.PerformedDropEffect = 2;
    values.InShellDragLoop = true;
    values.GotInShellDragLoop = true;
    values.LogicalPerformedDropEffect = 2;
    values.PasteSucceeded = 1;
    values.TargetCLSID[0] = 7;
    values.Clear();
    EXPECT_EQ(values.PreferredDropEffect, 0u);
    EXPECT_EQ(values.PerformedDropEffect, 0);
    EXPECT_FALSE(values.InShellDragLoop);
    EXPECT_FALSE(values.GotInShellDragLoop);
    EXPECT_EQ(values.LogicalPerformedDropEffect, 2u);
    EXPECT_EQ(values.PasteSucceeded, 1u);
    EXPECT_EQ(values.TargetCLSID[0], 7);
    EXPECT_TRUE(values.HasData()) << "the paste report alone is still offered";
}

}  // namespace
}  // namespace nesk
