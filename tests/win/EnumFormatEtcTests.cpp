// The format enumerator: its cursor through Next, Skip, Reset and Clone, and its lifetime.
#include <gtest/gtest.h>

#include "ole/win32/EnumFormatEtc.h"

namespace nesk {
namespace {

// Each entry differs only in its clipboard format; the rest is the same (no target device, content
// aspect, index -1, global memory), so entries can be told apart by cfFormat alone.
std::vector<FORMATETC> Formats(std::initializer_list<CLIPFORMAT> ids)
{
    std::vector<FORMATETC> formats;
    for (CLIPFORMAT id : ids)
        formats.push_back(FORMATETC{id, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return formats;
}

TEST(EnumFormatEtc, WalksItsCopyOfTheFormats)
{
    // The test expects the new enumerator to hold one reference: the QueryInterface at the end
    // raises it to two, and the two Releases bring it to 1, then 0.
    auto* list = new TEnumFormatEtc(Formats({1, 15, 0xC001}));
    FORMATETC got[4] = {};
    // A value Next cannot return, so a call that left the count unwritten would show.
    ULONG fetched = 99;
    EXPECT_EQ(list->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, 1);
    EXPECT_EQ(got[1].cfFormat, 15);

    IEnumFORMATETC* copy = nullptr;
    ASSERT_EQ(list->Clone(&copy), S_OK);
    // Three formats with the cursor at 2: asking for 4 hands back the one left and S_FALSE.
    EXPECT_EQ(list->Next(4, got, &fetched), S_FALSE) << "fewer left than asked";
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, 0xC001);
    EXPECT_EQ(list->Next(1, got, nullptr), S_FALSE);

    EXPECT_EQ(copy->Next(1, got, nullptr), S_OK) << "the clone keeps the cursor where it was";
    EXPECT_EQ(got[0].cfFormat, 0xC001);
    EXPECT_EQ(copy->Next(2, got, nullptr), E_INVALIDARG) << "more than one needs a count";
    EXPECT_EQ(copy->Release(), 0u);

    EXPECT_EQ(list->Reset(), S_OK);
    EXPECT_EQ(list->Skip(2), S_OK);
    EXPECT_EQ(list->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0].cfFormat, 0xC001);
    EXPECT_EQ(list->Reset(), S_OK);
    // From the start, 4 over 3 entries passes the end; the cursor is left at the end, so the Next
    // after it fetches 0.
    EXPECT_EQ(list->Skip(4), S_FALSE) << "past the end";
    EXPECT_EQ(list->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    IUnknown* unknown = nullptr;
    ASSERT_EQ(list->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_EQ(list->Release(), 0u) << "freed by its last release";
}

}  // namespace
}  // namespace nesk
