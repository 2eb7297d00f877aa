// A link read from what browsers and the file manager drag, and the link formats a drag
// source offers.
#include <gtest/gtest.h>

#include <map>

#include "platform/DropFilesBlock.h"
#include "support/FormatRegistrations.h"
#include "fakes/FakePlatform.h"
#include "ole/URLDataFormat.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;
using Block = std::vector<uint8_t>;

// Copies the characters as bytes without adding a terminating zero. Cases that need one put it in
// the string and give an explicit length.
Block Ascii(const std::string& text) { return Block(text.begin(), text.end()); }

// Builds text the way a file would hold it: the two mark bytes first, then each character low byte
// first, with no terminator.
Block Utf16WithMark(const std::wstring& text)
{
    Block bytes{0xFF, 0xFE};
    for (wchar_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// Serves only the formats placed in formats. It records every format asked for, in order, so a
// test can check the order of requests as well as the result.
struct FakeReader : IFormatReader {
    std::map<K, Block> formats;
    std::vector<K> asked;
    // A format that is missing is still recorded in asked before nullopt is returned.
    std::optional<FormatBytes> Read(K format) override
    {
        asked.push_back(format);
        auto found = formats.find(format);
        if (found == formats.end())
            return std::nullopt;
        return found->second;
    }
};

// Each test runs against a freshly registered format table.
class URLDataFormatTest : public fakes::FakePlatformTest {
protected:
    void SetUp() override
    {
        // In start-up order: which entry is the registry's first changes the link formats' order.
        testing::RegisterFormatsAsAtStartUp();
    }
    // Resets the registry so that one test's start-up registration does not carry into the next.
    void TearDown() override { ResetFormatRegistry(); }

    // Reads with the formats compatible with a URL target, in registry order. Shortcut files are
    // read from the fake file system, and a path it lacks gives nothing.
    URLReadResult Read(FakeReader& reader, TURLDataFormat& link)
    {
        ShortcutFileReader readFile = [this](const std::wstring& path) -> std::optional<FormatBytes> {
            if (!fake.fs.Exists(path))
                return std::nullopt;
            return fake.fs.Content(path);
        };
        return ReadURLData(reader, CompatibleFormats(TDataFormatKind::URL, TDragDropTier::ddtTarget), readFile, link);
    }
};

TEST_F(URLDataFormatTest, LinkFromEachKindOfSource)
{
    // The extension is upper case. The file-manager case expects this file to be read as a
    // shortcut, titled with its name minus the extension.
    fake.fs.AddFile(L"C:\\Links\\Site.URL", "[InternetShortcut]\r\nURL=http://site.example/\r\n");
    // A .url file whose text has no shortcut section. It gives Nothing rather than FileUnreadable;
    // only a missing file is unreadable.
    fake.fs.AddFile(L"C:\\Links\\Empty.url", "no shortcut here");
    const std::string shortcut = "[InternetShortcut]\r\nURL=http://example.com/page\r\n";
    struct Case {
        const char* name;
        std::map<K, Block> formats;
        URLReadResult result;
        std::string url;
        std::wstring title;
    } cases[] = {
        {"browser: descriptor and contents",
         {{K::UnicodeFileGroupDescriptor, FileGroupDescriptorBytes("Example Page.url", 0, true)},
          {K::FileContents, Ascii(shortcut)},
          {K::AnsiURL, Ascii(std::string("http://other/\0", 14))}},
         URLReadResult::Read, "http://example.com/page", L"Example Page"},
        {"8-bit descriptor", {{K::AnsiFileGroupDescriptor, FileGroupDescriptorBytes("A.url", 0, false)}, {K::FileContents, Ascii(shortcut)}},
         URLReadResult::Read, "http://example.com/page", L"A"},
        {"descriptor of no link: its contents are not a link either",
         {{K::UnicodeFileGroupDescriptor, FileGroupDescriptorBytes("report.pdf", 0, true)},
          {K::FileContents, Ascii(shortcut)}},
         URLReadResult::Nothing, "", L""},
        {"address without terminator", {{K::AnsiURL, Ascii("http://a/")}}, URLReadResult::Read, "http://a/", L""},
        {"text without a scheme", {{K::AnsiText, Ascii(std::string("abc\0", 4))}}, URLReadResult::Nothing, "", L""},
        {"text with a scheme", {{K::AnsiText, Ascii(std::string("x://y\0", 6))}}, URLReadResult::Read, "x://y", L""},
        {"text starting with the separator", {{K::AnsiText, Ascii("://y")}}, URLReadResult::Nothing, "", L""},
        {"shortcut file from the file manager", {{K::File, BuildDropFiles({L"C:\\Links\\Site.URL"})}},
         URLReadResult::Read, "http://site.example/", L"Site"},
        {"ordinary files", {{K::File, BuildDropFiles({L"C:\\a.txt", L"C:\\b.url"})}}, URLReadResult::Nothing, "", L""},
        {"shortcut file without an address", {{K::File, BuildDropFiles({L"C:\\Links\\Empty.url"})}},
         URLReadResult::Nothing, "", L""},
        {"shortcut file that cannot be opened", {{K::File, BuildDropFiles({L"C:\\gone.url"})}},
         URLReadResult::FileUnreadable, "", L""},
        {"malformed drop block", {{K::File, Block{20, 0, 0}}}, URLReadResult::Nothing, "", L""},
        {"nothing usable", {}, URLReadResult::Nothing, "", L""},
        // An address ends at its first control character: nothing after a line break may
        // become a line of the shortcut file.
        {"8-bit address with a line break", {{K::AnsiURL, Ascii("http://x/\r\nIconFile=\\\\host\\share\\i.ico")}},
         URLReadResult::Read, "http://x/", L""},
        {"wide address with a line break", {{K::UnicodeURL, UnicodeTextBytes(L"http://x/\nIconFile=i.ico")}},
         URLReadResult::Read, "http://x/", L""},
        {"text with a scheme and a second section",
         {{K::AnsiText, Ascii("http://x/\r\n[InternetShortcut]\r\nURL=http://y/")}}, URLReadResult::Read, "http://x/", L""},
        {"tab and DEL", {{K::AnsiURL, Ascii("http://x/\ty")}, {K::AnsiText, Ascii("http://z/\x7F")}},
         URLReadResult::Read, "http://x/", L""},
        {"address that starts with a line break", {{K::AnsiURL, Ascii("\r\nURL=http://x/")}}, URLReadResult::Nothing, "", L""},
    };
    // Each case starts from an empty link, so after Nothing or FileUnreadable both the address and
    // the title must still be empty. When a descriptor and its contents are present, they win over
    // an 8-bit address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReader reader;
        reader.formats = c.formats;
        TURLDataFormat link;
        EXPECT_EQ(Read(reader, link), c.result);
        EXPECT_EQ(link.URL, c.url);
        EXPECT_EQ(link.Title, c.title);
    }
}

// Reading stops once the contents are read. The wide address is asked first and is missing, then
// both descriptors are asked even though the wide one exists, then the contents; no format later
// in the registry is asked.
TEST_F(URLDataFormatTest, FormatsAreTriedInRegistryOrderUntilBothAreKnown)
{
    FakeReader reader;
    reader.formats = {{K::UnicodeFileGroupDescriptor, FileGroupDescriptorBytes("T.url", 0, true)},
                      {K::FileContents, Ascii("[InternetShortcut]\r\nURL=u://1\r\n")}};
    TURLDataFormat link;
    Read(reader, link);
    EXPECT_EQ(reader.asked, (std::vector<K>{K::UnicodeURL, K::UnicodeFileGroupDescriptor, K::AnsiFileGroupDescriptor,
                                            K::FileContents}));
}

// The wide address wins over the 8-bit one. Characters the code page can hold are stored as
// code-page bytes and the rest are percent-encoded, and the two can mix within one address.
TEST_F(URLDataFormatTest, WideAddressKeepsCharactersTheCodePageLacks)
{
    struct Case {
        std::wstring wide;
        std::string stored;
    } cases[] = {
        {L"http://example.com/\uD55C", "http://example.com/%ED%95%9C"},
        {L"http://\u65E5\u672C.example/a b", "http://\x93\xFA\x96\x7B.example/a b"},  // fits: stored as dropped
        {L"http://x/\u00E9\u3042", "http://x/%C3%A9\x82\xA0"},
    };
    for (const auto& c : cases) {
        FakeReader reader;
        FormatBytes wide = UnicodeTextBytes(c.wide);
        // Both addresses are offered; the expected results show that the wide one is used.
        reader.formats = {{K::UnicodeURL, wide}, {K::AnsiURL, Ascii("http://example.com/?")}};
        TURLDataFormat link;
        EXPECT_EQ(Read(reader, link), URLReadResult::Read);
        EXPECT_EQ(link.URL, c.stored);
    }
}

// The result is the URL key of the first [InternetShortcut] section, matched in any letter case.
// It is nullopt when that section ends at the next section, or at the end of the text, before any
// URL key.
TEST_F(URLDataFormatTest, InternetShortcutTextReading)
{
    struct Case {
        const char* name;
        Block text;
        std::optional<std::string> url;
    } cases[] = {
        {"8-bit", Ascii("[InternetShortcut]\r\nURL=http://a/\r\n"), "http://a/"},
        {"any letter case, LF only", Ascii("[internetshortcut]\nurl=http://a/\n"), "http://a/"},
        {"other keys first", Ascii("[InternetShortcut]\r\nIDList=\r\nURL=http://a/"), "http://a/"},
        {"another section first", Ascii("[Other]\r\nURL=x\r\n[InternetShortcut]\r\nURL=y\r\n"), "y"},
        {"next section before the address", Ascii("[InternetShortcut]\r\n[Other]\r\nURL=x\r\n"), std::nullopt},
        {"section on the last line", Ascii("URL=x\r\n[InternetShortcut]\r\n"), std::nullopt},
        {"no section", Ascii("URL=x\r\nURL=y\r\n"), std::nullopt},
        {"empty", Block{}, std::nullopt},
        {"UTF-16 with its mark", Utf16WithMark(L"[InternetShortcut]\r\nURL=http://\u65E5/\r\n"), "http://\x93\xFA/"},
        {"UTF-16 outside the code page", Utf16WithMark(L"[InternetShortcut]\r\nURL=http://x/\uD55C\r\n"),
         "http://x/%ED%95%9C"},
        {"8-bit bytes kept as they are", Ascii("[InternetShortcut]\r\nURL=http://\x82\xA0\xFF/\r\n"), "http://\x82\xA0\xFF/"},
        {"binary zero ends the address", Ascii(std::string("[InternetShortcut]\nURL=ab\0cd\n", 28)), "ab"},
        {"a control ends the address", Ascii("[InternetShortcut]\nURL=ab\x0B" "cd\n"), "ab"},
        {"a lone CR ends the line", Ascii("[InternetShortcut]\nURL=ab\rIconFile=x\n"), "ab"},
        {"UTF-16 control", Utf16WithMark(L"[InternetShortcut]\r\nURL=ab\x1B" L"cd\r\n"), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The address ends at the line end, at a lone CR, at a binary zero or at any other control
        // character. 8-bit bytes are kept unchanged, and UTF-16 text with its mark converts the
        // way a wide address does.
        EXPECT_EQ(ReadInternetShortcutText(c.text.data(), c.text.size()), c.url);
    }
}

// A scheme-led address is named after its host, so the HTTP case gives example.com.url. Characters
// a file name cannot hold are replaced, and a name with nothing usable becomes untitled.url.
TEST_F(URLDataFormatTest, ShortcutFileNamesForDescriptors)
{
    struct Case {
        std::string text;
        std::string name;
    } cases[] = {
        {"News: Today / Top", "News  Today .url"},
        {"a<>b", "a b.url"},
        {"????", "untitled.url"},
        {"mailto:someone", "someone.url"},
        {"HTTP://example.com/path/page", "example.com.url"},
        {"file:C:\\x\\y", "C x y.url"},
        {std::string(130, 'n'), std::string(120, 'n') + ".url"},
        {std::string(119, 'n') + "\x93\xFA", std::string(119, 'n') + ".url"},  // a double-byte character is not split
    };
    // The base is cut to 120 bytes. In the last case, 119 bytes plus a double-byte character would
    // be 121, so the whole pair is dropped rather than split.
    for (const auto& c : cases)
        EXPECT_EQ(MakeShortcutFileName(c.text), c.name) << c.text;
}

// A source with a link offers shortcut text, the 8-bit address with a terminator, the same bytes
// as 8-bit text, and descriptors whose size field holds the shortcut text's length.
TEST_F(URLDataFormatTest, LinkFormatsOfADragSource)
{
    TURLDataFormat link{"http://a.example/x", L"Page \u65E5"};
    std::string contents = "[InternetShortcut]\r\nURL=http://a.example/x\r\n";
    EXPECT_EQ(URLFormatBytes(K::FileContents, link), Ascii(contents));
    // The shortcut text adds 26 bytes around the address: the 18-character section line, CR LF,
    // "URL=" and a final CR LF (18 + 2 + 4 + 2).
    EXPECT_EQ(contents.size(), link.URL.size() + 26);
    EXPECT_EQ(URLFormatBytes(K::AnsiURL, link), Ascii(std::string("http://a.example/x\0", 19)));
    EXPECT_EQ(URLFormatBytes(K::AnsiText, link), URLFormatBytes(K::AnsiURL, link));
    EXPECT_EQ(URLFormatBytes(K::UnicodeFileGroupDescriptor, link),
              FileGroupDescriptorBytes("Page \x93\xFA.url", static_cast<uint32_t>(contents.size()), true));
    EXPECT_EQ(URLFormatBytes(K::AnsiFileGroupDescriptor, TURLDataFormat{"http://a.example/x", L""}),
              FileGroupDescriptorBytes("a.example.url", static_cast<uint32_t>(contents.size()), false));
    // File is not among the link formats, so nothing is offered for it.
    EXPECT_FALSE(URLFormatBytes(K::File, link));
}


// What browsers on Linux hand over through Wine's bridge, and what programs offer as wide text
// only: read after the formats above, under the same address rule.
TEST_F(URLDataFormatTest, CarriedLinkFromMozURLAndWideText)
{
    // Each case sets the link an earlier reader may have left, in startURL and startTitle, and the
    // address and title expected afterwards.
    struct Case {
        const char* what;
        std::map<K, Block> formats;
        std::string startURL;
        std::wstring startTitle;
        bool read;
        std::string url;
        std::wstring title;
    } cases[] = {
        {"moz-url: address and title", {{K::MozURL, UnicodeTextBytes(L"https://example.com/a\nExample Domain")}},
         "", L"", true, "https://example.com/a", L"Example Domain"},
        {"moz-url without a title line", {{K::MozURL, UnicodeTextBytes(L"https://example.com/")}}, "", L"", true,
         "https://example.com/", L""},
        {"moz-url with CR LF and a third line", {{K::MozURL, UnicodeTextBytes(L"http://x/\r\nT\r\nmore")}}, "", L"",
         true, "http://x/", L"T"},
        {"moz-url's title replaces a descriptor's", {{K::MozURL, UnicodeTextBytes(L"http://y/\nPage")}}, "http://x/",
         L"from descriptor", true, "http://x/", L"Page"},
        {"moz-url keeps an address read before", {{K::MozURL, UnicodeTextBytes(L"http://y/\n")}}, "http://x/", L"t",
         true, "http://x/", L"t"},
        {"wide text that is an address", {{K::UnicodeText, UnicodeTextBytes(L"  https://example.org/p?q=1\r\n")}},
         "", L"", true, "https://example.org/p?q=1", L""},
        {"wide text with the scheme mark first", {{K::UnicodeText, UnicodeTextBytes(L"://x")}}, "", L"", false, "",
         L""},
        {"wide text that is writing", {{K::UnicodeText, UnicodeTextBytes(L"see http://x/ now")}}, "", L"", false, "",
         L""},
        {"wide text of two lines", {{K::UnicodeText, UnicodeTextBytes(L"http://x/\nhttp://y/")}}, "", L"", false, "",
         L""},
        {"moz-url before wide text", {{K::MozURL, UnicodeTextBytes(L"http://m/\nM")}, {K::UnicodeText, UnicodeTextBytes(L"http://t/")}},
         "", L"", true, "http://m/", L"M"},
        {"non-ASCII address percent-encoded", {{K::MozURL, UnicodeTextBytes(L"http://x/\uD55C\nK")}}, "", L"", true,
         "http://x/%ED%95%9C", L"K"},
        {"nothing", {}, "", L"", false, "", L""},
    };
    // Moz-url's first line becomes the address only if no address is held yet, and a non-empty
    // second line replaces the title. Wide text is taken only when, trimmed of surrounding spaces
    // and its line end, it is one line holding just an address with a scheme. Moz-url is used
    // before wide text.
    for (const auto& c : cases) {
        FakeReader reader;
        reader.formats = c.formats;
        TURLDataFormat link{c.startURL, c.startTitle};
        // ReadCarriedLink returns true for a moz-url that gives an address, even when it stores
        // nothing, as in the case that keeps the earlier address and title.
        EXPECT_EQ(ReadCarriedLink(reader, link), c.read) << c.what;
        EXPECT_EQ(link.URL, c.url) << c.what;
        EXPECT_EQ(link.Title, c.title) << c.what;
    }
}

}  // namespace
}  // namespace nesk
