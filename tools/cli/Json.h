// A small JSON writer for the command-line tool's reports.
//
// Numbers are written so that they read back to the same value: floats with
// 9 significant digits, doubles with 17. JSON has no NaN or infinities, so
// those are written as the strings "NaN", "Infinity" and "-Infinity".
// Strings from data files are often not UTF-8 (old instrument software wrote
// single-byte code pages): valid UTF-8 passes through, every byte that is not
// part of a valid UTF-8 sequence is written as the escape \u00XX of the same
// value (its Latin-1 reading), and control characters are escaped, so the
// output is always valid JSON in UTF-8.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// The quoted, escaped JSON text of s.
std::string Quote(std::string_view s);
// A float as a JSON number with 9 significant digits, or a quoted "NaN",
// "Infinity", "-Infinity".
std::string FloatText(float value);
// A double with 17 significant digits, with the same non-finite texts.
std::string DoubleText(double value);

// Writes one JSON value to a stream. Objects list one member per line,
// indented; arrays of numbers and strings stay on one line, so that a signal
// of many thousands of points remains a readable report. The text goes to
// the stream in large pieces through a buffer of the writer's own (a dump of
// millions of numbers is millions of small tokens), all of it by the time
// the value is complete, and the rest when the writer ends.
class Writer {
public:
    explicit Writer(std::ostream& out) : m_out(out) {}
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Passes what the buffer holds on to the stream.
    void Flush();

    Writer& BeginObject();
    Writer& EndObject();
    Writer& BeginArray();
    Writer& EndArray();
    // The name of the next object member.
    Writer& Key(std::string_view name);

    Writer& Null();
    Writer& Bool(bool value);
    Writer& Int(int64_t value);
    Writer& Float(float value);
    Writer& Double(double value);
    Writer& String(std::string_view value);

    // Convenience: a member with its value.
    template <class T> Writer& Member(std::string_view name, const T& value) {
        Key(name);
        return Value(value);
    }
    Writer& Value(bool v) { return Bool(v); }
    Writer& Value(int16_t v) { return Int(v); }
    Writer& Value(int32_t v) { return Int(v); }
    Writer& Value(int64_t v) { return Int(v); }
    Writer& Value(uint16_t v) { return Int(v); }
    Writer& Value(float v) { return Float(v); }
    Writer& Value(double v) { return Double(v); }
    Writer& Value(const std::string& v) { return String(v); }
    Writer& Value(const char* v) { return String(v); }

    // True once one complete top-level value has been written.
    bool Complete() const { return m_levels.empty() && m_wroteValue; }

private:
    struct Level {
        bool object;
        bool first = true;
        bool hasContainer = false; // an array that holds objects or arrays
    };
    void BeforeValue(bool container);
    void Newline(size_t depth);
    void Raw(std::string_view text);
    // After a value: the whole text goes out once the top-level value is complete.
    void AfterValue();

    std::ostream& m_out;
    std::string m_buffer;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
    bool m_wroteValue = false;
};

} // namespace json
