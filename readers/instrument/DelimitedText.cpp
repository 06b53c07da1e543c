/*
 * Reads a chromatogram exported as delimited text and puts one of its channels into the document.
 * ParseTextExport works on bytes alone: it decodes them to UTF-8, walks the lines once to find the
 * longest numeric table, walks them again to collect header and cells, then derives names, time
 * axis and channels into a Layout. ReadDelimitedText takes that Layout, picks the channel
 * m_nTextChannel asks for and fills the arrays, ranges and info lines. Failure travels as text: a
 * non-empty Layout::problem becomes m_strNoPointsReason, and only with an empty one may the
 * channels be used.
 */
#include "readers/instrument/DelimitedText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"

namespace textexport {

namespace {

// Marks a missing cell between the second pass and the end of parsing. In a signal it finally
// becomes 0.0; in the time column it stays, so that the reader can pass over it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bytes of the start that decide whether a file is text.
constexpr size_t kSniffBytes = 4096;
// Header lines kept, and the characters kept of each: a header is short.
constexpr size_t kMaxHeaderLines = 400;
constexpr size_t kMaxHeaderLineChars = 2000;
// A cell longer than this is not a number.
constexpr size_t kMaxNumberChars = 64;
// The most rows of the table that are read (the signal array's bound).
constexpr int64_t kMaxRows = CKelvorinDoc::kMaxSignalPoints;

// --- Decoding to UTF-8 ------------------------------------------------------------

void AppendUtf8(std::string& out, uint32_t c) {
    // Code points up to 0x10FFFF that are not surrogates are expected; both callers keep to that.
    // U+00E9, for example, gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Starts at from, which lets the caller skip the byte order mark. An odd byte left at the end
// forms no unit and is dropped by the loop's condition.
std::string DecodeUtf16(const Bytes& d, size_t from, bool bigEndian) {
    std::string out;
    out.reserve(d.size() / 2);
    const auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (uint32_t{d[i]} << 8) | d[i + 1] : (uint32_t{d[i + 1]} << 8) | d[i];
    };
    for (size_t i = from; i + 1 < d.size(); i += 2) {
        uint32_t c = unit(i);
        // A high surrogate needs a whole unit after it to form a pair. 0xD83D 0xDE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i keeps the low half from being
        // decoded again.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < d.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // Only the high half is replaced. i stays on it, so the unit that follows is still
                // decoded as a character of its own.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            // Reached by a low surrogate without its high half, or by a high one with no unit left
            // after it.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Judges the bytes by their structure: the top bits of a lead byte tell how many continuation
// bytes (10xxxxxx) must follow. One misplaced byte makes the whole text fail, which sends Decode
// to Latin-1.
bool IsValidUtf8(const Bytes& d) {
    size_t i = 0;
    while (i < d.size()) {
        const uint8_t b = d[i];
        size_t n = 0; // continuation bytes
        if (b >= 0x80) {
            if ((b >> 5) == 6) {
                n = 1;
            } else if ((b >> 4) == 14) {
                n = 2;
            } else if ((b >> 3) == 30) {
                n = 3;
            } else {
                return false;
            }
        }
        // i is below the size here, so the subtraction cannot wrap. A character cut off by the end
        // of the data counts as invalid.
        if (n > d.size() - i - 1) {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            if ((d[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n + 1;
    }
    return true;
}

// The order of the tests matters: a byte order mark settles the encoding, then valid UTF-8 is
// accepted, and Latin-1 comes last because it would accept any bytes at all. Plain ASCII is
// therefore reported as UTF-8.
std::string Decode(const Bytes& d, std::string& encoding) {
    if (d.size() >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) {
        encoding = "UTF-8";
        return std::string(d.begin() + 3, d.end());
    }
    if (d.size() >= 2 && d[0] == 0xFF && d[1] == 0xFE) {
        encoding = "UTF-16LE";
        return DecodeUtf16(d, 2, false);
    }
    if (d.size() >= 2 && d[0] == 0xFE && d[1] == 0xFF) {
        encoding = "UTF-16BE";
        return DecodeUtf16(d, 2, true);
    }
    if (IsValidUtf8(d)) {
        encoding = "UTF-8";
        return std::string(d.begin(), d.end());
    }
    // Exports of older systems are in their code page: Latin-1 is its
    // reading for every byte.
    encoding = "Latin-1";
    std::string out;
    out.reserve(d.size());
    // In Latin-1 each byte value is its own code point, so widening the byte is the whole
    // conversion.
    for (uint8_t b : d) {
        AppendUtf8(out, b);
    }
    return out;
}

// --- Lines and cells ----------------------------------------------------------------

// The lines of a text, whichever their ends.
class Lines {
public:
    // Holds a view, not a copy: the text must outlive this object and the lines it hands out.
    explicit Lines(std::string_view text) : m_text(text) {}
    // Gives the lines without their ends. A last line without an end is still returned, and an end
    // at the very close of the text adds no empty line. Blank lines are returned and counted, so
    // that a line has the same number in both passes of ParseTextExport.
    bool Next(std::string_view& line) {
        if (m_pos >= m_text.size()) {
            return false;
        }
        const size_t end = m_text.find_first_of("\r\n", m_pos);
        if (end == std::string_view::npos) {
            line = m_text.substr(m_pos);
            m_pos = m_text.size();
        } else {
            line = m_text.substr(m_pos, end - m_pos);
            const bool crlf =
                m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n';
            // The first line end found stands for the whole text; later ones of another kind do
            // not change it.
            if (m_ends.empty()) {
                m_ends = crlf ? "CR LF" : m_text[end] == '\r' ? "CR" : "LF";
            }
            // CR LF is passed as one end. Taken singly, it would yield an empty line after each
            // real one and double the line numbers.
            m_pos = end + (crlf ? 2 : 1);
        }
        ++m_number;
        return true;
    }
    int64_t Number() const { return m_number; }
    const std::string& Ends() const { return m_ends; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    int64_t m_number = 0;
    std::string m_ends;
};

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\f\v");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\f\v");
    return s.substr(first, last - first + 1);
}

bool IsQuoted(std::string_view s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

// Outer blanks go first, so that quotes behind them are recognised; blanks inside the quotes are
// kept.
std::string Unquote(std::string_view s) {
    s = Trim(s);
    if (IsQuoted(s)) {
        s = s.substr(1, s.size() - 2);
    }
    return std::string(s);
}

// How a table's cells are written.
struct Dialect {
    char separator; // '\t', ';', ',', ' ' (runs of blanks), 0 (one cell)
    char decimal;   // '.' or ','
    const char* name;
};

// Tried in this order; the first that reads the longest table wins, so a
// tab beats blanks, and "1,5" is one number with a decimal comma rather
// than two whole numbers.
constexpr Dialect kDialects[] = {
    {'\t', '.', "tab"},      {'\t', ',', "tab"},  {';', '.', "semicolon"},
    {';', ',', "semicolon"}, {0, '.', "none"},    {0, ',', "none"},
    {',', '.', "comma"},     {' ', '.', "blank"}, {' ', ',', "blank"},
};

// Splits line into at most kMaxColumns + 1 cells (so that a longer row is
// seen as such). A separator at the end of the row adds no cell.
void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& cells) {
    // The cells are views into line and are valid only as long as its text. A blank line gives no
    // cells, which the callers use to tell it from a row.
    cells.clear();
    line = Trim(line);
    if (line.empty()) {
        return;
    }
    if (separator == 0) {
        cells.push_back(line);
        return;
    }
    size_t pos = 0;
    while (pos <= line.size() && cells.size() <= kMaxColumns) {
        size_t end;
        // The blank dialect also splits at tabs, so columns padded with a mixture of both still
        // come apart.
        if (separator == ' ') {
            end = line.find_first_of(" \t", pos);
        } else {
            end = line.find(separator, pos);
        }
        if (end == std::string_view::npos) {
            cells.push_back(Trim(line.substr(pos)));
            break;
        }
        cells.push_back(Trim(line.substr(pos, end - pos)));
        pos = end + 1;
        // Runs of blanks count as one separator. For the others each mark counts, so "1;;2" gives
        // three cells, the middle one empty and thus missing.
        if (separator == ' ') {
            pos = line.find_first_not_of(" \t", pos);
            if (pos == std::string_view::npos) {
                break;
            }
        } else if (pos == line.size()) {
            // Just one separator is dropped at the end: "1;2;" gives two cells, and "1;;" gives
            // "1" and an empty one.
            break; // a trailing separator
        }
    }
}

// A cell that stands for a missing value.
bool IsMissing(std::string_view cell) {
    // Asked only about cells that ParseNumber has refused, so a lone "-" here is a dash and not
    // the sign of a number.
    if (cell.empty() || cell == "-" || cell == "--") {
        return true;
    }
    std::string lower(cell);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "n.a." || lower == "na" || lower == "n/a" || lower == "nan";
}

// A decimal number written with the given decimal mark: sign, digits, the
// mark and digits, an exponent. Nothing else (no quotes, no units).
std::optional<double> ParseNumber(std::string_view cell, char decimal) {
    // Checks the cell character by character and builds a copy that std::from_chars accepts, since
    // that function knows neither a decimal comma nor a leading plus. With ',' as the mark,
    // "+1,5e3" is copied as "1.5e3" and gives 1500.
    if (cell.empty() || cell.size() > kMaxNumberChars) {
        return std::nullopt;
    }
    // Each character of the cell adds at most one to the buffer, so the length check above also
    // bounds n.
    char buffer[kMaxNumberChars + 1];
    size_t n = 0;
    size_t i = 0;
    bool digits = false;
    if (cell[i] == '+' || cell[i] == '-') {
        if (cell[i] == '-') {
            buffer[n++] = '-';
        }
        ++i;
    }
    while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) {
        buffer[n++] = cell[i++];
        digits = true;
    }
    if (i < cell.size() && cell[i] == decimal) {
        buffer[n++] = '.';
        ++i;
        while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) {
            buffer[n++] = cell[i++];
            digits = true;
        }
    }
    // A digit on either side of the mark is enough: "5." and ".5" pass, while "-" and "." alone do
    // not.
    if (!digits) {
        return std::nullopt;
    }
    if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        buffer[n++] = 'e';
        ++i;
        if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
            buffer[n++] = cell[i++];
        }
        bool expDigits = false;
        while (i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i]))) {
            buffer[n++] = cell[i++];
            expDigits = true;
        }
        if (!expDigits) {
            return std::nullopt;
        }
    }
    // Anything left over refuses the cell. This is what tells the dialects apart: "1,5" stops at
    // the comma when the mark is '.', and so is no number there.
    if (i != cell.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto r = std::from_chars(buffer, buffer + n, value);
    // An exponent too large for a double, as in "1e999", is refused rather than passed on as
    // infinity.
    if (r.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A row of the table: every cell a number or missing, at least one a
// number, and not too many.
bool IsNumericRow(const std::vector<std::string_view>& cells, char decimal) {
    // A row of nothing but missing cells returns false, so it ends a table during the search
    // instead of extending it.
    if (cells.empty() || cells.size() > kMaxColumns) {
        return false;
    }
    bool any = false;
    for (std::string_view c : cells) {
        if (ParseNumber(c, decimal)) {
            any = true;
        } else if (!IsMissing(c)) {
            return false;
        }
    }
    return any;
}

// --- The header ----------------------------------------------------------------------

// A key as the rules below compare it: lower case, '_' as a blank, single
// blanks, without a trailing unit in parentheses (returned in unit).
std::string NormalKey(const std::string& key, std::string* unit) {
    // "Sampling_Interval (min)" becomes "sampling interval" with the unit "min". The key lists
    // given to Find must be written in this normal form, or they never match.
    std::string k = key;
    if (unit) {
        unit->clear();
    }
    // The last opening parenthesis is taken, and only when the key ends in ')'. A parenthesis in
    // the middle of a key stays part of it.
    const auto open = k.rfind('(');
    if (open != std::string::npos && k.back() == ')') {
        if (unit) {
            *unit = k.substr(open + 1, k.size() - open - 2);
        }
        k.resize(open);
    }
    std::string out;
    for (char c : k) {
        c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == ' ' && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ':')) {
        out.pop_back();
    }
    return out;
}

std::vector<std::string> SplitHeaderValues(std::string_view rest, char separator) {
    // Empty values between others are kept, because the position of a value says which channel it
    // belongs to; only those at the end are dropped.
    std::vector<std::string> values;
    std::vector<std::string_view> cells;
    SplitCells(rest, separator, cells);
    for (std::string_view c : cells) {
        values.push_back(Unquote(c));
    }
    while (!values.empty() && values.back().empty()) {
        values.pop_back();
    }
    return values;
}

void ParseHeader(const std::vector<std::string>& lines, char dataSeparator,
                 std::vector<HeaderEntry>& out) {
    // Turns each header line into a key with its values, trying the layouts from the most specific
    // to the least. dataSeparator is the table's own separator; it matters only for lines that
    // have neither tab nor colon.
    std::vector<std::string_view> a, b;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty()) {
            continue;
        }
        // A row of quoted keys over a row of values.
        SplitCells(line, '\t', a);
        // At least two cells, all of them quoted, and a following line with as many cells are
        // needed. Otherwise the line falls through and is read as an ordinary entry.
        if (a.size() >= 2 && std::all_of(a.begin(), a.end(), IsQuoted) && i + 1 < lines.size()) {
            SplitCells(lines[i + 1], '\t', b);
            if (b.size() == a.size()) {
                for (size_t k = 0; k < a.size(); ++k) {
                    out.push_back({Unquote(a[k]), {Unquote(b[k])}});
                }
                // The row of values has been used up with its keys; without this step it would be
                // read once more as a line of its own.
                ++i;
                continue;
            }
        }
        HeaderEntry e;
        const auto tab = line.find('\t');
        const auto colon = line.find(':');
        // Only a semicolon or comma table lends its separator to the header. In the others a comma
        // in a title is ordinary text and must not split it.
        const char other = dataSeparator == ';' || dataSeparator == ',' ? dataSeparator : 0;
        const auto sep = other ? line.find(other) : std::string_view::npos;
        // "key<TAB>value" or "key: value", whichever mark comes first.
        if (tab != std::string_view::npos && (colon == std::string_view::npos || tab < colon)) {
            e.key = Unquote(line.substr(0, tab));
            e.values = SplitHeaderValues(line.substr(tab + 1), '\t');
        } else if (colon != std::string_view::npos) {
            // The line is split at its first colon only, so a time such as 12:30:05 stays whole in
            // the value. The rest may itself be a tab list: "Rate:", a tab, "10", a tab and "20"
            // gives the two values 10 and 20.
            e.key = Unquote(line.substr(0, colon));
            const std::string_view rest = Trim(line.substr(colon + 1));
            const auto tab2 = rest.find('\t');
            e.values = tab2 == std::string_view::npos ? std::vector<std::string>{Unquote(rest)}
                                                      : SplitHeaderValues(rest, '\t');
        } else if (sep != std::string_view::npos) {
            e.key = Unquote(line.substr(0, sep));
            e.values = SplitHeaderValues(line.substr(sep + 1), other);
        } else {
            continue; // a section title
        }
        while (!e.key.empty() && e.key.back() == ':') {
            e.key.pop_back();
        }
        // An entry without any value is left out, so a heading that ends in a colon does not
        // become a key.
        if (!e.values.empty() && !(e.values.size() == 1 && e.values[0].empty())) {
            out.push_back(std::move(e));
        }
    }
}

// The first header entry whose normalised key is one of keys (in the
// header's order), or nullptr.
const HeaderEntry* Find(const std::vector<HeaderEntry>& header,
                        std::initializer_list<const char*> keys, std::string* unit = nullptr) {
    // The header's order outranks the order of keys: if "Sample ID" stands above "Sample Name",
    // the ID is returned. Entries whose first value is empty are passed over, so a later one can
    // still answer. The pointer leads into header, which must not change while it is in use.
    for (const HeaderEntry& e : header) {
        std::string u;
        const std::string k = NormalKey(e.key, &u);
        for (const char* want : keys) {
            if (k == want && !e.values.empty() && !e.values[0].empty()) {
                if (unit) {
                    *unit = u;
                }
                return &e;
            }
        }
    }
    return nullptr;
}

std::string Text(const std::vector<HeaderEntry>& header, std::initializer_list<const char*> keys) {
    const HeaderEntry* e = Find(header, keys);
    return e ? e->values[0] : std::string();
}

// Value k of an entry as a number (either decimal mark), else its first.
std::optional<double> NumberOf(const HeaderEntry* e, size_t k = 0) {
    // Null is accepted, so the result of Find can be passed in unchecked. An index past the end
    // takes the last value: a single rate serves every channel, and with the values 10 and 20, k =
    // 3 gives 20.
    if (!e || e->values.empty()) {
        return std::nullopt;
    }
    const std::string& v = e->values[std::min(k, e->values.size() - 1)];
    // A value may carry its unit after a blank ("10 Hz").
    const std::string_view number = Trim(std::string_view(v).substr(0, v.find(' ')));
    // The point is tried first. "1,5" fails there and is then read with the comma as 1.5, whatever
    // decimal mark the table uses.
    if (auto d = ParseNumber(number, '.')) {
        return d;
    }
    return ParseNumber(number, ',');
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Minutes per unit of a time written in unit ("min", "s", "ms", "Minutes").
std::optional<double> MinutesPer(const std::string& unitText) {
    // Milliseconds must be tested first, since "msec" and "milliseconds" also contain "sec" and
    // would otherwise count as seconds. A text that names no known unit gives no value, which lets
    // the caller try its next source.
    const std::string u = Lower(unitText);
    if (u.find("ms") != std::string::npos || u.find("milli") != std::string::npos) {
        return 1.0 / 60000.0;
    }
    if (u.find("min") != std::string::npos) {
        return 1.0;
    }
    if (u == "s" || u.find("sec") != std::string::npos || u == "(s)") {
        return 1.0 / 60.0;
    }
    return std::nullopt;
}

bool NamesTime(const std::string& title) {
    // "rt" and "x" must be the whole title, because such short texts also occur inside unrelated
    // words; the longer words may stand anywhere in it.
    const std::string t = Lower(title);
    return t.find("time") != std::string::npos || t.find("min") != std::string::npos || t == "rt" ||
           t.find("retention") != std::string::npos || t == "x";
}

} // namespace

// The byte order marks are tested before the bytes are counted: UTF-16 text is full of zero bytes,
// and one zero byte is otherwise enough to call the data binary.
bool LooksLikeText(const Bytes& data) {
    if (data.empty()) {
        return false;
    }
    if ((data.size() >= 2 &&
         ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) ||
        (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)) {
        return true;
    }
    const size_t n = std::min(data.size(), kSniffBytes);
    size_t control = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = data[i];
        if (b == 0) {
            return false;
        }
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != '\f') {
            ++control;
        }
    }
    // With the full 4096 bytes, 40 control bytes pass (4000 <= 4096) and 41 do not (4100).
    return control * 100 <= n; // at most 1 % stray control bytes
}

// Never touches the document, so it can be run on any bytes. The size is checked before decoding,
// which makes further copies of the text, and each early return leaves its reason in problem.
Layout ParseTextExport(const Bytes& data) {
    Layout layout;
    if (static_cast<int64_t>(data.size()) > kMaxTextBytes) {
        // Rounded up to whole MB: 1048577 bytes are shown as 2 MB, not as 1.
        layout.problem = "it is " + std::to_string((data.size() + (size_t{1} << 20) - 1) >> 20) +
                         " MB long, more than the " + std::to_string(kMaxTextBytes >> 20) +
                         " MB a text export is read up to";
        return layout;
    }
    if (!LooksLikeText(data)) {
        layout.problem = "it is not text (it holds binary data)";
        return layout;
    }
    // The lines, the cells and Run::above are views into this string, so it must stay alive and
    // unchanged until the function returns.
    const std::string text = Decode(data, layout.encoding);

    // Pass 1: the longest run of rows that one dialect reads as numbers with
    // the same number of cells. Blank lines neither end nor extend a run.
    struct Run {
        int64_t first = 0, last = 0, rows = 0;
        size_t cells = 0;
        std::string_view above; // the line before the run
    };
    constexpr size_t kDialectCount = std::size(kDialects);
    // Each dialect keeps a run of its own, so a single walk over the lines tries them all. current
    // is the run still growing, best the longest seen so far.
    Run current[kDialectCount], best[kDialectCount];
    std::vector<std::string_view> cells;
    {
        Lines lines(text);
        std::string_view line, previous;
        while (lines.Next(line)) {
            if (Trim(line).empty()) {
                continue;
            }
            // The last line that was not blank, so titles set apart from the table by an empty
            // line are still found.
            const std::string_view above = previous;
            previous = line;
            const std::string_view trimmed = Trim(line);
            for (size_t d = 0; d < kDialectCount; ++d) {
                Run& r = current[d];
                // A row without the dialect's separator is one cell, which
                // the dialect without a separator reads.
                const char sep = kDialects[d].separator;
                // The run must be reset here too. Otherwise a plain column of numbers would be a
                // one-column table under several dialects, and the tab would win by coming first.
                if (sep != 0 && trimmed.find_first_of(sep == ' ' ? std::string_view(" \t")
                                                                 : std::string_view(&sep, 1)) ==
                                    std::string_view::npos) {
                    r = Run{};
                    continue;
                }
                SplitCells(line, sep, cells);
                if (!IsNumericRow(cells, kDialects[d].decimal)) {
                    r = Run{};
                    continue;
                }
                // A change in the number of cells starts a new run at this line rather than ending
                // the search: two columns followed by three are two separate tables.
                if (r.rows == 0 || cells.size() != r.cells) {
                    r = Run{lines.Number(), lines.Number(), 0, cells.size(), above};
                }
                r.last = lines.Number();
                ++r.rows;
                // Strictly more rows are needed, so of two equally long tables in the file the
                // upper one is kept.
                if (r.rows > best[d].rows) {
                    best[d] = r;
                }
            }
        }
        layout.lineEnds = lines.Ends().empty() ? "LF" : lines.Ends();
    }
    // The longest table; of equally long ones the first whose columns the
    // line above names, one title each ("Time,Signal" over "0,1" is two
    // columns, not one number with a decimal comma); else the first.
    const auto titled = [&](size_t d) {
        // Single-column tables are left out, as one title cell would prove nothing about the
        // separator. cells is shared scratch space and is overwritten here.
        const Run& r = best[d];
        if (r.cells < 2 || r.above.empty()) {
            return false;
        }
        SplitCells(r.above, kDialects[d].separator, cells);
        return cells.size() == r.cells &&
               std::none_of(cells.begin(), cells.end(), [&](std::string_view c) {
                   return c.empty() || ParseNumber(c, kDialects[d].decimal).has_value();
               });
    };
    size_t chosen = 0;
    for (size_t d = 1; d < kDialectCount; ++d) {
        if (best[d].rows > best[chosen].rows ||
            (best[d].rows == best[chosen].rows && !titled(chosen) && titled(d))) {
            chosen = d;
        }
    }
    // From here on one dialect is settled, and the second pass splits and reads with it alone.
    const Run table = best[chosen];
    const Dialect dialect = kDialects[chosen];
    if (table.rows == 0) {
        layout.problem = "no line of it is a row of numbers (a time and a signal column, or a "
                         "signal column)";
        return layout;
    }
    layout.separator = dialect.name;
    layout.decimal = dialect.decimal;
    layout.firstDataLine = table.first;
    layout.lastDataLine = table.last;

    // Pass 2: the header lines before the table, the column titles just
    // above it, and the table's cells.
    std::vector<std::string> headerLines;
    // Overwritten by each line above the table that is not blank, so it ends up as the nearest
    // one.
    std::string titleLine;
    std::vector<std::vector<double>> columns(table.cells);
    // Caps what is stored, not what is counted: table.rows keeps the full number.
    const int64_t rows = std::min(table.rows, kMaxRows);
    for (auto& c : columns) {
        c.reserve(static_cast<size_t>(rows));
    }
    {
        Lines lines(text);
        std::string_view line;
        while (lines.Next(line)) {
            const int64_t at = lines.Number();
            if (at < table.first) {
                if (!Trim(line).empty()) {
                    if (headerLines.size() < kMaxHeaderLines) {
                        headerLines.emplace_back(line.substr(0, kMaxHeaderLineChars));
                    }
                    titleLine = std::string(line.substr(0, kMaxHeaderLineChars));
                }
                continue;
            }
            if (at > table.last) {
                break;
            }
            SplitCells(line, dialect.separator, cells);
            // Blank lines inside the table give no cells and no row. Once the cap is reached, the
            // remaining rows are passed over.
            if (cells.empty() || static_cast<int64_t>(columns[0].size()) >= rows) {
                continue;
            }
            // Every column gets exactly one value per row, so index i means the same row in all of
            // them. The match of times with signal values rests on this.
            for (size_t k = 0; k < columns.size(); ++k) {
                const auto v = k < cells.size() ? ParseNumber(cells[k], dialect.decimal)
                                                : std::optional<double>();
                columns[k].push_back(v ? *v : kNaN);
            }
        }
    }
    // The count before the cap; the reader compares it with what it stored to tell that rows were
    // left out.
    layout.rowsInFile = table.rows;
    // The line above the table names its columns when it has as many
    // cells, none is a number, and it is not a "key: value" or
    // "key<TAB>value" line of the header.
    if (!titleLine.empty()) {
        SplitCells(titleLine, dialect.separator, cells);
        if (cells.size() == table.cells && !IsNumericRow(cells, dialect.decimal) &&
            titleLine.find(':') == std::string::npos &&
            (dialect.separator == '\t' || dialect.separator == ' ' ||
             titleLine.find('\t') == std::string::npos) &&
            std::none_of(cells.begin(), cells.end(),
                         [&](std::string_view c) { return ParseNumber(c, dialect.decimal); })) {
            for (std::string_view c : cells) {
                layout.columnTitles.push_back(Unquote(c));
            }
            headerLines.pop_back();
        }
    }
    ParseHeader(headerLines, dialect.separator, layout.header);
    const auto& h = layout.header;

    layout.sampleName = Text(
        h, {"sample name", "samplename", "sample", "sample id", "injection", "injection name"});
    layout.method = Text(h, {"method", "instrument method", "instrument method name", "method name",
                             "acquisition method", "acq. method", "processing method"});
    layout.dateTime =
        Text(h, {"date", "injection date", "acquisition date and time", "date acquired",
                 "acquisition date", "date and time", "injection date and time"});
    const std::string timeOfDay = Text(h, {"injection time", "acquisition time"});
    // Some headers give the time of day in an entry of its own; it is joined to the date with a
    // blank, or stands alone when there is no date.
    if (!timeOfDay.empty()) {
        layout.dateTime += (layout.dateTime.empty() ? "" : " ") + timeOfDay;
    }
    layout.operatorName = Text(h, {"operator", "user name", "user", "analyst", "acq. operator"});
    layout.origin = Text(h, {"instrument", "instrument name", "detector", "generating data system",
                             "data system", "acq. instrument"});
    const HeaderEntry* pointsEntry =
        Find(h, {"data points", "total data points", "points", "number of points", "npts"});

    // Which column is the time: the first, when its title says so, or,
    // without titles, when it rises from the first row to the last.
    size_t timeColumn = columns.size();
    double minutesPerUnit = 1.0;
    // A lone column is always signal, even if it rises steadily.
    if (columns.size() >= 2) {
        const auto& c0 = columns[0];
        bool rises = c0.size() >= 2;
        for (size_t i = 1; i < c0.size() && rises; ++i) {
            // Written as "not smaller" so that equal times pass, and so that a missing time, whose
            // comparisons are all false, does not end the rise.
            rises = !(c0[i] < c0[i - 1]);
        }
        // The first and last times must both be present here, because a comparison with a missing
        // one is false.
        rises = rises && c0.back() > c0.front();
        const std::string title0 = layout.columnTitles.empty() ? "" : layout.columnTitles[0];
        if (layout.columnTitles.empty() ? rises : NamesTime(title0)) {
            timeColumn = 0;
            std::string unit; // "min" of "Time (min)"
            const auto open = title0.rfind('(');
            const auto close = title0.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open) {
                unit = title0.substr(open + 1, close - open - 1);
            }
            const HeaderEntry* xTitle = Find(h, {"x axis title", "time unit", "x unit"});
            // The unit in parentheses comes first, then the header's entry, then the title as a
            // whole. "Time (s)" is recognised only through its parentheses, a title such as
            // "Minutes" only as a whole.
            std::optional<double> per = MinutesPer(unit);
            if (!per && xTitle) {
                per = MinutesPer(xTitle->values[0]);
            }
            if (!per) {
                per = MinutesPer(title0);
            }
            minutesPerUnit = per.value_or(1.0); // exports give minutes unless they say
            layout.timeSource = "the first column" +
                                (title0.empty() ? std::string() : " (\"" + title0 + "\")") +
                                (per ? minutesPerUnit == 1.0 ? ", in minutes" : ", in seconds"
                                     : ", taken as minutes");
        }
    }
    for (size_t k = 0; k < columns.size(); ++k) {
        const std::string title = k < layout.columnTitles.size() ? layout.columnTitles[k] : "";
        // A column of time steps ("Step (s)") is not a signal.
        if (k == timeColumn || Lower(title).find("step") != std::string::npos) {
            continue;
        }
        Channel ch;
        ch.title = title;
        // The values are moved out, which leaves this column empty. The time column is skipped
        // above and so is still intact for the step after the loop.
        ch.values = std::move(columns[k]);
        layout.channels.push_back(std::move(ch));
    }
    if (timeColumn == 0) {
        layout.times = std::move(columns[0]);
        // From here on times are in minutes; a missing one stays missing when multiplied.
        for (double& t : layout.times) {
            t *= minutesPerUnit;
        }
    }

    // Several channels one after the other in one column: the header gives
    // each its point count, and together they are the table.
    if (layout.channels.size() == 1 && timeColumn != 0 && pointsEntry &&
        pointsEntry->values.size() >= 2) {
        std::vector<int64_t> counts;
        int64_t sum = 0;
        for (size_t k = 0; k < pointsEntry->values.size(); ++k) {
            const auto n = NumberOf(pointsEntry, k);
            // The upper bound keeps the conversion to an integer in range. A value that is no
            // count ends the list, and the sum below then decides whether the counts found still
            // account for the table.
            if (!n || *n < 1 || *n > 1e12) {
                break;
            }
            counts.push_back(static_cast<int64_t>(*n));
            sum += counts.back();
        }
        // The sum must equal the values actually stored, which keeps every slice below inside the
        // column. Counts of 600 and 600 split a column of 1200 rows into two channels; with 1100
        // rows it stays one channel.
        if (counts.size() >= 2 && sum == static_cast<int64_t>(layout.channels[0].values.size())) {
            // The values are taken out before clear() destroys the channel that holds them.
            std::vector<double> all = std::move(layout.channels[0].values);
            layout.channels.clear();
            size_t at = 0;
            for (int64_t n : counts) {
                Channel ch;
                ch.values.assign(all.begin() + static_cast<std::ptrdiff_t>(at),
                                 all.begin() +
                                     static_cast<std::ptrdiff_t>(at + static_cast<size_t>(n)));
                at += static_cast<size_t>(n);
                layout.channels.push_back(std::move(ch));
            }
        }
    }

    // Per channel: its title from the header where the table has none, its
    // multiplier, and without a time column its step from the rate.
    const HeaderEntry* yTitle = Find(h, {"y axis title", "signal unit", "units", "unit"});
    const HeaderEntry* yMultiplier =
        Find(h, {"y axis multiplier", "signal multiplier", "y multiplier"});
    std::string stepUnit;
    const HeaderEntry* rate = Find(h, {"sampling rate", "sample rate", "rate", "data rate"});
    const HeaderEntry* step =
        Find(h, {"sampling interval", "interval", "average step", "step", "time step"}, &stepUnit);
    const HeaderEntry* startEntry = Find(h, {"time min.", "time min", "start time"});
    if (const auto start = NumberOf(startEntry)) {
        layout.startMinutes = *start;
    }
    const HeaderEntry* channelName = Find(h, {"channel", "channel name"});
    for (size_t k = 0; k < layout.channels.size(); ++k) {
        Channel& ch = layout.channels[k];
        // Kept apart from the real number of values, so that the reader can tell the user when the
        // two differ.
        if (const auto n = NumberOf(pointsEntry, k); n && *n >= 1 && *n <= 1e15) {
            ch.statedPoints = static_cast<int64_t>(*n);
        }
        // A title from the table itself wins. With several channels the header's signal titles are
        // dealt out by position; a single channel takes the channel name.
        if (ch.title.empty() && yTitle && layout.channels.size() > 1) {
            ch.title = yTitle->values[std::min(k, yTitle->values.size() - 1)];
        } else if (ch.title.empty() && channelName && layout.channels.size() == 1) {
            ch.title = channelName->values[0];
        }
        // A multiplier of zero is ignored, since it would wipe out the signal.
        if (const auto m = NumberOf(yMultiplier, k); m && *m != 0.0) {
            for (double& v : ch.values) {
                v *= *m;
            }
        }
        // Done after the multiplier, so that a product that overflowed to infinity is caught
        // together with the missing cells.
        for (double& v : ch.values) {
            if (!std::isfinite(v)) {
                v = 0.0; // a missing cell
            }
        }
        // With a time column the step is not set here; the reader works it out from the times.
        if (timeColumn == 0) {
            continue;
        }
        const auto hz = NumberOf(rate, k);
        const auto interval = NumberOf(step, k);
        // A rate outranks an interval when the header has both: 10 Hz gives a step of 0.1 s.
        if (hz && *hz > 0.0) {
            ch.stepSeconds = 1.0 / *hz;
            layout.timeSource = "the sampling rate in the header";
        } else if (interval && *interval > 0.0) {
            // The interval goes through minutes to seconds: 0.5 with the unit "min" gives 0.5 x 1
            // x 60 = 30 s. A missing or unknown unit is taken as seconds.
            ch.stepSeconds = *interval *
                             MinutesPer(stepUnit.empty() ? "s" : stepUnit).value_or(1.0 / 60.0) *
                             60.0;
            layout.timeSource = "the sampling interval in the header";
        }
    }
    // Looks at the first channel only; the reader repeats the test for the channel it is asked to
    // show.
    if (timeColumn != 0 && !layout.channels.empty() && layout.channels[0].stepSeconds <= 0.0) {
        layout.problem = "it has no time column, and its header gives no sampling rate or "
                         "interval";
        return layout;
    }
    if (layout.channels.empty()) {
        layout.problem = "its table has a time column but no signal column";
    }
    return layout;
}

} // namespace textexport

// The reader: the layout above, one channel of it in the document.
void CKelvorinDoc::ReadDelimitedText() {
    using textexport::Layout;
    // A .TXT file that the TXT reader found empty arrives with what that
    // reader set: the document starts again from a clean run.
    m_bFromResultFile = 0;
    m_bMassSpec = 0;
    m_bFromSeries8 = 0;
    for (std::string& line : m_strInfo) {
        line.clear();
    }
    m_nInfoLines = 0;
    std::fill(m_pfTime.begin(), m_pfTime.end(), 0.0f);
    std::fill(std::begin(m_szSampleName), std::end(m_szSampleName), '\0');
    m_strSampleName.clear();
    m_lPoints = 0;
    m_lPointsShown = 0;
    m_pdSignal.clear();
    m_astrTextChannels.clear();

    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        m_strNoPointsReason = "it cannot be read";
        return;
    }
    const Layout layout = textexport::ParseTextExport(file->Data());
    file.reset();
    if (!layout.problem.empty()) {
        m_strNoPointsReason = layout.problem;
        return;
    }

    // Untitled channels are listed too, so that entry i always belongs to channel i + 1.
    for (const textexport::Channel& c : layout.channels) {
        m_astrTextChannels.push_back(c.title);
    }
    // m_nTextChannel counts from 1, and anything lower is taken as 1. Channel 1 surely exists
    // here, since a layout without channels carries a problem and has returned above.
    size_t k = static_cast<size_t>(std::max(m_nTextChannel, 1) - 1);
    if (k >= layout.channels.size()) {
        MessageBox("This file has " + std::to_string(layout.channels.size()) +
                       (layout.channels.size() == 1 ? " channel" : " channels") + "; channel " +
                       std::to_string(m_nTextChannel) +
                       " is not among them, so channel 1 is shown.",
                   kAppName, MB_ICONEXCLAMATION);
        k = 0;
    }
    // Written back, so that the document holds the number of the channel really shown.
    m_nTextChannel = static_cast<int>(k) + 1;
    const textexport::Channel& channel = layout.channels[k];

    // The time axis: the channel's step, or the mean spacing of the time
    // column between its first and last times (a missing time is passed over).
    const int64_t n =
        std::min<int64_t>(static_cast<int64_t>(channel.values.size()), kMaxSignalPoints);
    double intervalSeconds = channel.stepSeconds;
    double startMinutes = layout.startMinutes;
    // Without a step, each point needs an entry in the time column, missing or not; the loop below
    // indexes times up to n - 1.
    if (intervalSeconds <= 0.0 && static_cast<int64_t>(layout.times.size()) < n) {
        m_strNoPointsReason = "it has no time column, and its header gives no sampling rate or "
                              "interval for channel " +
                              std::to_string(k + 1);
        return;
    }
    if (intervalSeconds <= 0.0) {
        int64_t first = -1, last = -1;
        for (int64_t i = 0; i < n; ++i) {
            if (std::isfinite(layout.times[static_cast<size_t>(i)])) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        const double t0 = first >= 0 ? layout.times[static_cast<size_t>(first)] : 0.0;
        const double t1 = last >= 0 ? layout.times[static_cast<size_t>(last)] : 0.0;
        // Also covers a column without any usable time, where first and last are both still -1.
        // Past this test the division below cannot be by zero.
        if (last <= first || !(t1 > t0)) {
            m_strNoPointsReason = "its time column gives no spacing (a single row, or times that "
                                  "do not rise)";
            return;
        }
        // The start is carried back to row 0 when the first times are missing. With 0.1 min in row
        // 1 and 0.3 min in row 3, the interval is 0.2 x 60 / 2 = 6 s and the start 0.1 - 6 / 60 =
        // 0 min.
        intervalSeconds = (t1 - t0) * 60.0 / static_cast<double>(last - first);
        startMinutes = t0 - static_cast<double>(first) * intervalSeconds / 60.0;
    }

    // Points 1..n; element 0 stays 0.0.
    AllocateSignal(n + 1);
    double largest = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double v = channel.values[static_cast<size_t>(i)];
        m_pdSignal[static_cast<size_t>(i) + 1] = v;
        largest = std::max(largest, v);
        // The time array has a fixed capacity, while the signal may be longer. Points beyond it
        // get no entry, and their time follows only from the start and the interval.
        if (i + 1 < kScanTimeCapacity) {
            const double t =
                layout.times.empty() || !std::isfinite(layout.times[static_cast<size_t>(i)])
                    ? startMinutes + static_cast<double>(i) * intervalSeconds / 60.0
                    : layout.times[static_cast<size_t>(i)];
            m_pfTime[static_cast<size_t>(i) + 1] = static_cast<float>(t);
        }
    }
    // The limit is tested first: a table cut off there would usually differ from the stated count
    // as well, and the second message would then mislead.
    if (layout.rowsInFile > n && n == kMaxSignalPoints) {
        readermsg::ReportSignalLimit(*this, kMaxSignalPoints);
    } else if (channel.statedPoints > 0 && channel.statedPoints != n) {
        MessageBox("The header of this file states " + std::to_string(channel.statedPoints) +
                       " points; its table holds " + std::to_string(n) + ", and those are shown.",
                   kAppName, MB_ICONEXCLAMATION);
    }

    m_lPoints = static_cast<int32_t>(n);
    m_lPointsShown = m_lPoints;
    m_fInterval = static_cast<float>(intervalSeconds);
    m_fStartTime = static_cast<float>(startMinutes);
    // n points span n - 1 intervals: 1001 points at 0.6 s from 0 end at 1000 x 0.6 / 60 = 10 min.
    m_fEndTime =
        static_cast<float>(startMinutes + static_cast<double>(n - 1) * intervalSeconds / 60.0);
    // Leaves a fifth of headroom above the highest point: a peak of 500 gives a range from 0 to
    // 600.
    m_dSignalMax = 1.2 * largest;
    m_dRangeMax = m_dSignalMax;
    m_dShownMax = m_dRangeMax;
    m_dRangeMin = 0.0;

    const std::string sample = text::Trim(layout.sampleName);
    // At most kSampleNameChars - 1 characters are copied. The array was filled with zeros at the
    // start, so the text always stays terminated; m_strSampleName keeps the full length.
    std::copy_n(sample.begin(), std::min(sample.size(), size_t{kSampleNameChars - 1}),
                m_szSampleName);
    m_strSampleName = sample;
    m_strInfo[0] = "Sample:      " + layout.sampleName;
    m_strInfo[1] = "Method:      " + layout.method;
    m_strInfo[2] = "Date & Time: " + layout.dateTime;
    m_strInfo[3] = "Operator:    " + layout.operatorName;
    m_strInfo[4] = "Data Origin: " + layout.origin;
    m_nInfoLines = 5;
    // The sixth line appears only when it tells something: a choice between channels, or a title.
    // m_nInfoLines must be raised along with it.
    if (layout.channels.size() > 1 || !channel.title.empty()) {
        m_strInfo[5] = "Channel:     " + std::to_string(k + 1) + " of " +
                       std::to_string(layout.channels.size()) +
                       (channel.title.empty() ? "" : ": " + channel.title);
        m_nInfoLines = 6;
    }
}
