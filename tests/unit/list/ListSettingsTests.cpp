// Which settings file and section belong to a list, which stored values count, and what a
// save writes.
#include <gtest/gtest.h>

#include "fakes/FakePlatform.h"
#include "list/ListSettings.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

// Each case gives a list path, whether its file exists, and the settings file and section
// expected. An existing list's settings file is its file name with the last extension replaced by
// ".ini", so Work.Nesk.log gives Work.Nesk.ini and Work gives Work.ini. A dot in a folder name is
// never taken for an extension. The section is the folder with no trailing backslash, except that
// a drive root keeps it ("C:\"). An empty path, or a named file that is gone, gives Nesk.ini with
// section Window.
TEST(ListSettings, FileAndSectionFollowTheList)
{
    // Held for the whole test, so every call below runs against the fake platform.
    fakes::ScopedFakePlatform fake;
    // The expected values are a bare file name and the folder text that names the section.
    struct Case {
        const wchar_t* listFile;
        bool exists;
        const wchar_t* fileName;
        const wchar_t* section;
    } cases[] = {
        {L"", false, L"Nesk.ini", L"Window"},
        {L"D:\\Lists\\Work.Nesk.log", true, L"Work.Nesk.ini", L"D:\\Lists"},
        // A named list whose file has vanished falls back like the default list.
        {L"D:\\Lists\\Work.Nesk.log", false, L"Nesk.ini", L"Window"},
        {L"C:\\Work.Nesk.log", true, L"Work.Nesk.ini", L"C:\\"},
        {L"D:\\Lists\\Work", true, L"Work.ini", L"D:\\Lists"},
        {L"D:\\My.Lists\\Work", true, L"Work.ini", L"D:\\My.Lists"},
        {L"\\\\server\\share\\Team.Nesk.log", true, L"Team.Nesk.ini", L"\\\\server\\share"},
        {L"D:\\a\\b\\.Nesk.log", true, L".Nesk.ini", L"D:\\a\\b"},
    };
    for (const auto& c : cases) {
        // A failure report names the list path of the case that failed.
        SCOPED_TRACE(c.listFile);
        // Whether the file exists comes from the case and is not probed, so the fallback case
        // needs no file to be missing.
        SettingsPlace place = ChooseSettingsPlace(c.listFile, c.exists);
        EXPECT_EQ(place.fileName, c.fileName);
        EXPECT_EQ(place.section, c.section);
    }
}

// Slashes, "." and ".." steps are resolved as the system would resolve them before the names are
// taken, so the settings file is always a bare name with no folder part. Reserved device names
// such as CON and com¹ get a leading underscore, so the settings file is not named after a device.
TEST(ListSettings, SettingsFileLiesDirectlyInTheDataFolder)
{
    fakes::ScopedFakePlatform fake;
    struct Case {
        const wchar_t* listFile;
        const wchar_t* fileName;
        const wchar_t* section;
    } cases[] = {
        // The system opens C:\v\app.lst for this text: its settings are app.ini's, section C:\v.
        {L"C:\\v\\dir.Nesk.log\\q/../../../../v/app.lst", L"app.ini", L"C:\\v"},
        {L"C:\\v/w/x.Nesk.log", L"x.Nesk.ini", L"C:\\v\\w"},
        {L"C:\\v\\.\\x.Nesk.log", L"x.Nesk.ini", L"C:\\v"},
        {L"D:\\Lists\\CON.Nesk.log", L"_CON.Nesk.ini", L"D:\\Lists"},
        {L"D:\\Lists\\com\u00B9", L"_com\u00B9.ini", L"D:\\Lists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listFile);
        // The file is said to exist, so the fallback to Nesk.ini cannot hide a wrong name.
        SettingsPlace place = ChooseSettingsPlace(c.listFile, true);
        EXPECT_EQ(place.fileName, c.fileName);
        EXPECT_EQ(place.section, c.section);
    }
}

// Each case stores one key in [Window] and states what ReadStoredSettings takes from it. An empty
// optional means the value was refused. FontSize takes 6 to 100 and refuses 0, -12 and 10000. Top
// takes -30000 but refuses -32000 and a number too large for an int. Width refuses 0 and INT_MAX.
// Normal is true for any nonzero integer and absent for text that is not a number. The text "$14"
// is fixed to give a font size of 20.
TEST(ListSettings, StoredValuesWithinLimitsAreTakenExactly)
{
    fakes::ScopedFakePlatform fake;
    struct Case {
        const wchar_t* key;
        const wchar_t* text;
        // Each field stays empty unless the case's key sets it; the three others are empty in
        // every case.
        std::optional<int> fontSize, top, width;
        std::optional<bool> normal;
    } cases[] = {
        {L"FontSize", L"30", 30, {}, {}, {}},
        {L"FontSize", L"6", 6, {}, {}, {}},
        {L"FontSize", L"100", 100, {}, {}, {}},
        {L"FontSize", L"0", {}, {}, {}, {}},
        {L"FontSize", L"-12", {}, {}, {}, {}},
        {L"FontSize", L"10000", {}, {}, {}, {}},
        {L"FontSize", L"$14", 20, {}, {}, {}},
        {L"Top", L"-7", {}, -7, {}, {}},
        {L"Top", L"5000", {}, 5000, {}, {}},  // off-screen, but placement brings it back
        {L"Top", L"-30000", {}, -30000, {}, {}},
        {L"Top", L"-32000", {}, {}, {}, {}},  // the minimized marker
        {L"Top", L"99999999999", {}, {}, {}, {}},
        {L"Width", L"100", {}, {}, 100, {}},  // the window raises it to its minimum itself
        {L"Width", L"0", {}, {}, {}, {}},
        {L"Width", L"2147483647", {}, {}, {}, {}},
        {L"Normal", L"0", {}, {}, {}, false},
        {L"Normal", L"1", {}, {}, {}, true},
        {L"Normal", L"-5", {}, {}, {}, true},
        {L"Normal", L"yes", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.key) + L"=" + c.text);
        // The settings file is built from two lines: the section header and one key.
        IniFile ini = IniFile::Parse({L"[Window]", std::wstring(c.key) + L"=" + c.text});
        StoredSettings stored = ReadStoredSettings(ini, L"Window");
        EXPECT_EQ(stored.fontSize, c.fontSize);
        EXPECT_EQ(stored.top, c.top);
        EXPECT_EQ(stored.width, c.width);
        EXPECT_EQ(stored.normal, c.normal);
    }
}

// An empty file gets the section header, then Top, Left, Height, Width, Normal, StayOnTop,
// FontSize and Min, then an empty line. Normal=1 and Min=0 come from the defaults of the fields
// this test leaves unset.
TEST(ListSettings, FirstSaveWritesTheEightKeysInOrder)
{
    fakes::ScopedFakePlatform fake;
    IniFile ini;
    WindowSettings settings;
    settings.top = 113;
    settings.left = 368;
    settings.height = 477;
    settings.width = 785;
    settings.fontSize = 9;
    settings.stayOnTop = true;
    // The section name is given as a string and is not chosen here.
    WriteStoredSettings(ini, L"Window", settings);
    EXPECT_EQ(ini.Lines(), (Lines{L"[Window]", L"Top=113", L"Left=368", L"Height=477", L"Width=785", L"Normal=1",
                                  L"StayOnTop=1", L"FontSize=9", L"Min=0", L""}));
}

// With geometryKnown false, the stored Top, Left, Height and Width stay as they are. Min=1 is
// rewritten to 0 where it stands, and the missing keys are appended after it in their usual order.
TEST(ListSettings, MaximizedSaveKeepsTheStoredPlace)
{
    fakes::ScopedFakePlatform fake;
    IniFile ini = IniFile::Parse({L"[Window]", L"Top=10", L"Left=20", L"Height=300", L"Width=500", L"Min=1"});
    WindowSettings settings;
    settings.geometryKnown = false;
    settings.normal = false;
    settings.fontSize = 12;
    WriteStoredSettings(ini, L"Window", settings);
    EXPECT_EQ(ini.Lines(), (Lines{L"[Window]", L"Top=10", L"Left=20", L"Height=300", L"Width=500", L"Min=0",
                                  L"Normal=0", L"StayOnTop=0", L"FontSize=12", L""}));

    // With no stored place there is no geometry to keep, so only four keys are written, and Min
    // comes last.
    IniFile fresh;
    WriteStoredSettings(fresh, L"Window", settings);
    EXPECT_EQ(fresh.Lines(), (Lines{L"[Window]", L"Normal=0", L"StayOnTop=0", L"FontSize=12", L"Min=0", L""}));
}

}  // namespace
}  // namespace nesk
