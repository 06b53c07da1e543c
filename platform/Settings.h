// The settings file: sections in square brackets holding key=value lines.
//
// Two files and one rule choose between them at every access: without a user
// name the application profile is used, with one that user's private file.
// Nothing is cached; every read opens the file again and every write takes
// effect at once (written to a temporary and renamed over the old file).
#pragma once

#include <optional>
#include <string>

#include "platform/Files.h"

namespace ini {
// The text of key in section, or nullopt when the file, section or key is missing.
// Section and key names compare case-insensitively, as the old system did.
std::optional<std::string> ReadValue(const IFileSystem& fs, const std::string& file,
                                     const std::string& section, const std::string& key);
// Sets key in section to text, adding the section or key when missing.
bool WriteValue(IFileSystem& fs, const std::string& file, const std::string& section,
                const std::string& key, const std::string& text);
// The leading integer of a value: optional blanks, an optional sign, the
// decimal digits up to the first other character ("255." reads 255, "12abc"
// 12, "abc" 0); the default when the key is absent.
int ParseLeadingInt(const std::string& text);
int GetPrivateProfileInt(const IFileSystem& fs, const std::string& section, const std::string& key,
                         int defaultValue, const std::string& file);
bool WritePrivateProfileString(IFileSystem& fs, const std::string& section, const std::string& key,
                               const std::string& text, const std::string& file);
// The run time's general format of a whole number with 7 significant digits,
// as the private file stores colours and the font size: 255 -> "255.", 0 -> "0.".
std::string GeneralFormat(double value);
} // namespace ini

// Where the two files live (from the environment, see SettingsLocations()).
struct SettingsLocations {
    std::string profilePath; // the application profile, zentrova.ini
    std::string usersDir;    // the directory holding one folder per user
};

// $ZENTROVA_CONFIG_DIR/zentrova.ini, else $XDG_CONFIG_HOME (or ~/.config)
// /zentrova.ini; users under $ZENTROVA_USERS_DIR, else $XDG_DATA_HOME (or
// ~/.local/share)/kelvorin.
SettingsLocations DefaultSettingsLocations();

// The private file of a user: <usersDir>/<user>/zentrova.ini, or nullopt when
// the name cannot safely name a directory there (empty after trimming, or
// holding '/', '\', "..", or a control character).
std::optional<std::string> PrivateSettingsPath(const std::string& usersDir,
                                               const std::string& userName);

// The access rule, held by every object that reads or writes settings.
class CSettings {
public:
    CSettings() = default;
    CSettings(IFileSystem* fs, std::string profilePath, std::string userName, std::string iniPath);

    const std::string& UserName() const { return m_strUserName; }
    const std::string& IniPath() const { return m_strIniPath; }
    const std::string& ProfilePath() const { return m_strProfilePath; }
    bool UsesPrivateFile() const { return !m_strUserName.empty(); }
    // The file that the rule selects now.
    const std::string& File() const { return UsesPrivateFile() ? m_strIniPath : m_strProfilePath; }

    // GetProfileInt or GetPrivateProfileInt, by the rule.
    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const;
    // WriteProfileInt, or the plain decimal text ("4") in the private file.
    bool WriteInt(const std::string& section, const std::string& key, int value) const;
    // WriteProfileInt, or the general-format text ("255.") in the private file;
    // the views write their colour components and the font size this way.
    bool WriteNumber(const std::string& section, const std::string& key, int value) const;
    // A number that need not be whole: truncated to an integer through the
    // profile, the general-format text ("691.5") in the private file.
    bool WriteDecimal(const std::string& section, const std::string& key, double value) const;

    // The application profile itself, whatever the user name (the recent-file
    // list lives there).
    std::optional<std::string> ReadProfileString(const std::string& section,
                                                 const std::string& key) const;
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& text) const;

private:
    IFileSystem* m_fs = nullptr;
    std::string m_strProfilePath;
    std::string m_strUserName;
    std::string m_strIniPath;
};
