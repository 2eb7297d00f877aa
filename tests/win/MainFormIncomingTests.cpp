// TMainForm taking what is no path: links only Linux browsers or wide text carry, text,
// pictures and attachments, dropped on the list or the rest of the window, and their removal.
#include <gtest/gtest.h>

#include "exchange/win32/IncomingWriters.h"
#include "ole/ClipboardBytes.h"
#include "ole/FormatRegistry.h"
#include "ole/win32/ClipboardMedia.h"
#include "support/FormatRegistrations.h"
#include "win/MainFormTestSupport.h"
#include "win/TestDataObject.h"

namespace nesk::testing {
namespace {

using K = TClipboardFormatKind;
using Bytes = std::vector<uint8_t>;

// A stream that hands out its bytes and then fails, as a source that breaks off does.
class FailingStream : public LyingStream {
public:
    // left_ counts the bytes still to hand out. Each Read is capped at left_ and reduced by what
    // the inner stream returned, and once it reaches 0 every Read fails: with 1500000 over 3000000
    // bytes, reading stops halfway.
    FailingStream(IStream* inner, ULONG failAfter) : LyingStream(inner, 0), left_(failAfter) {}
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* got) override
    {
        if (left_ == 0)
            return E_FAIL;
        ULONG ask = std::min(size, left_);
        HRESULT hr = LyingStream::Read(buffer, ask, got);
        left_ -= *got;
        return hr;
    }

private:
    ULONG left_;
};

// A drag of attachments: a descriptor, and contents asked for item by item.
class AttachmentData : public TestDataObject {
public:
    struct Content {
        Bytes bytes;
        DWORD tymed = TYMED_HGLOBAL;
        ULONG failAfter = 0;  // a stream that breaks off after this many bytes, when not 0
    };
    // Keyed by lindex, the item's index in the descriptor; an item without an entry has no
    // contents, and asking for it gives DV_E_LINDEX.
    std::map<LONG, Content> contents;

    AttachmentData(const std::vector<FileDescriptorItem>& items)
    {
        Add(ClipboardFormatId(K::UnicodeFileGroupDescriptor), FileDescriptorItemsBytes(items, true));
        // FileContents is announced with a placeholder byte and both media. The real bytes come
        // from GetData, item by item.
        Add(ClipboardFormatId(K::FileContents), {0}, TYMED_HGLOBAL | TYMED_ISTREAM);
    }
    STDMETHODIMP QueryGetData(FORMATETC* request) override
    {
        if (request->cfFormat == ClipboardFormatId(K::FileContents))
            return contents.count(request->lindex) ? S_OK : DV_E_LINDEX;
        return TestDataObject::QueryGetData(request);
    }
    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override
    {
        if (request->cfFormat != ClipboardFormatId(K::FileContents))
            return TestDataObject::GetData(request, medium);
        *medium = STGMEDIUM{};
        auto found = contents.find(request->lindex);
        if (found == contents.end())
            return DV_E_LINDEX;
        const Content& content = found->second;
        // The block is 16 bytes larger than the content, so a reader that took the block's size
        // would write slack bytes; the note check expects exactly five.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, content.bytes.size() + 16);  // larger than asked, as blocks are
        std::memcpy(GlobalLock(block), content.bytes.data(), content.bytes.size());
        GlobalUnlock(block);
        if (content.tymed == TYMED_HGLOBAL) {
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            return S_OK;
        }
        IStream* stream = nullptr;
        // With TRUE the stream frees the block on its final release. SetSize trims the stream to
        // the content, so reads end where the real bytes end.
        CreateStreamOnHGlobal(block, TRUE, &stream);
        ULARGE_INTEGER size{};
        size.QuadPart = content.bytes.size();
        stream->SetSize(size);
        medium->tymed = TYMED_ISTREAM;
        medium->pstm = content.failAfter ? new FailingStream(stream, content.failAfter) : stream;
        return S_OK;
    }
};

Bytes Utf16(const std::wstring& text)
{
    Bytes bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

class IncomingOnMainForm : public MainFormTest {
protected:
    void SetUp() override
    {
        // Formats are registered before the form starts, so ClipboardFormatId gives the ids that
        // the form's targets look for. The default list starts as x, y, z.
        testing::RegisterFormatsAsAtStartUp();
        MainFormTest::SetUp();
        WriteBytes(DefaultList(), Utf16Lines({L"x", L"y", L"z"}));
        StartWithoutArgument();
        // Our own window in front: the drag's own title names a link, as under Wine.
        SetForegroundWindow(form->Handle());
    }

    POINTL RowPoint(int row)
    {
        RECT rect;
        SendMessageW(form->ListBox(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        POINT point{rect.left + 20, (rect.top + rect.bottom) / 2};
        ClientToScreen(form->ListBox(), &point);
        return {point.x, point.y};
    }

    void DropOn(TDropURLTarget& target, IDataObject* data, POINTL at)
    {
        // Offers copy or link. DragEnter must accept one of them, and the effect is reset before
        // Drop because DragEnter overwrites it.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        ASSERT_EQ(target.DragEnter(data, 0, at, &effect), S_OK);
        EXPECT_NE(effect & (DROPEFFECT_COPY | DROPEFFECT_LINK), 0u);
        effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        ASSERT_EQ(target.Drop(data, 0, at, &effect), S_OK);
        // The dropped data is turned into files through the window's queue (see
        // DropOnTheListReturnsBeforeTheWindowAnswers), so messages are pumped before the checks.
        PumpMessages();
    }
    void Drop(IDataObject* data, POINTL at) { DropOn(*form->DropURLTarget, data, at); }

    // The default items with path inserted at row: With(1, p) gives x, p, y, z.
    std::vector<std::wstring> With(int row, const std::wstring& path)
    {
        std::vector<std::wstring> items{L"x", L"y", L"z"};
        items.insert(items.begin() + row, path);
        return items;
    }
};

TEST_F(IncomingOnMainForm, LinksFromLinuxBrowsersAndWideTextLandAtTheRow)
{
    struct Case {
        const char* what;
        K format;
        std::wstring text;
        std::wstring file;
        std::wstring address;
    } cases[] = {
        {"moz-url", K::MozURL, L"https://example.com/a\nExample Domain", L"Example Domain.url",
         L"https://example.com/a"},
        {"moz-url with Firefox's title", K::MozURL, L"https://m.example/\nPage \u2014 Mozilla Firefox", L"Page.url",
         L"https://m.example/"},
        {"wide text address, named after its host", K::UnicodeText, L"https://Host.example:8080/p\r\n",
         L"Host.example.url", L"https://Host.example:8080/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->SetItems({L"x", L"y", L"z"});
        TestDataObject data;
        data.Add(ClipboardFormatId(c.format), Utf16(c.text));
        Drop(&data, RowPoint(1));
        std::wstring shortcut = DataFolder() + c.file;
        EXPECT_EQ(form->Items(), With(1, shortcut));
        EXPECT_EQ(ReadBytes(shortcut), Utf16Lines({L"[InternetShortcut]", L"URL=" + c.address}));
        // Back to one reference: the form has released every reference it took on the data object.
        EXPECT_EQ(data.refs, 1) << "let go of";
    }
}

TEST_F(IncomingOnMainForm, TextBecomesAClippingAtTheRow)
{
    TestDataObject data;
    data.Add(ClipboardFormatId(K::UnicodeText), Utf16(L"  Shopping: list\r\n\u725B\u4E73\r\n"));
    Drop(&data, RowPoint(2));
    // The name comes from the first line, trimmed and with the colon turned into an underscore.
    // The file keeps the whole text, leading spaces and CR LF included, as UTF-8 after a BOM.
    std::wstring clipping = DataFolder() + L"Clippings\\Shopping_ list.txt";
    EXPECT_EQ(form->Items(), With(2, clipping));
    Bytes expected{0xEF, 0xBB, 0xBF};
    for (char c : std::string("  Shopping: list\r\n\xE7\x89\x9B\xE4\xB9\xB3\r\n"))
        expected.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(ReadBytes(clipping), expected);

    // The same text again never overwrites the first one's file.
    Drop(&data, RowPoint(0));
    // Dropped a second time, the text gets " (2)" in its name, and the first file stays unchanged.
    EXPECT_EQ(form->Items().front(), DataFolder() + L"Clippings\\Shopping_ list (2).txt");
    EXPECT_EQ(ReadBytes(clipping), expected);
}

TEST_F(IncomingOnMainForm, AttachmentsBecomeFilesWithTheirTimesAndFolders)
{
    const uint64_t written = 0x01D5000000000000ull;  // a time in 2019
    std::vector<FileDescriptorItem> items{
        {kFdWritesTime | kFdFileSize, 0, 0, written, 5, L"note.txt"},
        {kFdAttributes, FILE_ATTRIBUTE_DIRECTORY, 0, 0, 0, L"Docs"},
        {kFdFileSize, 0, 0, 0, 3, L"Docs\\a.bin"},
        {0, 0, 0, 0, 0, L"broken.bin"},
    };
    AttachmentData data(items);
    // Item 0 comes in a memory block, item 2 in a stream, and item 3 in a stream that fails after
    // 1500000 of its 3000000 bytes. The folder item 1 needs no contents.
    data.contents[0] = {{'h', 'e', 'l', 'l', 'o'}, TYMED_HGLOBAL};
    data.contents[2] = {{1, 2, 3}, TYMED_ISTREAM};
    Bytes big(3000000, 7);
    data.contents[3] = {big, TYMED_ISTREAM, 1500000};  // breaks off half-way
    CreateDirectoryW((DataFolder() + L"Files").c_str(), nullptr);
    // An existing note.txt forces the new one to be named "note (2).txt".
    WriteBytes(DataFolder() + L"Files\\note.txt", {'o', 'l', 'd'});

    Drop(&data, RowPoint(1));
    std::wstring note = DataFolder() + L"Files\\note (2).txt";
    std::wstring docs = DataFolder() + L"Files\\Docs";
    // Only the top-level items go into the list at row 1: the file inside Docs does not, and
    // neither does the broken one.
    EXPECT_EQ(form->Items(), (std::vector<std::wstring>{L"x", note, docs, L"y", L"z"}));
    EXPECT_EQ(ReadBytes(note), (Bytes{'h', 'e', 'l', 'l', 'o'})) << "the block's slack is not written";
    EXPECT_EQ(ReadBytes(DataFolder() + L"Files\\note.txt"), (Bytes{'o', 'l', 'd'})) << "never overwritten";
    EXPECT_EQ(ReadBytes(docs + L"\\a.bin"), (Bytes{1, 2, 3}));
    EXPECT_EQ(GetFileAttributesW((DataFolder() + L"Files\\broken.bin").c_str()), INVALID_FILE_ATTRIBUTES)
        << "no partial file";
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    ASSERT_TRUE(GetFileAttributesExW(note.c_str(), GetFileExInfoStandard, &attributes));
    // Joins the FILETIME halves into one 64-bit value to compare with the descriptor's write time.
    EXPECT_EQ((uint64_t{attributes.ftLastWriteTime.dwHighDateTime} << 32) | attributes.ftLastWriteTime.dwLowDateTime,
              written);
    EXPECT_EQ(data.refs, 1) << "let go of once the files are written";
}

TEST_F(IncomingOnMainForm, PicturesBecomePngFiles)
{
    static const Bytes kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
    {
        TestDataObject data;
        data.Add(ClipboardFormatId(K::Png), kPng);
        Drop(&data, RowPoint(0));
        ASSERT_EQ(form->Items().size(), 4u);
        std::wstring path = form->Items().front();
        EXPECT_EQ(path.rfind(DataFolder() + L"Clippings\\Picture ", 0), 0u) << path.c_str();
        EXPECT_EQ(ReadBytes(path), kPng) << "taken as it came";
    }
    {
        // A 2x1 bitmap, bottom-up, 24 bits: blue then red.
        BITMAPINFOHEADER header{sizeof header, 2, 1, 1, 24, BI_RGB};
        Bytes dib(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + sizeof header);
        // Each row is padded to 4 bytes, so two 3-byte pixels take 6 + 2 = 8 bytes. The bytes are
        // in blue, green, red order, so 255, 0, 0 is blue and 0, 0, 255 is red.
        dib.insert(dib.end(), {255, 0, 0, 0, 0, 255, 0, 0});
        TestDataObject data;
        data.Add(ClipboardFormatId(K::Dib), dib);
        form->SetItems({L"x"});
        Drop(&data, RowPoint(0));
        ASSERT_EQ(form->Items().size(), 2u);
        Bytes png = ReadBytes(form->Items().front());
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), Bytes(kPng.begin(), kPng.begin() + 8));
        // After the 8-byte signature and the 4-byte chunk length, bytes 12 to 23 are the IHDR type
        // and the big-endian width 2 and height 1.
        EXPECT_EQ(Bytes(png.begin() + 12, png.begin() + 24), (Bytes{'I', 'H', 'D', 'R', 0, 0, 0, 2, 0, 0, 0, 1}));
    }
}

TEST_F(IncomingOnMainForm, DropsOutsideTheListAreAppended)
{
    ASSERT_TRUE(form->WindowDropTarget && form->WindowDropTarget->Registered());
    RECT window;
    GetWindowRect(form->Handle(), &window);
    RECT list;
    GetWindowRect(form->ListBox(), &list);
    // 5 pixels above the list is over the toolbar but still inside the window, so the window-wide
    // target handles the drop.
    POINTL above{(list.left + list.right) / 2, list.top - 5};  // the toolbar
    ASSERT_GT(above.y, window.top);
    TestDataObject text;
    text.Add(ClipboardFormatId(K::UnicodeText), Utf16(L"memo"));
    DropOn(*form->WindowDropTarget, &text, above);
    EXPECT_EQ(form->Items(), (std::vector<std::wstring>{L"x", L"y", L"z", DataFolder() + L"Clippings\\memo.txt"}));
}

TEST_F(IncomingOnMainForm, RemovingASavedFileMovesItToTheRecycleBin)
{
    TestDataObject data;
    data.Add(ClipboardFormatId(K::UnicodeText), Utf16(L"gone soon"));
    Drop(&data, RowPoint(0));
    std::wstring clipping = DataFolder() + L"Clippings\\gone soon.txt";
    ASSERT_EQ(form->Items().front(), clipping);
    std::wstring elsewhere = TempFolder() + L"keep.txt";
    WriteBytes(elsewhere, {'k'});
    form->SetItems({clipping, elsewhere});
    SendMessageW(form->ListBox(), LB_SETSEL, TRUE, 0);
    SendMessageW(form->ListBox(), LB_SETSEL, TRUE, 1);
    // Both items are selected and cleared. Only the clipping the form made is removed from disk;
    // the file from elsewhere stays.
    form->TBClearClick();
    EXPECT_TRUE(form->Items().empty());
    EXPECT_EQ(GetFileAttributesW(clipping.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadBytes(elsewhere), (Bytes{'k'})) << "nothing else is ever removed";
}

}  // namespace
}  // namespace nesk::testing
