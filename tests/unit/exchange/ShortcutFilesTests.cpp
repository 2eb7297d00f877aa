// Dropped links as Internet Shortcut files in the data folder.
#include <gtest/gtest.h>

#include "exchange/ShortcutFiles.h"
#include "fakes/FakePlatform.h"

namespace nesk {
namespace {

// The trailing backslash lets file names be appended directly; SetUp creates the same folder
// without it, so every write in these tests has a folder to land in.
const std::wstring kFolder = L"C:\\Data\\";

// Builds the bytes a shortcut file is expected to hold: the FF FE byte order mark, then each unit
// low byte first. For example, L"A" gives FF FE 41 00. Only bits 0 to 15 of each unit are kept, so
// it suits the 16-bit texts used here.
std::string Utf16File(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

class ShortcutFiles : public fakes::FakePlatformTest {
protected:
    void SetUp() override { fake.fs.AddFolder(L"C:\\Data"); }
};

TEST_F(ShortcutFiles, TitleBecomesFileName)
{
    // The cases cover trimming the trailing dash part, turning characters that names cannot hold
    // into underscores (a:b/c becomes a_b_c), a cap of 128 units, and a leading underscore for
    // device names, while near misses such as COM0, LPT10 and CONSOLE pass unchanged.
    struct Case {
        std::wstring title;
        std::wstring name;
    } cases[] = {
        {L"Example Domain - Mozilla Firefox", L"Example Domain"},
        {L"Self-help - Wiki", L"Self-help"},
        {L"A-B", L"A-B"},
        {L"x-y-z", L"x-"},
        {L"a:b/c", L"a_b_c"},
        {L"q\"*<>?\\|\t", L"q________"},
        {std::wstring(200, L'w'), std::wstring(128, L'w')},
        {L"", L""},
        {L"\u65E5\u672C - Browser", L"\u65E5\u672C"},
        // Firefox's em dash and others' en dash end the page title as a hyphen does; the last
        // of them counts.
        {L"Example Domain \u2014 Mozilla Firefox", L"Example Domain"},
        {L"Self-help \u2013 Browser", L"Self-help"},
        {L"A - B \u2014 Mozilla Firefox", L"A - B"},
        {L"A \u2014 B - Browser", L"A \u2014 B"},
        {L"a\u2014b", L"a\u2014b"},
        // Names Windows keeps for devices.
        {L"CON", L"_CON"},
        {L"nul", L"_nul"},
        {L"Com7", L"_Com7"},
        {L"lpt1.txt", L"_lpt1.txt"},
        {L"AUX - Browser", L"_AUX"},
        {L"PRN .x", L"_PRN .x"},
        {L"COM0", L"COM0"},
        {L"CONSOLE", L"CONSOLE"},
        {L"LPT10", L"LPT10"},
        // Superscript digits and the console's own names are devices too.
        {L"COM\u00B9", L"_COM\u00B9"},
        {L"com\u00B2.txt", L"_com\u00B2.txt"},
        {L"LPT\u00B3 - Browser", L"_LPT\u00B3"},
        {L"CONIN$", L"_CONIN$"},
        {L"conout$", L"_conout$"},
        {L"COM\u2074", L"COM\u2074"},
        {L"CONIN", L"CONIN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortcutNameFromTitle(c.title), c.name);
}

TEST_F(ShortcutFiles, TitleIsCutOnWholeCharactersAndLoneSurrogatesBecomeUnderscores)
{
    // wchar_t holds whole code points natively: only a lone surrogate can be shown there.
    EXPECT_EQ(ShortcutNameFromTitle(std::wstring(L"a") + wchar_t(0xD800) + L"b"), L"a_b");
    // A low half with nothing before it is also lone and becomes an underscore.
    EXPECT_EQ(ShortcutNameFromTitle(std::wstring(L"a") + wchar_t(0xDFFF)), L"a_");
    // Pairs exist only where wchar_t is 16 bits; elsewhere the emoji is a single unit and these
    // cuts would not apply.
    if constexpr (sizeof(wchar_t) == 2) {
        const std::wstring pair = L"\U0001F600";
        ASSERT_EQ(pair.size(), 2u);
        // There are 127 units, then 2 for the pair, so 129. A cut at 128 would split the pair, so
        // the whole pair goes and 127 units remain.
        EXPECT_EQ(ShortcutNameFromTitle(std::wstring(127, L'w') + pair + L"x"), std::wstring(127, L'w'))
            << "the pair that the 128th unit would split goes whole";
        // Here there are 126 units plus the pair, exactly 128, so the pair stays and only the x is
        // cut.
        EXPECT_EQ(ShortcutNameFromTitle(std::wstring(126, L'w') + pair + L"x"), std::wstring(126, L'w') + pair);
        EXPECT_EQ(ShortcutNameFromTitle(L"a" + pair + L"b"), L"a" + pair + L"b");
        // Reversed halves do not form a pair, so each is a lone surrogate and gives its own
        // underscore.
        EXPECT_EQ(ShortcutNameFromTitle(std::wstring(L"x") + pair[1] + pair[0]), L"x__");
    }
}

TEST_F(ShortcutFiles, AddressEndsAtItsFirstControlCharacter)
{
    // Each address carries a control character (CR LF, tab or DEL) followed by text that would add
    // lines such as IconFile or a second section. Everything from that character onward must be
    // dropped.
    for (const std::wstring address : {L"http://x/\r\nIconFile=\\\\host\\share\\i.ico",
                                       L"http://x/\r\n\r\n[InternetShortcut]\r\nURL=http://y/", L"http://x/\tz",
                                       L"http://x/\x7F"}) {
        auto path = WriteShortcutFile(kFolder, L"Page", address);
        ASSERT_TRUE(path);
        EXPECT_EQ(fake.fs.ContentString(*path), Utf16File(L"[InternetShortcut]\r\nURL=http://x/\r\n"));
        // InternetShortcutLines gives the same two lines without their CR LF endings.
        EXPECT_EQ(InternetShortcutLines(address), (std::vector<std::wstring>{L"[InternetShortcut]", L"URL=http://x/"}));
    }
}

TEST_F(ShortcutFiles, WrittenFileHoldsExactlyTheTwoLines)
{
    auto path = WriteShortcutFile(kFolder, L"Page - Browser", L"http://example.com/");
    // The dash part of the title is trimmed and .url is appended.
    ASSERT_EQ(path, kFolder + L"Page.url");
    EXPECT_EQ(fake.fs.ContentString(*path), Utf16File(L"[InternetShortcut]\r\nURL=http://example.com/\r\n"));
    EXPECT_EQ(ReadShortcutAddress(*path), L"http://example.com/");
}

TEST_F(ShortcutFiles, AnotherLinkUnderTheSameNameGetsItsOwnFile)
{
    auto first = WriteShortcutFile(kFolder, L"Page", L"http://one/");
    // Writing the same name and address again finds the file that already holds that address and
    // reuses it.
    auto again = WriteShortcutFile(kFolder, L"Page", L"http://one/");
    // Names match without regard to case, so "page" collides with Page.url, which holds another
    // address, and gets the next number.
    auto second = WriteShortcutFile(kFolder, L"page", L"http://two/");
    auto third = WriteShortcutFile(kFolder, L"Page", L"http://three/");
    auto secondAgain = WriteShortcutFile(kFolder, L"Page", L"http://two/");
    EXPECT_EQ(first, kFolder + L"Page.url");
    EXPECT_EQ(again, first) << "the same link reuses its file";
    EXPECT_EQ(second, kFolder + L"page (2).url");
    EXPECT_EQ(third, kFolder + L"Page (3).url");
    EXPECT_EQ(secondAgain, kFolder + L"Page (2).url");
    EXPECT_EQ(ReadShortcutAddress(*first), L"http://one/") << "the earlier item still leads where it led";
    EXPECT_EQ(ReadShortcutAddress(*second), L"http://two/");
}

// If the file under the name cannot be read, there is no way to tell whether it holds this
// address. Nothing is written, not even a numbered copy, and no path is returned.
TEST_F(ShortcutFiles, LockedFileIsSkipped)
{
    WriteShortcutFile(kFolder, L"Page", L"http://one/");
    fake.fs.Lock(kFolder + L"Page.url");
    EXPECT_FALSE(WriteShortcutFile(kFolder, L"Page", L"http://one/"));
    EXPECT_FALSE(WriteShortcutFile(kFolder, L"Page", L"http://two/")) << "cannot tell what it holds: not written";
}

TEST_F(ShortcutFiles, AddressReadingRule)
{
    // The cases show that the first line is never taken as the address. Of the lines after it, the
    // first whose key is URL in any case wins.
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring address;
    } cases[] = {
        {"as written", Utf16File(L"[InternetShortcut]\r\nURL=http://a/\r\n"), L"http://a/"},
        {"key in any case, first line only", Utf16File(L"x\r\nurl=1\r\nURL=2\r\n"), L"1"},
        {"one line", Utf16File(L"URL=http://a/\r\n"), L""},
        {"no address line", Utf16File(L"[InternetShortcut]\r\nIDList=\r\n"), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so one case's bytes cannot leak into the next.
        fake.fs.AddFile(kFolder + L"r.url", c.bytes);
        EXPECT_EQ(ReadShortcutAddress(kFolder + L"r.url"), c.address);
    }
    // A missing file reads as an empty address rather than raising.
    EXPECT_EQ(ReadShortcutAddress(kFolder + L"missing.url"), L"");
}

}  // namespace
}  // namespace nesk
