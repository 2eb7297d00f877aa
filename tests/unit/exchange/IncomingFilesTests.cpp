// Names and places of the files made for dropped links, text, pictures and attachments, and
// the copying of their content.
#include <gtest/gtest.h>

#include <set>

#include "exchange/IncomingFiles.h"

namespace nesk {
namespace {

// The expected title is the whole foreground title when it is non-empty and belongs to another
// program. Failing that it is the text carried by the drag. Failing both it is the address's host,
// with user info, port, path, query and fragment removed, brackets of an IPv6 host kept and letter
// case kept. An address without a "//" host gives an empty title.
TEST(IncomingFiles, LinkTitleComesFromTheBrowserThenTheDragThenTheHost)
{
    struct Case {
        std::wstring foreground;
        bool otherProgram;
        std::wstring carried;
        std::wstring address;
        std::wstring title;
    } cases[] = {
        {L"Page - Browser", true, L"Link text", L"http://example.com/", L"Page - Browser"},
        // Under Wine the desktop is in front at a drop from a Linux browser.
        {L"", true, L"Example Domain", L"http://example.com/", L"Example Domain"},
        // Our own window (the clipboard button, a drop after clicking Nesk) names nothing.
        {L"Nesk", false, L"Example Domain", L"http://example.com/", L"Example Domain"},
        {L"", false, L"", L"https://user:pw@Example.COM:8080/a?b#c", L"Example.COM"},
        {L"", true, L"", L"http://[::1]:80/x", L"[::1]"},
        {L"", true, L"", L"ftp://host", L"host"},
        {L"", true, L"", L"mailto:a@b", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLinkTitle(c.foreground, c.otherProgram, c.carried, c.address), c.title) << c.address;
}

// The expected name is the first line holding more than blanks, trimmed and cut to 40 units.
// Reserved characters become "_", a device name gets a leading "_" and trailing dots are dropped.
// When nothing is left the name is "Clipping", as for "..." or an empty text.
TEST(IncomingFiles, ClippingIsNamedAfterItsFirstLine)
{
    struct Case {
        std::wstring text;
        std::wstring name;
    } cases[] = {
        {L"Hello world\r\nsecond line", L"Hello world"},
        {L"\r\n  \n\t  first real line  \nx", L"first real line"},
        {std::wstring(60, L'a'), std::wstring(40, L'a')},
        {L"a:b/c?d", L"a_b_c_d"},
        {L"CON", L"_CON"},
        {L"ends in dots...", L"ends in dots"},
        {L"...", L"Clipping"},
        {L"   \r\n\t", L"Clipping"},
        {L"", L"Clipping"},
        {L"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2", L"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClippingName(c.text), c.name) << c.text.size();
}

TEST(IncomingFiles, ClippingFileIsUtf8WithAByteOrderMark)
{
    // The bytes are the UTF-8 byte order mark followed by the text in UTF-8. Line breaks stay as
    // given, and "é" becomes two bytes.
    EXPECT_EQ(ClippingFileBytes(L"a\r\n\u00E9"), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 0xC3, 0xA9}));
}

TEST(IncomingFiles, PictureIsNamedAfterTheWindowAndTheTime)
{
    // The fields are written as a date and a six-digit clock time after the title, zero-padded.
    LocalTime time{2024, 5, 7, 9, 3, 1};
    // The window title is cut before " - ", an empty title becomes "Picture", and "|" becomes "_".
    EXPECT_EQ(PictureName(L"Photo - Viewer", time), L"Photo 2024-05-07 090301");
    EXPECT_EQ(PictureName(L"", time), L"Picture 2024-05-07 090301");
    EXPECT_EQ(PictureName(L"a|b", time), L"a_b 2024-05-07 090301");
}

// A free name is returned unchanged. A taken one gets " (n)" before its last dot, with n counting
// from 2 to the first free path: "a.txt" and "a (2).txt" are taken, so the result is "a (3).txt".
// A leading dot, as in ".profile", is no extension, so the number goes at the end.
TEST(IncomingFiles, TakenNamesGetTheNextNumberBeforeTheExtension)
{
    std::set<std::wstring> existing{L"D:\\F\\a.txt", L"D:\\F\\a (2).txt", L"D:\\F\\b", L"D:\\F\\.profile"};
    auto taken = [&](const std::wstring& path) { return existing.count(path) != 0; };
    EXPECT_EQ(FreePath(L"D:\\F\\", L"a.txt", taken), L"D:\\F\\a (3).txt");
    EXPECT_EQ(FreePath(L"D:\\F\\", L"b", taken), L"D:\\F\\b (2)");
    EXPECT_EQ(FreePath(L"D:\\F\\", L"c.tar.gz", taken), L"D:\\F\\c.tar.gz");
    EXPECT_EQ(FreePath(L"D:\\F\\", L".profile", taken), L"D:\\F\\.profile (2)");
}

TEST(IncomingFiles, AttachmentsKeepTheirFoldersAndNeverOverwrite)
{
    std::set<std::wstring> existing{L"D:\\F\\mail.txt", L"D:\\F\\Docs"};
    auto taken = [&](const std::wstring& path) { return existing.count(path) != 0; };
    std::vector<IncomingName> items{
        {L"mail.txt", false},       {L"Docs", true},         {L"Docs\\a.txt", false}, {L"Docs\\Sub\\b.txt", false},
        {L"mail.txt", false},       {L"..\\x.txt", false},   {L"new\\c.txt", false},  {L"", false},
        {L"a:b.txt", false},
    };
    // The plan has one step per item with a usable name, plus folder steps with source none for
    // folders a path needs that no item made. A renamed top-level folder renames everything under
    // it. Names the plan has already given count as taken, so the second "mail.txt" becomes "mail
    // (3).txt". The empty name at index 7 gets no step.
    std::vector<AttachmentStep> steps = PlanAttachments(L"D:\\F\\", items, taken);
    struct Expected {
        std::wstring path;
        bool folder, top;
        size_t source;
    };
    // The source of a folder step that no item asked for.
    const size_t none = static_cast<size_t>(-1);
    std::vector<Expected> expected{
        {L"D:\\F\\mail (2).txt", false, true, 0},
        {L"D:\\F\\Docs (2)", true, true, 1},
        {L"D:\\F\\Docs (2)\\a.txt", false, false, 2},
        {L"D:\\F\\Docs (2)\\Sub", true, false, none},
        {L"D:\\F\\Docs (2)\\Sub\\b.txt", false, false, 3},
        {L"D:\\F\\mail (3).txt", false, true, 4},
        // ".." is no way out of the folder: a name of dots becomes underscores.
        {L"D:\\F\\__", true, true, none},
        {L"D:\\F\\__\\x.txt", false, false, 5},
        {L"D:\\F\\new", true, true, none},
        {L"D:\\F\\new\\c.txt", false, false, 6},
        {L"D:\\F\\a_b.txt", false, true, 8},
    };
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].path, expected[i].path) << i;
        EXPECT_EQ(steps[i].folder, expected[i].folder) << i;
        EXPECT_EQ(steps[i].topLevel, expected[i].top) << i;
        EXPECT_EQ(steps[i].source, expected[i].source) << i;
    }
}

// A source that hands out at most perRead bytes per read and fails on the read whose zero-based
// count equals failAt. The default failAt is never reached by a real count.
struct ScriptedSource : IBlockSource {
    std::vector<uint8_t> bytes;
    size_t failAt = static_cast<size_t>(-1);  // the read that fails
    size_t perRead = 3;
    size_t at = 0, reads = 0;
    bool Read(uint8_t* buffer, size_t capacity, size_t& got) override
    {
        if (reads++ == failAt)
            return false;
        // Once every byte is out, got is 0, which ends the copy.
        got = std::min({capacity, perRead, bytes.size() - at});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), got, buffer);
        at += got;
        return true;
    }
};

// A sink recording the bytes written and whether the copy finished it or abandoned it.
struct RecordingSink : IBlockSink {
    std::vector<uint8_t> written;
    bool failWrite = false, finished = false, abandoned = false;
    bool Write(const uint8_t* data, size_t size) override
    {
        if (failWrite)
            return false;
        written.insert(written.end(), data, data + size);
        return true;
    }
    bool Finish() override { return finished = true; }
    void Abandon() override { abandoned = true; }
};

// The buffer holds 4 bytes but the source gives 3 at a time, so on success the progress after each
// read is the running total 3, 6, 9, 10. A false return from the progress callback cancels.
// Exactly one of Finish or Abandon is called: Finish only on success, Abandon on a source or sink
// failure or a cancel, so a failure leaves nothing behind.
TEST(IncomingFiles, ContentIsCopiedInBlocksAndAFailureLeavesNothing)
{
    struct Case {
        const char* what;
        size_t failAt;
        bool failWrite;
        bool cancel;
        CopyResult result;
    } cases[] = {
        {"whole", static_cast<size_t>(-1), false, false, CopyResult::Done},
        {"source fails at once", 0, false, false, CopyResult::SourceFailed},
        {"source fails part-way", 2, false, false, CopyResult::SourceFailed},
        {"disk full", static_cast<size_t>(-1), true, false, CopyResult::SinkFailed},
        {"cancelled", static_cast<size_t>(-1), false, true, CopyResult::Cancelled},
    };
    for (const auto& c : cases) {
        ScriptedSource source;
        source.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // A failAt of 2 fails the third read, after 6 bytes have been copied.
        source.failAt = c.failAt;
        RecordingSink sink;
        sink.failWrite = c.failWrite;
        std::vector<uint64_t> progress;
        CopyResult result = CopyInBlocks(source, sink, 4, [&](uint64_t copied) {
            progress.push_back(copied);
            return !c.cancel;
        });
        EXPECT_EQ(result, c.result) << c.what;
        bool done = c.result == CopyResult::Done;
        EXPECT_EQ(sink.finished, done) << c.what;
        EXPECT_EQ(sink.abandoned, !done) << c.what;
        if (done) {
            EXPECT_EQ(sink.written, source.bytes);
            EXPECT_EQ(progress, (std::vector<uint64_t>{3, 6, 9, 10}));
        }
    }
}

}  // namespace
}  // namespace nesk
