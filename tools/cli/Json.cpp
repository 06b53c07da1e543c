/*
 * Turns values into JSON text in two layers: plain functions that make the text of one string or
 * number, and a writer that places those texts. A value passes BeforeValue, which looks at the
 * innermost open level to choose the comma and spacing, then Raw, which collects text in the
 * buffer, then AfterValue, which empties the buffer once no level is open. Begin and End calls
 * push and pop the levels, and a key must come before each object member's value. A call out of
 * this order throws std::logic_error.
 */
#include "tools/cli/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace json {

namespace {

void AppendEscape(std::string& out, unsigned code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", code);
    out += buf;
}

// The length of the valid UTF-8 sequence that starts at s[i], or 0 when the
// bytes there are not one (stray continuation bytes, overlong forms, UTF-16
// surrogates, values beyond U+10FFFF, a sequence cut short).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and miss the range
    // tests below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    size_t length;
    unsigned code;
    // 0xC0 and 0xC1 could only begin overlong forms, so the range starts at 0xC2 and two-byte
    // codes need no check afterwards.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07u;
    } else {
        return 0;
    }
    // Must come before the loop, which indexes the continuation bytes without a bounds check.
    if (i + length > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        code = (code << 6) | (b & 0x3Fu);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
        return 0;
    }
    return length;
}

// The value must be NaN or infinite, since a finite one would come out as an infinity. The quotes
// are part of the result, so callers write it as it is.
std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "\"NaN\"";
    }
    return value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
}

// Locale-independent %.*g.
template <class T> std::string General(T value, int significant) {
    char buf[64];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
    if (result.ec != std::errc()) {
        throw std::runtime_error("number conversion failed");
    }
    return std::string(buf, result.ptr);
}

} // namespace

std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // JSON allows 0x7F unescaped; it is escaped here along with the controls below
                // 0x20.
                if (c < 0x20 || c == 0x7F) {
                    AppendEscape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        if (const size_t n = Utf8SequenceLength(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            AppendEscape(out, c); // the byte's Latin-1 reading
            ++i;
        }
    }
    out += '"';
    return out;
}

// General gets the float itself, not a double: 0.1f gives 0.100000001.
std::string FloatText(float value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    // 9 significant digits of the float itself, so that reading the text
    // back as a float gives the same bits.
    return General(value, 9);
}

std::string DoubleText(double value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    return General(value, 17);
}

// --- Writer -------------------------------------------------------------------

namespace {
// The buffer goes to the stream whenever it holds this much.
constexpr size_t kBufferBytes = 64 * 1024;
} // namespace

// An exception leaving a destructor would end the program, so it is swallowed here. Text of an
// unfinished value is still written.
Writer::~Writer() {
    try {
        Flush();
    } catch (...) {
        // A stream that throws on failure: its state tells the caller.
    }
}

void Writer::Flush() {
    if (!m_buffer.empty()) {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }
}

// The size is tested after appending, so the buffer can pass the limit by one token.
void Writer::Raw(std::string_view text) {
    m_buffer.append(text);
    if (m_buffer.size() >= kBufferBytes) {
        Flush();
    }
}

void Writer::AfterValue() {
    if (m_levels.empty()) {
        Flush();
    }
}

void Writer::Newline(size_t depth) {
    m_buffer.push_back('\n');
    m_buffer.append(2 * depth, ' ');
}

// In an object, Key has already written the comma and indent, so only the pending key is cleared.
// In an array, scalars follow on the same line as in [1, 2], while each container starts a new
// one.
void Writer::BeforeValue(bool container) {
    if (m_levels.empty()) {
        if (m_wroteValue) {
            throw std::logic_error("json: a second top-level value");
        }
        m_wroteValue = true;
        return;
    }
    Level& level = m_levels.back();
    if (level.object) {
        if (!m_afterKey) {
            throw std::logic_error("json: an object member without a key");
        }
        m_afterKey = false;
        return;
    }
    if (!level.first) {
        Raw(",");
    }
    if (container) {
        level.hasContainer = true;
        Newline(m_levels.size());
    } else if (!level.first) {
        Raw(" ");
    }
    level.first = false;
}

// A set m_afterKey means the previous key still lacks its value, so two keys in a row are refused
// too.
Writer& Writer::Key(std::string_view name) {
    if (m_levels.empty() || !m_levels.back().object || m_afterKey) {
        throw std::logic_error("json: a key outside an object");
    }
    Level& level = m_levels.back();
    if (!level.first) {
        Raw(",");
    }
    level.first = false;
    Newline(m_levels.size());
    Raw(Quote(name));
    Raw(": ");
    m_afterKey = true;
    return *this;
}

Writer& Writer::BeginObject() {
    BeforeValue(true);
    Raw("{");
    m_levels.push_back({true});
    return *this;
}

Writer& Writer::EndObject() {
    if (m_levels.empty() || !m_levels.back().object || m_afterKey) {
        throw std::logic_error("json: unbalanced object");
    }
    // Read before the pop discards the level; an empty object then closes on the same line as {}.
    const bool empty = m_levels.back().first;
    m_levels.pop_back();
    if (!empty) {
        Newline(m_levels.size());
    }
    Raw("}");
    // The final newline must be in the buffer before AfterValue flushes it.
    if (m_levels.empty()) {
        Raw("\n");
    }
    AfterValue();
    return *this;
}

Writer& Writer::BeginArray() {
    BeforeValue(true);
    Raw("[");
    m_levels.push_back({false});
    return *this;
}

// The bracket gets its own line only if the array held a container, so arrays of scalars stay on
// one line.
Writer& Writer::EndArray() {
    if (m_levels.empty() || m_levels.back().object) {
        throw std::logic_error("json: unbalanced array");
    }
    const bool hasContainer = m_levels.back().hasContainer;
    m_levels.pop_back();
    if (hasContainer) {
        Newline(m_levels.size());
    }
    Raw("]");
    if (m_levels.empty()) {
        Raw("\n");
    }
    AfterValue();
    return *this;
}

// The scalar methods share this order: BeforeValue may throw, so it runs before any of the value's
// text is added.
Writer& Writer::Null() {
    BeforeValue(false);
    Raw("null");
    AfterValue();
    return *this;
}

Writer& Writer::Bool(bool value) {
    BeforeValue(false);
    Raw(value ? "true" : "false");
    AfterValue();
    return *this;
}

Writer& Writer::Int(int64_t value) {
    BeforeValue(false);
    Raw(std::to_string(value));
    AfterValue();
    return *this;
}

Writer& Writer::Float(float value) {
    BeforeValue(false);
    Raw(FloatText(value));
    AfterValue();
    return *this;
}

Writer& Writer::Double(double value) {
    BeforeValue(false);
    Raw(DoubleText(value));
    AfterValue();
    return *this;
}

Writer& Writer::String(std::string_view value) {
    BeforeValue(false);
    Raw(Quote(value));
    AfterValue();
    return *this;
}

} // namespace json
