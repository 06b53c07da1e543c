/*
 * Reads and writes settings kept as text lines, and works out from the environment where the files
 * live. An integer or decimal access through CSettings checks that there is a file system, picks
 * the file with File() and ends in ReadValue or WriteValue; the profile string methods name the
 * application profile directly. Both ends split and match lines with the same helpers, so they
 * agree on what counts as a section or a key. No parsed state is kept between calls.
 */
#include "platform/Settings.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Blank text gives an empty string, because the second loop stops at b. The casts matter: isspace
// is undefined for negative values, which a plain char above 0x7F can be.
std::string Trim(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) {
        ++b;
    }
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) {
        --e;
    }
    return s.substr(b, e - b);
}

// Accepts both "\n" and "\r\n" endings. Empty lines are kept so that WriteValue can put them back,
// but a newline at the very end adds no extra line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(b));
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// "[name]" -> name; otherwise nullopt.
std::optional<std::string> SectionName(const std::string& line) {
    // Text after the first ']' is ignored, so " [ View ] x" names "View".
    const std::string t = Trim(line);
    if (t.size() >= 2 && t.front() == '[') {
        const auto close = t.find(']');
        if (close != std::string::npos) {
            return Trim(t.substr(1, close - 1));
        }
    }
    return std::nullopt;
}

// "key=value" -> key (trimmed); otherwise nullopt.
std::optional<std::string> KeyName(const std::string& line) {
    // The first '=' divides the line: "a=b=c" has the key "a", and ReadValue returns "b=c" for it.
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
        return std::nullopt;
    }
    return Trim(line.substr(0, eq));
}

} // namespace

namespace ini {

// The first match wins, and a section that appears twice is searched in both places. A key with
// nothing after its '=' gives an empty string, not nullopt.
std::optional<std::string> ReadValue(const IFileSystem& fs, const std::string& file,
                                     const std::string& section, const std::string& key) {
    auto f = fs.Open(file);
    if (!f) {
        return std::nullopt;
    }
    bool inSection = false;
    for (const std::string& line : SplitLines(f->Data())) {
        if (auto name = SectionName(line)) {
            inSection = paths::EqualsNoCase(*name, section);
            continue;
        }
        if (inSection) {
            if (auto k = KeyName(line); k && paths::EqualsNoCase(*k, key)) {
                return Trim(line.substr(line.find('=') + 1));
            }
        }
    }
    return std::nullopt;
}

// Edits the file as a list of lines and writes all of it back, so other sections and unknown lines
// survive. A file that does not open starts as an empty list.
bool WriteValue(IFileSystem& fs, const std::string& file, const std::string& section,
                const std::string& key, const std::string& text) {
    std::vector<std::string> lines;
    if (auto f = fs.Open(file)) {
        lines = SplitLines(f->Data());
    }
    const std::string entry = key + "=" + text;
    bool inSection = false;
    bool written = false;
    size_t sectionEnd = std::string::npos; // index after the last line of the section
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (auto name = SectionName(lines[i])) {
            if (inSection) {
                // Only the first section of this name is edited; the entry added there is also the
                // one ReadValue meets first.
                break;
            }
            inSection = paths::EqualsNoCase(*name, section);
            if (inSection) {
                sectionEnd = i + 1;
            }
            continue;
        }
        if (inSection) {
            if (auto k = KeyName(lines[i]); k && paths::EqualsNoCase(*k, key)) {
                lines[i] = entry;
                written = true;
            } else if (!Trim(lines[i]).empty()) {
                // Blank lines do not move the end, so a new key lands above the gap before the
                // next section. With "[A]", "x=1", "", "[B]", adding y to A inserts at index 2,
                // right after "x=1".
                sectionEnd = i + 1;
            }
        }
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            // Keeps one empty line between the existing text and the new section.
            if (!lines.empty() && !Trim(lines.back()).empty()) {
                lines.emplace_back();
            }
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }
    // Every line is ended with '\n', so a file that had "\r\n" endings changes to plain "\n".
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return fs.WriteFile(file, Bytes(out.begin(), out.end()));
}

int ParseLeadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication by ten far inside long long,
        // however many digits follow.
        if (value > 0x7FFFFFFFLL) {
            value = 0x7FFFFFFFLL; // saturate rather than wrap
        }
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

int GetPrivateProfileInt(const IFileSystem& fs, const std::string& section, const std::string& key,
                         int defaultValue, const std::string& file) {
    auto value = ReadValue(fs, file, section, key);
    return value ? ParseLeadingInt(*value) : defaultValue;
}

bool WritePrivateProfileString(IFileSystem& fs, const std::string& section, const std::string& key,
                               const std::string& text, const std::string& file) {
    return WriteValue(fs, file, section, key, text);
}

// Whole numbers below 1e7 have at most seven digits, so "%.0f." loses nothing; others get seven
// significant digits, as 691.5 gives "691.5". Infinity equals its own trunc, hence the isfinite
// test.
std::string GeneralFormat(double value) {
    char buf[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e7) {
        std::snprintf(buf, sizeof buf, "%.0f.", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.7g", value);
    }
    return buf;
}

} // namespace ini

namespace {
// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}
} // namespace

// The nested calls give the program's own variable precedence over the XDG one, and that over the
// home directory. Without HOME the defaults are relative to the working directory.
SettingsLocations DefaultSettingsLocations() {
    const std::string home = EnvOr("HOME", ".");
    SettingsLocations loc;
    const std::string configDir =
        EnvOr("ZENTROVA_CONFIG_DIR", EnvOr("XDG_CONFIG_HOME", home + "/.config"));
    loc.profilePath = paths::Join(configDir, "zentrova.ini");
    loc.usersDir = EnvOr("ZENTROVA_USERS_DIR",
                         paths::Join(EnvOr("XDG_DATA_HOME", home + "/.local/share"), "kelvorin"));
    return loc;
}

std::optional<std::string> PrivateSettingsPath(const std::string& usersDir,
                                               const std::string& userName) {
    // Trim serves only this test; the name is joined below with its outer blanks intact.
    if (Trim(userName).empty() || userName.find('/') != std::string::npos ||
        userName.find('\\') != std::string::npos || userName.find("..") != std::string::npos) {
        return std::nullopt;
    }
    for (char c : userName) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and
        // accented UTF-8 names would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    return paths::Join(paths::Join(usersDir, userName), "zentrova.ini");
}

// The file system is held as a plain pointer and not freed here, so it must outlive this object.
// With null, reads give the default or nullopt and writes return false.
CSettings::CSettings(IFileSystem* fs, std::string profilePath, std::string userName,
                     std::string iniPath)
    : m_fs(fs), m_strProfilePath(std::move(profilePath)), m_strUserName(std::move(userName)),
      m_strIniPath(std::move(iniPath)) {}

int CSettings::ReadInt(const std::string& section, const std::string& key, int defaultValue) const {
    if (!m_fs) {
        return defaultValue;
    }
    return ini::GetPrivateProfileInt(*m_fs, section, key, defaultValue, File());
}

bool CSettings::WriteInt(const std::string& section, const std::string& key, int value) const {
    if (!m_fs) {
        return false;
    }
    return ini::WritePrivateProfileString(*m_fs, section, key, std::to_string(value), File());
}

bool CSettings::WriteNumber(const std::string& section, const std::string& key, int value) const {
    if (!m_fs) {
        return false;
    }
    // The trailing point of "255." does not disturb ReadInt, whose parsing stops at the first
    // character that is not a digit.
    const std::string text = UsesPrivateFile() ? ini::GeneralFormat(value) : std::to_string(value);
    return ini::WritePrivateProfileString(*m_fs, section, key, text, File());
}

bool CSettings::WriteDecimal(const std::string& section, const std::string& key,
                             double value) const {
    if (!m_fs) {
        return false;
    }
    if (!UsesPrivateFile()) {
        const double whole = std::trunc(value);
        // The limits are tested before the cast because converting an out-of-range double to int
        // is undefined. 691.5 is stored as 691, and 3e9 as 2147483647.
        const int v = whole >= 2147483647.0    ? INT32_MAX
                      : whole <= -2147483648.0 ? INT32_MIN
                                               : static_cast<int>(whole);
        return WriteInt(section, key, v);
    }
    return ini::WritePrivateProfileString(*m_fs, section, key, ini::GeneralFormat(value), File());
}

std::optional<std::string> CSettings::ReadProfileString(const std::string& section,
                                                        const std::string& key) const {
    if (!m_fs) {
        return std::nullopt;
    }
    return ini::ReadValue(*m_fs, m_strProfilePath, section, key);
}

bool CSettings::WriteProfileString(const std::string& section, const std::string& key,
                                   const std::string& text) const {
    if (!m_fs) {
        return false;
    }
    return ini::WriteValue(*m_fs, m_strProfilePath, section, key, text);
}
