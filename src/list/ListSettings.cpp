/*
 * Decides where a list's window settings are kept and moves them between the settings file and the
 * window. ChooseSettingsPlace picks the file name and section. ReadStoredSettings reads each key
 * into an optional with range checks, and WriteStoredSettings writes the same keys back.
 */
#include "list/ListSettings.h"

#include "list/TextFile.h"
#include "platform/NameRules.h"
#include "platform/Services.h"

namespace nesk {
namespace {

std::optional<int> InRange(std::optional<int> value, int low, int high)
{
    // A value out of range reads as absent, the same as a missing key; an absent value stays
    // absent.
    if (value && (*value < low || *value > high))
        return std::nullopt;
    return value;
}

std::optional<bool> AsBool(std::optional<int> value)
{
    if (!value)
        return std::nullopt;
    // Any nonzero number reads as true, for example 2 or -1.
    return *value != 0;
}

}  // namespace

SettingsPlace ChooseSettingsPlace(const std::wstring& listFile, bool listFileExists)
{
    if (!listFileExists)
        return {kDefaultSettingsFileName, kDefaultSettingsSection};
    // Named after the file the system opens for the list's text ("/", "." and ".." resolved),
    // and never more than one plain name: whatever the text, the settings file lies directly
    // in the data folder.
    std::wstring full = Fs().FullPath(listFile);
    // When no full path comes back, the text as given is used.
    if (full.empty())
        full = listFile;
    // The folder becomes the section, so lists with one name in different folders share a file but
    // keep separate sections.
    return {OwnFileName(NameWithoutExtension(full) + L".ini"), FolderOfPath(full)};
}

StoredSettings ReadStoredSettings(const IniFile& ini, const std::wstring& section)
{
    StoredSettings stored;
    stored.top = InRange(ini.ReadInteger(section, L"Top"), -kMaxStoredPosition, kMaxStoredPosition);
    stored.left = InRange(ini.ReadInteger(section, L"Left"), -kMaxStoredPosition, kMaxStoredPosition);
    stored.height = InRange(ini.ReadInteger(section, L"Height"), 1, kMaxStoredExtent);
    stored.width = InRange(ini.ReadInteger(section, L"Width"), 1, kMaxStoredExtent);
    stored.normal = AsBool(ini.ReadInteger(section, L"Normal"));
    stored.stayOnTop = AsBool(ini.ReadInteger(section, L"StayOnTop"));
    stored.fontSize = InRange(ini.ReadInteger(section, L"FontSize"), kMinStoredFontSize, kMaxStoredFontSize);
    stored.min = AsBool(ini.ReadInteger(section, L"Min"));
    return stored;
}

void WriteStoredSettings(IniFile& ini, const std::wstring& section, const WindowSettings& settings)
{
    // While the geometry is unknown, the four keys are left unwritten, so their earlier values
    // remain.
    if (settings.geometryKnown) {
        ini.WriteInteger(section, L"Top", settings.top);
        ini.WriteInteger(section, L"Left", settings.left);
        ini.WriteInteger(section, L"Height", settings.height);
        ini.WriteInteger(section, L"Width", settings.width);
    }
    // Flags are written as the text "1" or "0", which ReadInteger and AsBool read back.
    ini.WriteString(section, L"Normal", settings.normal ? L"1" : L"0");
    ini.WriteString(section, L"StayOnTop", settings.stayOnTop ? L"1" : L"0");
    ini.WriteInteger(section, L"FontSize", settings.fontSize);
    ini.WriteString(section, L"Min", settings.min ? L"1" : L"0");
}

}  // namespace nesk
