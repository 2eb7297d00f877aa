// TDropURLSource read as drop targets read it: every link format's bytes, the formats it
// offers and the one it only pretends to, and its drag offering copy and link.
#include <gtest/gtest.h>

#include <algorithm>

#include "ole/ClipboardBytes.h"
#include "ole/win32/DropURLSource.h"
#include "win/DragSourceTestSupport.h"

namespace nesk {
namespace {

using testing::Block;
using testing::Cf;
using testing::ReadData;

// No terminating zero is added. Callers append '\0' where the format has one.
Block Bytes(const std::string& text) { return Block(text.begin(), text.end()); }

uint32_t U32At(const Block& block, size_t at)
{
    // Little-endian. The top byte is widened before the shift by 24, since a byte of 0x80 or more
    // shifted as an int would not fit. For example, bytes 40 80 00 00 give 0x8040.
    return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<uint32_t>(block[at + 3]) << 24;
}

class DropURLSourceTest : public testing::DragSourceTest {
protected:
    TDropURLSource source;
};

TEST_F(DropURLSourceTest, EveryLinkFormatHoldsTheLink)
{
    const std::string url = "http://example.com/news?id=1";
    source.SetURL(url);
    source.SetTitle(L"\u65E5\u672C: Today / Top");
    IDataObject* data = source.DataObject();

    // CF_HDROP is listed last, although it is never produced (see the end of this test).
    EXPECT_EQ(testing::FormatNames(data),
              (std::vector<std::wstring>{L"InShellDragLoop", L"Preferred DropEffect", L"FileGroupDescriptorW",
                                         L"FileGroupDescriptor", L"FileContents", L"UniformResourceLocator",
                                         L"CF_TEXT", L"CF_HDROP"}));
    for (const FORMATETC& format : testing::EnumerateFormats(data, DATADIR_GET))
        EXPECT_EQ(format.lindex, format.cfFormat == Cf(L"FileContents") ? 0 : -1) << testing::FormatName(format.cfFormat);

    // 4 is DROPEFFECT_LINK.
    EXPECT_EQ(ReadData(data, Cf(L"Preferred DropEffect")).bytes, (Block{4, 0, 0, 0})) << "a link";
    Block contents = Bytes("[InternetShortcut]\r\nURL=" + url + "\r\n");
    // The shortcut file's text is served the same in both media, with no trailing zero.
    EXPECT_EQ(ReadData(data, Cf(L"FileContents"), TYMED_ISTREAM, 0).bytes, contents) << "exact length, no zero";
    EXPECT_EQ(ReadData(data, Cf(L"FileContents"), TYMED_HGLOBAL, 0).bytes, contents);
    // The URL formats carry the address with one terminating zero.
    EXPECT_EQ(ReadData(data, Cf(L"UniformResourceLocator")).bytes, Bytes(url + '\0'));
    EXPECT_EQ(ReadData(data, CF_TEXT).bytes, Bytes(url + '\0'));

    // The title named in the code page: cut before the slash, the colon a space.
    const std::string name = "\x93\xFA\x96\x7B  Today .url";
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "8-bit");
        Block descriptor = ReadData(data, Cf(wide ? L"FileGroupDescriptorW" : L"FileGroupDescriptor")).bytes;
        size_t itemSize = wide ? kWideFileDescriptorSize : kAnsiFileDescriptorSize;
        // A 4-byte item count followed by exactly one descriptor.
        ASSERT_EQ(descriptor.size(), 4 + itemSize);
        EXPECT_EQ(U32At(descriptor, 0), 1u) << "one item";
        EXPECT_EQ(U32At(descriptor, 4), 0x8040u) << "FD_LINKUI | FD_FILESIZE";
        // 68 is the descriptor's low file-size field. The fixed text around the URL is 20 + 4 + 2
        // = 26 bytes, so this 28-character URL gives 54.
        EXPECT_EQ(U32At(descriptor, 4 + 68), url.size() + 26) << "the size of FileContents";
        auto read = ReadFileGroupDescriptor(descriptor.data(), descriptor.size(), wide);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->firstName, L"\u65E5\u672C  Today .url");
        // Every field between the flags and the size is zero.
        EXPECT_TRUE(std::all_of(descriptor.begin() + 8, descriptor.begin() + 4 + 68, [](uint8_t b) { return b == 0; }));
    }
    Block ansiDescriptor = ReadData(data, Cf(L"FileGroupDescriptor")).bytes;
    // The 8-bit descriptor's name starts at 4 + 72, right after the size fields.
    EXPECT_EQ(Block(ansiDescriptor.begin() + 4 + 72, ansiDescriptor.begin() + 4 + 72 + name.size() + 1), Bytes(name + '\0'));

    // Offered by the registry, never produced: a link is no file.
    FORMATETC hdrop{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // QueryGetData says yes to CF_HDROP, but GetData refuses it.
    EXPECT_EQ(data->QueryGetData(&hdrop), S_OK);
    EXPECT_EQ(ReadData(data, CF_HDROP).result, DV_E_FORMATETC);
}

TEST_F(DropURLSourceTest, WithoutATitleTheLinkIsNamedAfterItsHost)
{
    source.SetURL("http://www.example.org/a/b.html");
    auto read = [&] {
        Block descriptor = ReadData(source.DataObject(), Cf(L"FileGroupDescriptorW")).bytes;
        return ReadFileGroupDescriptor(descriptor.data(), descriptor.size(), true);
    }();
    ASSERT_TRUE(read);
    // Without a title, the host name plus ".url" becomes the shortcut's name.
    EXPECT_EQ(read->firstName, L"www.example.org.url");
}

TEST_F(DropURLSourceTest, TheLinkDragOffersCopyAndLink)
{
    source.SetURL("http://example.com/");
    source.SetTitle(L"Example");
    struct Case {
        const char* name;
        DWORD shown;
        TDragResult result;
    } cases[] = {
        {"linked", DROPEFFECT_LINK, drDropLink},
        {"copied", DROPEFFECT_COPY, drDropCopy},
        {"a move is not offered", DROPEFFECT_MOVE, drCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DragTargetWindow target;
        ASSERT_TRUE(target.Ready());
        target.showEffect = c.shown;
        testing::DataRead inLoop, preferred, url;
        // Read in every case while the drag runs, so each end of the drag saw the same drag-time
        // values.
        target.duringDrag = [&](IDataObject* data) {
            inLoop = ReadData(data, Cf(L"InShellDragLoop"));
            preferred = ReadData(data, Cf(L"Preferred DropEffect"));
            url = ReadData(data, Cf(L"UniformResourceLocator"));
        };
        EXPECT_EQ(target.Drag([&] { return source.Execute(); }), c.result);
        EXPECT_EQ(target.offeredEffects, static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_LINK));
        EXPECT_EQ(inLoop.bytes, (Block{1, 0, 0, 0}));
        EXPECT_EQ(preferred.bytes, (Block{4, 0, 0, 0}));
        EXPECT_EQ(url.bytes, Bytes(std::string("http://example.com/") + '\0'));
    }
    EXPECT_EQ(source.URL(), "http://example.com/") << "kept for the own-drag test";
    EXPECT_EQ(source.Title(), L"Example");
}

}  // namespace
}  // namespace nesk
