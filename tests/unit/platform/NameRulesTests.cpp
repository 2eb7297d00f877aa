// Names Windows allows, device names, and the names of the program's own files.
#include <gtest/gtest.h>

#include "platform/NameRules.h"

namespace nesk {
namespace {

// Each case pairs a wanted name with what OwnFileName returns. Slashes, backslashes, colons,
// control characters and lone surrogate units each become one underscore. "." and ".." become
// underscores, and an empty name becomes "_". A device name gets a leading underscore, so "a\r\nb"
// turns into "a__b", two characters for two underscores.
TEST(NameRules, OwnFileNamesAreOnePlainFileName)
{
    struct Case {
        std::wstring name;
        std::wstring own;
    } cases[] = {
        {L"Work.Nesk.ini", L"Work.Nesk.ini"},
        {L"\u65E5\u672C.ini", L"\u65E5\u672C.ini"},
        {L"q/../../../../v/app.ini", L"q_.._.._.._.._v_app.ini"},
        {L"..\\..\\x.ini", L".._.._x.ini"},
        {L"a:stream.ini", L"a_stream.ini"},
        {L"a\r\nb", L"a__b"},
        {L"..", L"__"},
        {L".", L"_"},
        {L"", L"_"},
        {L"CON.ini", L"_CON.ini"},
        {L"conout$.ini", L"_conout$.ini"},
        {L"LPT\u00B2.ini", L"_LPT\u00B2.ini"},
        {std::wstring(L"a") + wchar_t(0xDC00) + L".ini", L"a_.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnFileName(c.name), c.own) << c.name.size();
}

TEST(NameRules, DeviceNames)
{
    // A name counts as a device when its base name is one, with letter case ignored. The base name
    // is the part before any extension, and trailing spaces or dots do not hide it ("Aux .x",
    // "NUL.."). CONIN$ and CONOUT$ count, and so do COM and LPT with the digits 1 to 9 or the
    // escaped characters shown.
    for (const wchar_t* name : {L"CON", L"prn.txt", L"Aux .x", L"NUL..", L"COM1", L"com9.url", L"LPT1", L"COM\u00B9",
                                L"COM\u00B2", L"lpt\u00B3.txt", L"CONIN$", L"conout$.url"})
        EXPECT_TRUE(IsReservedDeviceName(name)) << static_cast<int>(std::wstring(name).size());
    for (const wchar_t* name : {L"CONS", L"COM0", L"COM10", L"LPT\u2074", L"CONIN", L"CONOUT", L"xCON", L"COM\u00B9x"})
        EXPECT_FALSE(IsReservedDeviceName(name)) << static_cast<int>(std::wstring(name).size());
}

TEST(NameRules, AddressesEndAtTheFirstControlCharacter)
{
    // The cut falls at the first control character, and DEL (0x7F) counts as one. A control at the
    // very start leaves an empty result.
    EXPECT_EQ(UpToFirstControl(std::wstring(L"http://x/\r\nIconFile=y")), L"http://x/");
    EXPECT_EQ(UpToFirstControl(std::string("http://x/\x7F")), "http://x/");
    EXPECT_EQ(UpToFirstControl(std::string("http://\x82\xA0/")), "http://\x82\xA0/");  // double-byte text stays
    EXPECT_EQ(UpToFirstControl(std::wstring(L"\tx")), L"");
}

TEST(NameRules, CutsKeepSurrogatePairsWhole)
{
    EXPECT_EQ(CutOnWholeCharacter(L"abc", 5), L"abc");
    EXPECT_EQ(CutOnWholeCharacter(L"abc", 2), L"ab");
    // A character beyond sixteen bits needs two units only when wchar_t is two bytes wide. With a
    // four-byte wchar_t it is one unit, so only the lone-surrogate check applies.
    if constexpr (sizeof(wchar_t) == 2) {
        const std::wstring pair = L"\U0001F600";
        // A cut at 2 would split the pair that follows "a", so only "a" is kept; a cut at 3 fits
        // the whole pair.
        EXPECT_EQ(CutOnWholeCharacter(L"a" + pair, 2), L"a");
        EXPECT_EQ(CutOnWholeCharacter(L"a" + pair, 3), L"a" + pair);
        EXPECT_TRUE(IsLoneSurrogateAt(std::wstring(1, pair[0]), 0));
        EXPECT_FALSE(IsLoneSurrogateAt(pair, 0));
        EXPECT_FALSE(IsLoneSurrogateAt(pair, 1));
    } else {
        EXPECT_TRUE(IsLoneSurrogateAt(std::wstring(1, wchar_t(0xD83D)), 0));
        EXPECT_FALSE(IsLoneSurrogateAt(L"\U0001F600", 0));
    }
}

}  // namespace
}  // namespace nesk
