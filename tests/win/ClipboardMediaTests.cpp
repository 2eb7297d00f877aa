// ClipboardMedia: identifiers, accepted requests, media produced for a request and read back
// from data objects other programs build.
#include <gtest/gtest.h>

#include "ole/win32/ClipboardMedia.h"
#include "win/TestDataObject.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;
using Block = std::vector<uint8_t>;

// Each test runs between OleInitialize and OleUninitialize, so the streams and data objects it
// builds live inside one OLE session on the test's thread.
class ClipboardMedia : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

TEST_F(ClipboardMedia, IdentifiersAreTheSystemsAndStayFixed)
{
    // Predefined formats map to the system's fixed ids; registered formats must equal what
    // RegisterClipboardFormatW returns for the same name.
    EXPECT_EQ(ClipboardFormatId(K::AnsiText), CF_TEXT);
    EXPECT_EQ(ClipboardFormatId(K::File), CF_HDROP);
    EXPECT_EQ(ClipboardFormatId(K::PerformedDropEffect), RegisterClipboardFormatW(L"Performed DropEffect"));
    EXPECT_EQ(ClipboardFormatId(K::UnicodeURL), RegisterClipboardFormatW(L"UniformResourceLocatorW"));
    // Asking twice for a registered format yields the same id, so no second registration gives a
    // different number.
    EXPECT_EQ(ClipboardFormatId(K::AnsiURL), ClipboardFormatId(K::AnsiURL));
    // FileContents uses lindex 0, the first file's contents; the other formats use -1, meaning the
    // whole data.
    EXPECT_EQ(FormatEtcOf(K::FileContents).lindex, 0);
    EXPECT_EQ(FormatEtcOf(K::AnsiURL).lindex, -1);
}

TEST_F(ClipboardMedia, AcceptedRequests)
{
    // A non-null target device makes the "target device" request bound to a device, which is
    // refused. The cases show the rule: lindex is ignored (7 is accepted), only DVASPECT_CONTENT
    // passes, the tymed bits must overlap those the format travels in, and the format id must
    // match.
    DVTARGETDEVICE device{};
    struct Case {
        const char* name;
        FORMATETC request;
        bool accepted;
    } cases[] = {
        {"plain", FormatEtcOf(K::AnsiURL, TYMED_HGLOBAL), true},
        {"any lindex", {ClipboardFormatId(K::AnsiURL), nullptr, DVASPECT_CONTENT, 7, TYMED_ISTREAM}, true},
        {"target device", {ClipboardFormatId(K::AnsiURL), &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, false},
        {"other aspect", {ClipboardFormatId(K::AnsiURL), nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, false},
        {"no common medium", {ClipboardFormatId(K::AnsiURL), nullptr, DVASPECT_CONTENT, -1, TYMED_FILE}, false},
        {"other format", FormatEtcOf(K::AnsiText), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptsFormat(K::AnsiURL, c.request), c.accepted) << c.name;
}

TEST_F(ClipboardMedia, MediumKindFollowsTheRequest)
{
    // Four bytes are enough to tell a correct copy from an empty or truncated medium.
    Block bytes{1, 2, 3, 4};
    struct Case {
        const char* name;
        DWORD tymed;
        DWORD produced;  // TYMED_NULL: nothing
    } cases[] = {
        {"global memory", TYMED_HGLOBAL, TYMED_HGLOBAL},
        {"stream", TYMED_ISTREAM, TYMED_ISTREAM},
        {"either: the stream", TYMED_HGLOBAL | TYMED_ISTREAM, TYMED_ISTREAM},
        {"every kind: global memory", static_cast<DWORD>(-1), TYMED_HGLOBAL},
        {"file only", TYMED_FILE, TYMED_NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STGMEDIUM medium;
        // When both HGLOBAL and ISTREAM are allowed, the stream is chosen; with every bit set
        // (-1), global memory is chosen; TYMED_FILE alone yields nothing.
        bool produced = ProduceMedium(K::PerformedDropEffect, FormatEtcOf(K::PerformedDropEffect, c.tymed), bytes, &medium);
        EXPECT_EQ(produced, c.produced != TYMED_NULL);
        // medium.tymed is checked even when nothing is produced: ProduceMedium is expected to
        // leave it TYMED_NULL rather than undefined.
        EXPECT_EQ(medium.tymed, c.produced);
        if (produced) {
            EXPECT_EQ(ReadMedium(medium), bytes) << "read back from where the pointer stands";
        }
    }
    STGMEDIUM medium;
    // An empty byte block produces no medium at all, whatever was requested.
    EXPECT_FALSE(ProduceMedium(K::AnsiURL, FormatEtcOf(K::AnsiURL), {}, &medium)) << "nothing for no bytes";
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
}

TEST_F(ClipboardMedia, ReadingFromDataObjects)
{
    // ANSI URL text ends with its null byte, so the byte-for-byte comparisons include the
    // terminator.
    const Block text{'h', 't', 't', 'p', ':', '/', '/', 'x', 0};
    // Three full transfer blocks plus a 17-byte tail, so the stream read loop runs past block
    // boundaries and ends on a partial read. The i * 7 filler gives bytes that vary with position.
    Block big(3 * kStreamTransferBlock + 17);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        const char* name;
        Block bytes;
        DWORD tymed;
        // This is the size the test stream reports for itself. A claim of 4 gives only the first 4
        // bytes, and 1000 still gives the 9 bytes held. 1ull << 40 = 1,099,511,627,776 bytes is
        // refused outright, with no bytes read.
        ULONGLONG claimed;
        std::optional<Block> expected;
    } cases[] = {
        {"global memory", text, TYMED_HGLOBAL, 0, text},
        {"stream", text, TYMED_ISTREAM, 0, text},
        {"stream of several transfer blocks", big, TYMED_ISTREAM, 0, big},
        {"empty block: read, no bytes", {}, TYMED_HGLOBAL, 0, Block{}},
        {"stream claiming less than it holds", text, TYMED_ISTREAM, 4, Block(text.begin(), text.begin() + 4)},
        {"stream claiming more than it holds", text, TYMED_ISTREAM, 1000, text},
        {"stream claiming a terabyte", text, TYMED_ISTREAM, 1ull << 40, std::nullopt},
        {"medium kind the format does not travel in", text, TYMED_FILE, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestDataObject data;
        data.Add(ClipboardFormatId(K::AnsiURL), c.bytes, c.tymed);
        // The claim is set after Add, on the entry Add created for this format.
        data.At(ClipboardFormatId(K::AnsiURL)).claimedStreamSize = c.claimed;
        EXPECT_EQ(ReadFormat(&data, K::AnsiURL), c.expected);
        // Only AnsiURL was added, so asking for AnsiText finds nothing offered.
        EXPECT_FALSE(ReadFormat(&data, K::AnsiText)) << "not offered";
    }
}

// A stream that announces 60 MB and gives one byte per read, for as long as it is asked.
class TrickleStream : public testing::LyingStream {
public:
    // The base reports 60u << 20 = 62,914,560 bytes over an empty stream. A reader that trusted
    // the size and took one byte per call would make that many reads.
    TrickleStream() : LyingStream(EmptyStream(), 60u << 20) {}
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* got) override
    {
        // The count lets the test bound how many calls the reader made.
        ++reads;
        if (size)
            static_cast<uint8_t*>(buffer)[0] = 'x';
        // got may be null under the IStream contract; a zero-size request reports zero bytes.
        if (got)
            *got = size ? 1 : 0;
        // S_OK on every short read means no error ever stops the reader; only its own limit on
        // little reads can.
        return S_OK;
    }
    long long reads = 0;

private:
    static IStream* EmptyStream()
    {
        IStream* stream = nullptr;
        // A null handle makes the stream allocate its own memory, and TRUE frees it when the
        // stream is released.
        CreateStreamOnHGlobal(nullptr, TRUE, &stream);
        return stream;
    }
};

TEST_F(ClipboardMedia, AStreamThatGivesLittlePerReadIsGivenUp)
{
    auto* stream = new TrickleStream;
    stream->AddRef();  // to read the count after the medium is released
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    EXPECT_FALSE(ReadMedium(medium));
    // 10,000 is far below the 62,914,560 reads that trusting the announced size would take.
    EXPECT_LE(stream->reads, 10000) << "the reads are bounded, not only the size";
    // Each read of a trickle may be as slow as the source likes: only a handful are made.
    EXPECT_LE(stream->reads, kMaxLittleReads + 1);
    // This gives back the extra reference taken above.
    stream->Release();
}

TEST_F(ClipboardMedia, AnOddSuccessIsRefusedButItsMediumReleased)
{
    const Block text{'h', 't', 't', 'p', ':', '/', '/', 'x', 0};
    testing::TestDataObject data;
    data.Add(ClipboardFormatId(K::AnsiURL), text);
    // DATA_S_SAMEFORMATETC is a success code other than S_OK; ReadFormat must refuse it yet still
    // release the medium GetData filled.
    data.getDataAnswer = DATA_S_SAMEFORMATETC;
    EXPECT_FALSE(ReadFormat(&data, K::AnsiURL));
    ASSERT_TRUE(data.lastBlock);
    // GlobalSize answers 0 for a freed handle, so this shows that the block was released.
    EXPECT_EQ(GlobalSize(data.lastBlock), 0u) << "the medium handed over is ours to release";
}

}  // namespace
}  // namespace nesk
