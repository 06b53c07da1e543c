// The typed binary chromatogram files: header texts and numbers, the
// block-delta points of type "8"/"3", the second differences of type "81",
// and how both stop at damaged data and at the signal array's capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fixtures/Bytes.h"
#include "fixtures/DocumentFixture.h"
#include "fixtures/Truncation.h"
#include "fixtures/TypedChromatogramFiles.h"
#include "readers/ReaderMessages.h"

using fixtures::Concat;
using fixtures::TypedFile;
using fixtures::TypedHeaderOf;
using fixtures::WordsBE;

namespace {

// Type "8" samples are the decoded values times 4/3.
constexpr double kFourThirds = 1.3333333333333333;
// Type "81" samples are the decoded values times 1/7670.
constexpr double kPer7670 = 0.0001303780964797914;

// The four bytes that follow an escape word in type "8" data, high byte first: -70000 is FF FE EE
// 90.
Bytes I32BE(int32_t v) {
    ByteWriter w;
    w.I32BE(v);
    return w.Take();
}

// Stores the bytes under the path and opens them. The result may be left out by tests that judge
// the load by its points and messages.
std::unique_ptr<CKelvorinDoc> OpenTyped(DocumentFixture& fx, const Bytes& bytes,
                                        const std::string& path = "/data/RUN1.CH",
                                        BOOL* result = nullptr) {
    fx.files.Add(path, bytes);
    return fx.Open(path, result);
}

// --- Type "8"/"3": block-delta points ---------------------------------------------

struct BlockCase {
    const char* what;
    Bytes data;
    std::vector<double> raw; // points 1 .. n before the factor 4/3
    bool cutShort = false;   // the file ends inside a block: the user is told
};

// A block's first word holds its kind in the upper 4 bits and its number of words in the lower 12,
// so 0x1003 is kind 1 with three words. A word is a signed difference from the value before. The
// word 0x8000 announces a 32-bit value that replaces it and counts as one word of the block,
// without its four extra bytes.
TEST(Type8File, DecodesBlocksOfDifferencesAndEscapes) {
    std::vector<uint16_t> ones(300, 1);
    Bytes block300 = WordsBE({0x112C}); // kind 1, count 300: count bits above the low byte
    for (uint16_t w : ones) {
        // High byte first, as in the rest of the format.
        block300.push_back(0), block300.push_back(static_cast<uint8_t>(w));
    }
    // Three hundred differences of 1 from a starting value of 0 give 1, 2, ... 300.
    std::vector<double> ramp300(300);
    for (int i = 0; i < 300; ++i) {
        ramp300[static_cast<size_t>(i)] = i + 1;
    }
    // In the first case 5 gives 5, 0xFFFE is -2 and gives 3, and the escape sets 100. The running
    // value carries over from block to block: after 7, the block 0xF002 with two differences of 1
    // goes on to 8 and 9. Ending without a block of kind 0 is accepted, but ending inside a block
    // is reported.
    const BlockCase cases[] = {
        {"differences 5, -2, then the escape with 100",
         Concat({WordsBE({0x1003, 5, 0xFFFE, 0x8000}), I32BE(100), WordsBE({0x0000})}),
         {5, 3, 100}},
        {"a block of 300 words", Concat({block300, WordsBE({0x0000})}), ramp300},
        {"an escaped negative value, then a difference from it",
         Concat({WordsBE({0x1002, 0x8000}), I32BE(-70000), WordsBE({10, 0x0000})}),
         {-70000, -69990}},
        {"two blocks, the second of another kind",
         WordsBE({0x1001, 7, 0xF002, 1, 1, 0x0000}),
         {7, 8, 9}},
        {"a block of no words goes on to the next", WordsBE({0x1000, 0x1001, 4, 0x0000}), {4}},
        {"kind 0 ends the data, whatever follows", WordsBE({0x1001, 4, 0x0003, 1, 1, 1}), {4}},
        {"the file ends without kind 0", WordsBE({0x1002, 4, 4}), {4, 8}},
        {"a block cut short keeps its points", WordsBE({0x1005, 4, 4}), {4, 8}, true},
        {"an escape cut short keeps the points before it",
         Concat({WordsBE({0x1003, 4, 0x8000}), Bytes{0, 0}}),
         {4},
         true},
        {"half a word at the end", Concat({WordsBE({0x1002, 4}), Bytes{0}}), {4}, true},
        {"no data", {}, {}},
    };
    for (const BlockCase& c : cases) {
        DocumentFixture fx;
        auto doc = OpenTyped(fx, TypedFile(TypedHeaderOf("8"), c.data));
        // Points of this type start at index 1, so the number of points is also the index of the
        // last one.
        ASSERT_EQ(doc->m_lPoints, static_cast<int32_t>(c.raw.size())) << c.what;
        EXPECT_EQ(doc->m_lPointsShown, doc->m_lPoints) << c.what;
        // The array has its full size however few points are read. The checks of the entries
        // before and after the points rely on that.
        ASSERT_EQ(doc->m_pdSignal.size(), 400000u) << c.what;
        EXPECT_EQ(doc->m_pdSignal[0], 0.0) << c.what;
        for (size_t i = 0; i < c.raw.size(); ++i) {
            EXPECT_DOUBLE_EQ(doc->m_pdSignal[i + 1], c.raw[i] * kFourThirds)
                << c.what << " point " << i + 1;
        }
        // The entry after the last point must still be zero: nothing of a cut value or of later
        // data may be stored there.
        EXPECT_EQ(doc->m_pdSignal[c.raw.size() + 1], 0.0) << c.what;
        // Without points the load fails with the message that names the file;
        // a file that ends inside a block says so.
        const std::vector<std::string> endsEarly = {
            readermsg::EndsEarlyText("its last block of points is cut short")};
        // Having no points takes precedence over being cut short, so one message is expected at
        // most.
        const std::vector<std::string> expected =
            c.raw.empty() ? std::vector<std::string>{doc->NoPointsMessage()}
                          : (c.cutShort ? endsEarly : std::vector<std::string>{});
        EXPECT_EQ(fx.MessageTexts(), expected) << c.what;
    }
}

// The range comes from the header's largest and bottom values rather than from the points, which
// here reach only 4.
TEST(Type8File, TimesAndRangesFromTheHeader) {
    writers::TypedHeader h = TypedHeaderOf("8");
    h.startTimeMs = 1000;
    h.endTimeMs = 11000;
    h.largestRaw = 1000;
    h.bottomRaw = -50;
    h.pointCount = 999; // not used: the data define the count
    DocumentFixture fx;
    auto doc = OpenTyped(fx, TypedFile(h, writers::BlockDeltaData({1, 2, 3, 4})));
    EXPECT_EQ(doc->m_lPoints, 4);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 2.5f);  // (11000 - 1000) / 4 points, ms to s
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 1.0f); // the stored value x 0.001
    // The factor is 1.2 x 1.3333, the headroom and a rounded 4/3: 1000 gives 1599.96.
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1000 * 1.59996);
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, doc->m_dSignalMax);
    // The shown maximum is the whole part of 1599.96.
    EXPECT_EQ(doc->m_dShownMax, 1599.0);
    EXPECT_EQ(doc->m_dRangeMin, -50.0); // not multiplied by 4/3
    EXPECT_EQ(doc->m_bFromSeries8, 1);
    EXPECT_EQ(doc->m_bFromSeries81, 0);
    // The header's count is kept for reference although the four decoded points set m_lPoints.
    EXPECT_EQ(doc->m_lStoredPoints, 999);
    EXPECT_EQ(doc->m_strReaderName, "ReadType8File");
}

// The interval is the time span over the number of points read. With a span but no points the
// division would give infinity, so the interval has to stay 0.
TEST(Type8File, NoPointsGiveNoIntervalRatherThanADivisionByZero) {
    writers::TypedHeader h = TypedHeaderOf("8");
    h.endTimeMs = 5000;
    DocumentFixture fx;
    auto doc = OpenTyped(fx, TypedFile(h, WordsBE({0x0000})));
    EXPECT_EQ(doc->m_lPoints, 0);
    EXPECT_EQ(doc->m_fInterval, 0.0f);
}

// For these strings the first character decides, so "30" and "80" are read like "3" and "8". The
// type string itself is kept as stored.
TEST(Type8File, TypeStringsBeginningWith3ReadAsType8) {
    for (const char* type : {"3", "30", "8", "80"}) {
        DocumentFixture fx;
        BOOL result = FALSE;
        auto doc = OpenTyped(fx, TypedFile(TypedHeaderOf(type), writers::BlockDeltaData({3, 1})),
                             "/data/RUN1.CH", &result);
        EXPECT_TRUE(result) << type;
        EXPECT_EQ(doc->m_strReaderName, "ReadType8File") << type;
        EXPECT_EQ(doc->m_strTypeString, type);
        EXPECT_EQ(doc->m_lPoints, 2) << type;
    }
}

TEST(Type8File, StopsAtTheSignalArrayAndSaysSoOnce) {
    // Index 0 stays unused, so 399999 of these 400010 points fit and 11 are left out.
    std::vector<int32_t> points(400010);
    for (size_t i = 0; i < points.size(); ++i) {
        // A repeating pattern makes neighbours differ, so a shift by one index would show in the
        // last value.
        points[i] = static_cast<int32_t>(i % 7);
    }
    DocumentFixture fx;
    auto doc = OpenTyped(fx, TypedFile(TypedHeaderOf("8"), writers::BlockDeltaData(points)));
    ASSERT_EQ(doc->m_pdSignal.size(), 400000u);
    EXPECT_EQ(doc->m_lPoints, 399999); // indices 1 .. 399999
    // Index 399999 holds the element 399998 of the input, as points start at 1. Its value is
    // 399998 % 7 = 4, times 4/3.
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[399999], (399998 % 7) * kFourThirds);
    // The eleven points that do not fit give one message between them, and it names the capacity.
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_NE(fx.platform.m_messages[0].text.find("400000"), std::string::npos);
}

// --- Header texts (both types) --------------------------------------------------------

TEST(TypedChromatogramHeader, SixLinesWithTheirCaptions) {
    writers::TypedHeader h = TypedHeaderOf("8");
    // The blanks at both ends tell the raw copies of the name from the trimmed one.
    h.sampleName = "  Mix 10 ng ";
    DocumentFixture fx;
    // No data follow the header. The texts must be read all the same, although a load without
    // points fails.
    auto doc = OpenTyped(fx, TypedFile(h, {}));
    ASSERT_EQ(doc->m_nInfoLines, 6);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:        Mix 10 ng "); // type "8": the raw characters
    EXPECT_EQ(doc->m_strInfo[1], "Method:       ALKANES.M");   // seven blanks
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 3 May 21 9:15 am");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    jdoe");
    EXPECT_EQ(doc->m_strInfo[4], "Instrument:  GC-2");
    EXPECT_EQ(doc->m_strInfo[5], "Inlet:       FRONT");
    EXPECT_EQ(doc->m_strSampleName, "Mix 10 ng");
    EXPECT_STREQ(doc->m_szSampleName, "  Mix 10 ng ");
    EXPECT_EQ(doc->m_strSampleDesc, "Calibration standard");
    EXPECT_EQ(doc->m_strDataName, "GC DATA FILE");

    // The same header under the other type, to show that the first line differs only by the
    // trimming.
    h.typeString = "81";
    DocumentFixture fx81;
    auto doc81 = OpenTyped(fx81, TypedFile(h, {}));
    EXPECT_EQ(doc81->m_strInfo[0], "Sample:      Mix 10 ng"); // type "81": trimmed
    EXPECT_EQ(doc81->m_strInfo[1], "Method:       ALKANES.M");
}

// A sample name with a length byte that may disagree with it, and the two forms in which the
// document keeps it.
struct NameCase {
    const char* what;
    std::string name;
    int lengthByte;           // written over the sample name's length byte
    std::string line0;        // after the caption
    std::string szSampleName; // as the terminated copy holds it
};

// The name field takes 61 bytes from offset 25 whatever its length byte says, so the next field
// begins at 86. Reading only the name's own characters without skipping the rest would shift the
// fields after it.
TEST(TypedChromatogramHeader, SampleNameLengthsAndTheFieldsAfterIt) {
    const std::string n61(61, 'x');
    const std::string n10 = "Ten chars!";
    const NameCase cases[] = {
        {"61 characters fill the field: nothing is skipped", n61, 61, n61, std::string(60, 'x')},
        {"10 characters: the other 51 bytes are skipped", n10, 10, n10, n10},
        {"a length above the field is clamped to it", n61, 200, n61, std::string(60, 'x')},
        {"length 0", n10, 0, "", ""},
    };
    for (const NameCase& c : cases) {
        writers::TypedHeader h = TypedHeaderOf("8");
        h.sampleName = c.name;
        Bytes bytes = TypedFile(h, {});
        // Written into the finished file, since the writer gives the name its true length.
        bytes[24] = static_cast<uint8_t>(c.lengthByte);
        DocumentFixture fx;
        auto doc = OpenTyped(fx, bytes);
        EXPECT_EQ(doc->m_strInfo[0], "Sample:      " + c.line0) << c.what;
        EXPECT_EQ(std::string(doc->m_szSampleName), c.szSampleName) << c.what;
        // The last place of the buffer belongs to the terminator, so a name that fills all 61
        // bytes loses its last character in this copy.
        EXPECT_EQ(doc->m_szSampleName[CKelvorinDoc::kSampleNameChars - 1], '\0') << c.what;
        EXPECT_EQ(doc->m_strRawSampleName, c.line0) << c.what;
        // The fields after the name are read where they are.
        EXPECT_EQ(doc->m_strSampleDesc, "Calibration standard") << c.what;
        EXPECT_EQ(doc->m_strInfo[3], "Operator:    jdoe") << c.what;
    }
}

TEST(TypedChromatogramHeader, LengthBytesAboveTheirFieldsAreClamped) {
    // Fields filled to the last byte, so that nothing but the clamp ends them.
    writers::TypedHeader h = TypedHeaderOf("8");
    h.instrument = "ABCDEFGHI";
    h.method = "ABCDEFGHIJKLMNOPQRS";
    // These four bytes are the letters ABCD and follow directly on the method's 19. If the method
    // were read too far, they would appear at the end of its name.
    h.value248 = 0x41424344;
    Bytes bytes = TypedFile(h, {});
    // A length of 40 would run from the instrument's field at 209 across the inlet, which begins
    // at 218.
    bytes[208] = 40;  // instrument: a 9-byte field
    bytes[228] = 255; // method: a 19-byte field, followed by numbers
    DocumentFixture fx;
    auto doc = OpenTyped(fx, bytes);
    EXPECT_EQ(doc->m_strInstrument, "ABCDEFGHI");
    EXPECT_EQ(doc->m_strInfo[4], "Instrument:  ABCDEFGHI");
    EXPECT_EQ(doc->m_strInfo[5], "Inlet:       FRONT");
    EXPECT_EQ(doc->m_strMethodName, "ABCDEFGHIJKLMNOPQRS");
    // The number behind the method is still read from its own place, offset 248.
    EXPECT_EQ(doc->m_lHeaderValue, 0x41424344);
}

// --- Type "81": second differences --------------------------------------------------

writers::TypedHeader Header81(float startMs, int16_t numerator, int16_t denominator) {
    writers::TypedHeader h = TypedHeaderOf("81");
    h.startTimeMsSingle = startMs;
    // Ten minutes, which the test of the first index reads back as the run's end time.
    h.endTimeMsSingle = 600000.0f;
    // The two parts of the interval are signed here, so a test can also ask for a negative
    // interval.
    h.intervalNumerator = numerator;
    h.intervalDenominator = denominator;
    return h;
}

// The words after the header and the values they decode to, the first of them at index 0 as long
// as the start time is 0.
struct DifferenceCase {
    const char* what;
    Bytes data;
    std::vector<double> values; // from index 0, before the factor 1/7670
};

// Each word changes the step d, and d is then added to the value: 2, 2, 1 give d = 2, 4, 5 and the
// values 2, 6, 11. The word 0x7FFF is followed by six bytes holding a new value. That value is a
// point itself and sets d to 0, so after 1000 the words 5 and 0 give 1005 and 1010.
TEST(Type81File, DecodesSecondDifferencesAndRestarts) {
    const DifferenceCase cases[] = {
        {"2, 2, 1 give 2, 6, 11", WordsBE({0x0002, 0x0002, 0x0001}), {2, 6, 11}},
        {"the restart word sets the value from 48 bits and d = 0",
         Concat({WordsBE({0x0002, 0x0002, 0x7FFF}), Bytes{0, 0, 0, 0, 0x03, 0xE8},
                 WordsBE({0x0005, 0x0000})}),
         {2, 6, 1000, 1005, 1010}},
        {"48-bit values above 32 bits",
         Concat({WordsBE({0x7FFF}), Bytes{0x00, 0x01, 0, 0, 0, 0}, WordsBE({0xFFFF})}),
         {4294967296.0, 4294967295.0}},
        {"negative differences", WordsBE({0x000A, 0xFFF6, 0xFFFF}), {10, 10, 9}},
        {"a restart cut short ends the data",
         Concat({WordsBE({0x0003, 0x7FFF}), Bytes{0, 0, 0}}),
         {3}},
        {"an odd byte at the end is left", Concat({WordsBE({0x0003}), Bytes{0x01}}), {3}},
    };
    for (const DifferenceCase& c : cases) {
        DocumentFixture fx;
        auto doc = OpenTyped(fx, TypedFile(Header81(0.0f, 1, 5), c.data));
        // The values start at index 0, so the last index is one less than their number. A restart
        // without its six bytes, or a single odd byte, adds no point.
        ASSERT_EQ(doc->m_lPoints, static_cast<int32_t>(c.values.size()) - 1) << c.what;
        double largest = 0.0;
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_DOUBLE_EQ(doc->m_pdSignal[i], c.values[i] * kPer7670)
                << c.what << " index " << i;
            largest = std::max(largest, c.values[i]);
        }
        // The factor is 1.2 / 7670: the scale of the samples with a fifth of headroom. Unlike type
        // "8", the maximum comes from the decoded points.
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, largest * 0.00015645371577574965) << c.what;
        EXPECT_EQ(doc->m_dRangeMax, doc->m_dSignalMax) << c.what;
        EXPECT_EQ(doc->m_dShownMax, doc->m_dSignalMax) << c.what;
        EXPECT_EQ(doc->m_dRangeMin, 0.0) << c.what;
    }
}

// 60000 ms at half a second per point is index 120. The single difference of 4 keeps the step at
// 4, so the three points are 4, 8 and 12 at the indices 120 to 122.
TEST(Type81File, FirstPointSitsAtTheIndexOfItsTime) {
    DocumentFixture fx;
    auto doc =
        OpenTyped(fx, TypedFile(Header81(60000.0f, 1, 2), WordsBE({0x0004, 0x0000, 0x0000})));
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 1.0f); // minutes
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.5f);  // seconds
    EXPECT_FLOAT_EQ(doc->m_fRunEndTime, 10.0f);
    // The places before the start stay zero.
    EXPECT_EQ(doc->m_pdSignal[119], 0.0);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[120], 4 * kPer7670);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[122], 12 * kPer7670);
    EXPECT_EQ(doc->m_lPoints, 122); // the index of the last point
    EXPECT_EQ(doc->m_bFromSeries81, 1);
    EXPECT_EQ(doc->m_strReaderName, "ReadType81File");
    EXPECT_TRUE(fx.platform.m_messages.empty());
}

// A start and an interval from the header, and where the three values must go when the two give no
// usable index.
struct TimeCase {
    const char* what;
    float startMs;
    int16_t numerator, denominator;
    float interval;
    int32_t points; // m_lPoints after three values
    int32_t first;  // index of the first value, -1: none stored
};

// Where start / interval is negative, undefined or not a number, the values are placed from index
// 0, so the last index is 2. A start that is a proper number but too large is treated differently:
// 1e12 ms at 0.5 s is index 2e9, far beyond the 400000 entries, so nothing is stored and the user
// is told.
TEST(Type81File, StartTimesAndIntervalsThatNoIndexCanHold) {
    const TimeCase cases[] = {
        {"no interval (denominator 0)", 60000.0f, 1, 0, 0.0f, 2, 0},
        {"a negative interval", 60000.0f, -1, 2, -0.5f, 2, 0},
        {"a negative start", -60000.0f, 1, 2, 0.5f, 2, 0},
        {"a start that is not a number", std::nanf(""), 1, 2, 0.5f, 2, 0},
        {"a start beyond the signal array", 1.0e12f, 1, 2, 0.5f, 0, -1},
    };
    for (const TimeCase& c : cases) {
        DocumentFixture fx;
        auto doc = OpenTyped(
            fx, TypedFile(Header81(c.startMs, c.numerator, c.denominator), WordsBE({1, 0, 0})));
        EXPECT_FLOAT_EQ(doc->m_fInterval, c.interval) << c.what;
        // A start that is not a number must not reach the document, where it would spread into
        // each time computed from it.
        EXPECT_TRUE(std::isfinite(doc->m_fStartTime)) << c.what;
        EXPECT_EQ(doc->m_lPoints, c.points) << c.what;
        if (c.first >= 0) {
            // The first of the values 1, 2, 3 that the words 1, 0, 0 decode to.
            EXPECT_DOUBLE_EQ(doc->m_pdSignal[static_cast<size_t>(c.first)], kPer7670) << c.what;
        } else {
            EXPECT_EQ(doc->m_dSignalMax, 0.0) << c.what;
            EXPECT_EQ(fx.platform.m_messages.size(), 1u) << c.what;
        }
    }
}

// The last index is the first index plus the number of values less one. With no values that
// formula would give 119 for this start, or -1 for a start at 0, so the empty case needs its own
// answer.
TEST(Type81File, NoDataGiveNoPointsRatherThanMinusOne) {
    DocumentFixture fx;
    auto doc = OpenTyped(fx, TypedFile(Header81(60000.0f, 1, 2), {}));
    EXPECT_EQ(doc->m_lPoints, 0);
    EXPECT_EQ(doc->m_lPointsShown, 0);
}

TEST(Type81File, StopsAtTheSignalArrayAndSaysSoOnce) {
    // From about index 399900 on, only some 100 of the 200 points 1, 2, 3, ... fit.
    const float startMs = 399900.0f * 0.5f * 1000.0f;
    Bytes data = WordsBE({1});
    // 400 bytes are 200 words: the first sets the step to 1 and the zeros keep it, so the values
    // count up from 1 to 200.
    data.resize(400, 0);
    DocumentFixture fx;
    auto doc = OpenTyped(fx, TypedFile(Header81(startMs, 1, 2), data));
    EXPECT_EQ(doc->m_lPoints, 399999);
    // The start time passes through single precision, so the test looks for the first stored point
    // and accepts ten places either side of 399900.
    size_t first = 0;
    while (first < doc->m_pdSignal.size() && doc->m_pdSignal[first] == 0.0) {
        ++first;
    }
    ASSERT_GE(first, 399890u);
    ASSERT_LE(first, 399910u);
    // The values count up by 1 from the first point, so the last place holds the number of points
    // that fitted: 100 if the first is at 399900.
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[399999], static_cast<double>(399999 - first + 1) * kPer7670);
    EXPECT_EQ(fx.platform.m_messages.size(), 1u);
}

// --- Truncated files -------------------------------------------------------------------

TEST(TypedChromatogramFiles, EveryTruncationIsReadWithoutHarm) {
    for (const char* type : {"8", "81"}) {
        writers::TypedHeader h = TypedHeaderOf(type);
        h.startTimeMs = 0;
        h.endTimeMs = 4000;
        h.largestRaw = 100;
        // The jump to 70000 is too large for a 16-bit difference, so both encodings need an escape
        // or a restart, and some cuts can fall inside it.
        const Bytes data = std::string(type) == "81"
                               ? writers::SecondDifferenceData({5, 9, 70000, 12, 12, 3})
                               : writers::BlockDeltaData({5, 9, 70000, 12, 12, 3});
        // Type "8" data end with a block of kind 0, so a peak section can follow.
        const std::string text =
            std::string(type) == "8"
                ? writers::EmbeddedPeakSectionText("RUN1.PRC", {fixtures::PeakAt(1.0, "A")})
                : std::string();
        const Bytes full = TypedFile(h, data, text);
        // The listed lengths include places where header fields begin, such as the length bytes at
        // 24, 208 and 228, so that files also end exactly between two fields.
        const auto lengths = fixtures::TruncationLengths(
            full.size(), {0,   4,   24,  86,  148, 178, 208, 218, 228, 248,
                          252, 278, 282, 286, 290, 294, 298, 302, 530, 532},
            1022);
        for (const size_t length : lengths) {
            DocumentFixture fx;
            BOOL result = FALSE;
            auto doc = OpenTyped(fx, Bytes(full.begin(), full.begin() + static_cast<long>(length)),
                                 "/data/RUN1.CH", &result);
            // The type string needs its length byte and its characters: two bytes for "8", three
            // for "81". Below that there is no type to choose a reader by, and the other checks do
            // not apply.
            if (length < 1 + std::strlen(type)) {
                EXPECT_FALSE(result) << type << " " << length; // no type string
                continue;
            }
            // The load succeeds exactly when it has points, wherever the file was cut.
            EXPECT_EQ(result, doc->m_lPoints > 0 ? TRUE : FALSE) << type << " " << length;
            EXPECT_GE(doc->m_lPoints, 0) << type << " " << length;
            // Six values were written. Type "8" ends at index 6 and type "81" at index 5, so 6
            // bounds both.
            EXPECT_LE(doc->m_lPoints, 6) << type << " " << length;
            EXPECT_LE(doc->m_nPeaks, 1) << type << " " << length;
            // The interval comes from a division by header numbers or by the number of points, and
            // in a cut file either may be missing.
            EXPECT_TRUE(std::isfinite(doc->m_fInterval)) << type << " " << length;
            // A header cut short holds no points, and the user is told.
            if (length < 1024) {
                EXPECT_EQ(doc->m_lPoints, 0) << type << " " << length;
                const auto texts = fx.MessageTexts();
                // The text is searched for among the messages instead of being compared with the
                // whole list, since other messages may accompany it.
                EXPECT_NE(std::find(texts.begin(), texts.end(),
                                    readermsg::EndsEarlyText("its 1024-byte header is cut short")),
                          texts.end())
                    << type << " " << length;
            }
        }
    }
}

} // namespace
