/*
 * Checks the JSON text helpers and the streaming writer by a round trip: text is produced, read
 * back through the strict fixture reader and compared with the input. Exact text is compared as
 * well where the form matters, as with escapes, digit counts and non-finite values. Writer tests
 * put values through chained calls, where each value must fit the container open at that moment,
 * and then look at the stream. The last test holds the reader itself to the JSON grammar, since a
 * lenient one would let bad output pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "fixtures/Json.h"
#include "tools/cli/Json.h"

namespace {

// A parse error is recorded without ending the test: the caller gets a default value and its own
// checks go on.
JsonValue Parse(const std::string& text) {
    std::string error;
    auto v = ParseJson(text, &error);
    if (!v) {
        ADD_FAILURE() << error << " in: " << text;
        return {};
    }
    return *v;
}

struct QuoteCase {
    std::string raw;
    const char* quoted;
    std::string decoded; // what a JSON reader gives back
};

TEST(JsonQuote, EscapesControlsAndKeepsOnlyValidUtf8) {
    const QuoteCase cases[] = {
        {"plain", "\"plain\"", "plain"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")", "say \"hi\" \\ bye"},
        {"a\nb\r\tc\b\f", R"("a\nb\r\tc\b\f")", "a\nb\r\tc\b\f"},
        {std::string("nul\0end", 7), R"("nul\u0000end")", std::string("nul\0end", 7)},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")", "\x01\x1f\x7f"},
        // Valid UTF-8 passes through: 2, 3 and 4 byte sequences.
        {"\xC2\xB5g \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC2\xB5g \xE2\x82\xAC \xF0\x9F\x98\x80\"",
         "\xC2\xB5g \xE2\x82\xAC \xF0\x9F\x98\x80"},
        // Single-byte code page text: each byte as its Latin-1 character.
        {"25\xB5L \xE9t\xE9", R"("25\u00b5L \u00e9t\u00e9")", "25\xC2\xB5L \xC3\xA9t\xC3\xA9"},
        // Broken sequences: a lead byte without its continuation, a stray
        // continuation, an overlong form, an encoded surrogate, a cut sequence.
        {"\xC3(", R"("\u00c3(")", "\xC3\x83("},
        {"\x80", R"("\u0080")", "\xC2\x80"},
        {"\xC0\xAF", R"("\u00c0\u00af")", "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", R"("\u00ed\u00a0\u0080")", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"\xE2\x82", R"("\u00e2\u0082")", "\xC3\xA2\xC2\x82"},
        {"\xF5\x80\x80\x80", R"("\u00f5\u0080\u0080\u0080")", "\xC3\xB5\xC2\x80\xC2\x80\xC2\x80"},
    };
    // The exact text pins which escape is chosen, and reading it back shows that a JSON reader
    // recovers the intended characters.
    for (const QuoteCase& c : cases) {
        const std::string quoted = json::Quote(c.raw);
        EXPECT_EQ(quoted, c.quoted);
        EXPECT_EQ(Parse(quoted).AsString(), c.decoded) << c.quoted;
    }
}

TEST(JsonNumbers, FloatsAndDoublesReadBackToTheSameBits) {
    // Both zeros, a repeating fraction, the largest, smallest normal and smallest denormal values.
    // 16777217 is 2^24 + 1, which a float can't hold, so the literal is already 16777216 and that
    // is what must come back.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            57.5f,
                            0.016666668f,
                            1.6666666851961054e-05f,
                            -123456.789f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            16777217.0f};
    for (float f : floats) {
        const std::string text = json::FloatText(f);
        const float back = Parse(text).AsFloat();
        // Bits are compared because == takes 0.0f and -0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    }
    // 9007199254740993 is 2^53 + 1, the same rounding case for a double: the value stored is
    // 9007199254740992.
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              0.05000000074505806,
                              -2.5e-300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              9007199254740993.0,
                              1.2 * 8388096.0};
    for (double d : doubles) {
        const std::string text = json::DoubleText(d);
        const double back = Parse(text).AsDouble();
        EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
    }
    // The widths asked for: a float is not written with a double's digits.
    EXPECT_EQ(json::FloatText(0.1f), "0.100000001");
    // Seventeen significant digits are enough to recover any double, as nine are for a float.
    EXPECT_EQ(json::DoubleText(0.1), "0.10000000000000001");
    EXPECT_EQ(json::FloatText(2.0f), "2");
}

// JSON has no literal for these values, so they are written with their quotes as strings; the sign
// of a NaN is dropped, that of an infinity kept.
TEST(JsonNumbers, NonFiniteValuesAreNamedStrings) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(json::FloatText(std::nanf("")), "\"NaN\"");
    EXPECT_EQ(json::FloatText(-std::nanf("")), "\"NaN\"");
    EXPECT_EQ(json::FloatText(inf), "\"Infinity\"");
    EXPECT_EQ(json::FloatText(-inf), "\"-Infinity\"");
    EXPECT_EQ(json::DoubleText(std::nan("")), "\"NaN\"");
    EXPECT_EQ(json::DoubleText(-double{inf}), "\"-Infinity\"");
}

TEST(JsonWriter, NestedValuesParseBack) {
    std::ostringstream s;
    json::Writer w(s);
    w.BeginObject();
    w.Member("n", int32_t{-7}).Member("f", 1.5f).Member("name", "a\"b");
    w.Key("empty").BeginArray().EndArray();
    w.Key("nested").BeginObject().EndObject();
    w.Key("list").BeginArray().Int(1).Null().Bool(true).String("x").EndArray();
    w.Key("rows").BeginArray();
    w.BeginObject().Member("k", int32_t{1}).EndObject();
    w.BeginArray().Double(0.25).EndArray();
    w.EndArray();
    w.EndObject();
    EXPECT_TRUE(w.Complete());

    const JsonValue v = Parse(s.str());
    EXPECT_EQ(v.Size(), 7u);
    EXPECT_EQ(v["n"].AsInt(), -7);
    EXPECT_EQ(v["f"].AsFloat(), 1.5f);
    EXPECT_EQ(v["name"].AsString(), "a\"b");
    // The kind is checked beside the size, since an empty object would have size 0 too.
    EXPECT_EQ(v["empty"].kind, JsonValue::Array);
    EXPECT_EQ(v["empty"].Size(), 0u);
    EXPECT_EQ(v["nested"].kind, JsonValue::Object);
    // Stops here on a wrong size, before the elements are indexed.
    ASSERT_EQ(v["list"].Size(), 4u);
    EXPECT_TRUE(v["list"][1].IsNull());
    EXPECT_TRUE(v["list"][2].boolean);
    EXPECT_EQ(v["rows"][0]["k"].AsInt(), 1);
    EXPECT_EQ(v["rows"][1][0].AsDouble(), 0.25);
    // Arrays of plain values stay on one line.
    EXPECT_NE(s.str().find("[1, null, true, \"x\"]"), std::string::npos) << s.str();
}

// The writer buffers its text: all of it is in the stream as soon as the
// top-level value is complete, while the writer still lives, for a value
// far larger than the buffer and for a lone scalar alike.
TEST(JsonWriter, TheStreamHoldsTheWholeValueOnceItIsComplete) {
    std::ostringstream big;
    json::Writer w(big);
    w.BeginObject().Key("signal").BeginArray();
    // Multiples of 0.5 are exact in binary, so the last one, 99999.5, can be compared with plain
    // equality.
    const int points = 200000;
    for (int i = 0; i < points; ++i) {
        w.Double(i * 0.5);
    }
    // A member after the long array shows that the tail of the text arrives too, not just the full
    // buffers before it.
    w.EndArray().Member("after", "end").EndObject();
    ASSERT_TRUE(w.Complete());
    const JsonValue v = Parse(big.str());
    ASSERT_EQ(v["signal"].Size(), static_cast<size_t>(points));
    EXPECT_EQ(v["signal"][points - 1].AsDouble(), (points - 1) * 0.5);
    EXPECT_EQ(v["after"].AsString(), "end");

    std::ostringstream scalar;
    json::Writer one(scalar);
    // A scalar at the top level is complete at once, with no End call to push it out.
    one.Int(42);
    EXPECT_EQ(scalar.str(), "42");
}

// Each block takes a fresh writer, as the refusals depend on what is open or already written; the
// text left in the shared stream is not looked at.
TEST(JsonWriter, RefusesMalformedSequences) {
    std::ostringstream s;
    {
        json::Writer w(s);
        EXPECT_THROW(w.Key("x"), std::logic_error); // a key outside an object
    }
    {
        json::Writer w(s);
        w.BeginObject();
        EXPECT_THROW(w.Int(1), std::logic_error); // a member without a key
        // The object is still the innermost container after the refused Int, so closing an array
        // does not match it.
        EXPECT_THROW(w.EndArray(), std::logic_error);
    }
    {
        json::Writer w(s);
        w.BeginArray().EndArray();
        EXPECT_THROW(w.Int(1), std::logic_error); // a second top-level value
    }
}

TEST(JsonReaderFixture, RefusesWhatIsNotJson) {
    // Among these are a leading zero, a raw control character, broken UTF-8, a lone surrogate,
    // text after the value and an escape JSON does not have.
    const char* bad[] = {"",      "{",        "[1,]",      "{\"a\" 1}",   "01",
                         "1.",    "\"\x01\"", "\"\xC3(\"", "\"\\ud800\"", "nan",
                         "[1] 2", "-",        "{a:1}",     "\"\\x41\"",   "[\"a\",,\"b\"]"};
    for (const char* text : bad) {
        EXPECT_FALSE(ParseJson(text).has_value()) << text;
    }
    // A proper surrogate pair is joined into one character: 0x10000 + (0x3D << 10) + 0x200 =
    // U+1F600, four bytes in UTF-8.
    EXPECT_EQ(Parse("\"\\ud83d\\ude00\"").AsString(), "\xF0\x9F\x98\x80");
}

} // namespace
