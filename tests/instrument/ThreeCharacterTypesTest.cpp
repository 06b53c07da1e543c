// The typed chromatogram files with three-character type strings: their
// three encodings of points, the time axis and scale from the header, the
// UTF-16 texts, the checks that refuse a damaged header, cut files, and the
// data system's CSV peak reports beside the signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "fixtures/DocumentFixture.h"
#include "fixtures/ThreeCharacterFiles.h"
#include "fixtures/Truncation.h"
#include "fixtures/TypedChromatogramFiles.h"
#include "readers/ReaderMessages.h"

using fixtures::ThreeCharacterFileOf;
using fixtures::ThreeCharacterHeaderOf;

namespace {

// Stores the bytes in the fixture's in-memory file system and opens the document on them. The
// default path lies inside a .D directory with nothing beside the signal, so tests that use it
// load without peaks. The fixture stays with the caller, who reads the messages from it
// afterwards.
std::unique_ptr<CKelvorinDoc> OpenFile(DocumentFixture& fx, const Bytes& bytes,
                                       BOOL* result = nullptr,
                                       const std::string& path = "/data/RUN1.D/FID1A.ch") {
    fx.files.Add(path, bytes);
    return fx.Open(path, result);
}

// The flag is a pointer to a member, so one loop can check a different BOOL of the document for
// each row.
struct TypeCase {
    const char* type;
    const char* reader;
    BOOL CKelvorinDoc::*flag;
};

// Both the decoding test and the cut-file test run over this table. A row added here also needs
// ThreeCharacterHeaderOf and ThreeCharacterFileOf to know its type.
const TypeCase kTypes[] = {
    {"130", "ReadType130File", &CKelvorinDoc::m_bFromSeries130},
    {"179", "ReadType179File", &CKelvorinDoc::m_bFromSeries179},
    {"181", "ReadType181File", &CKelvorinDoc::m_bFromSeries181},
};

// Small steps, steps too large for 16 bits (escapes in the difference
// encodings) and values below zero.
const std::vector<int32_t> kCounts = {1000, 1003, 998, 250000, 249990, -40, -45, 7, 70000, 0};

// The same ten counts go through the three encodings and must give the same samples, so the
// expected numbers stand outside the table. They follow from the fixture header: scale 0.5, start
// 0 and 0.1 s between points.
TEST(ThreeCharacterTypes, ReadEachEncodingWithTheHeadersScaleAndTimes) {
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(t.type);
        DocumentFixture fx;
        BOOL result = FALSE;
        auto doc =
            OpenFile(fx, ThreeCharacterFileOf(ThreeCharacterHeaderOf(t.type), kCounts), &result);
        EXPECT_TRUE(result);
        EXPECT_EQ(doc->m_strReaderName, t.reader);
        // A unique_ptr has no ->* operator, so the document is dereferenced before the member
        // pointer is applied.
        EXPECT_EQ((*doc).*(t.flag), 1);
        EXPECT_EQ(doc->m_bFromSeries81 + doc->m_bFromSeries8, 0);
        // Integration and slice export read its samples as for the older types.
        EXPECT_TRUE(doc->SignalHoldsSamples());
        EXPECT_TRUE(fx.platform.m_messages.empty());

        // From time 0 the first point is at index 0; the count is the index
        // of the last point.
        EXPECT_EQ(doc->m_lFirstPointIndex, 0);
        // Ten points from index 0 end at index 9. This is an assertion, not an expectation,
        // because the loop below relies on the points being there.
        ASSERT_EQ(doc->m_lPoints, static_cast<int32_t>(kCounts.size()) - 1);
        EXPECT_EQ(doc->m_lPointsShown, doc->m_lPoints);
        ASSERT_GT(doc->m_pdSignal.size(), kCounts.size());
        for (size_t i = 0; i < kCounts.size(); ++i) {
            // The stored count times the scale: 250000 becomes 125000 and -40 becomes -20. The
            // values after the large steps also show that decoding carries on correctly from an
            // escape.
            EXPECT_DOUBLE_EQ(doc->m_pdSignal[i], kCounts[i] * 0.5) << "point " << i;
        }
        EXPECT_FLOAT_EQ(doc->m_fInterval, 0.1f);
        EXPECT_FLOAT_EQ(doc->m_fStartTime, 0.0f);
        // Nine gaps of 0.1 s make 0.9 s. The interval is kept in seconds but the start and end
        // times in minutes, hence the division by 60.
        EXPECT_FLOAT_EQ(doc->m_fEndTime, 0.9f / 60.0f);
        // The largest sample is 250000 x 0.5 = 125000, and the range leaves a fifth above it:
        // 150000.
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 250000 * 0.5);
        EXPECT_DOUBLE_EQ(doc->m_dRangeMax, doc->m_dSignalMax);
        EXPECT_DOUBLE_EQ(doc->m_dShownMax, doc->m_dSignalMax);
        EXPECT_EQ(doc->m_dRangeMin, 0.0);
        EXPECT_EQ(doc->m_dSignalScale, 0.5);
        EXPECT_EQ(doc->m_strTypeString, t.type);
        EXPECT_EQ(doc->m_strSystemVersion, "A.01.02 Rev. 3");
        EXPECT_EQ(doc->m_strSignalUnit, "pA");

        // The six lines are indexed next, so a wrong count has to stop the test here.
        ASSERT_EQ(doc->m_nInfoLines, 6);
        EXPECT_EQ(doc->m_strInfo[0], "Sample:      Mix 10 ng");
        EXPECT_EQ(doc->m_strInfo[1], "Method:       ALKANES.M");
        EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 03-May-21, 09:15:00");
        EXPECT_EQ(doc->m_strInfo[3], "Operator:    jdoe");
        EXPECT_EQ(doc->m_strInfo[4], "Instrument:  GC-2");
        EXPECT_EQ(doc->m_strInfo[5], "Signal:      FID1A, Front Signal (pA)");
        EXPECT_STREQ(doc->m_szSampleName, "Mix 10 ng");
        EXPECT_EQ(doc->m_strSampleName, "Mix 10 ng");
        EXPECT_EQ(doc->m_bHasPeaks, 0);
    }
}

// One header time axis and the place its first point must take. The interval in seconds is
// numerator / denominator, or is worked out from the times when that fraction cannot be used.
struct AxisCase {
    const char* what;
    double startMs;
    uint16_t numerator;
    uint16_t denominator;
    double endMs; // < 0: the span of the points at the interval
    float interval;
    int32_t firstIndex;
};

// The first index is the start time over the interval, rounded: 49.687 ms / 50 ms = 0.994 gives 1,
// where cutting off the decimals would give 0. One minute at 0.5 s gives 120. Without a usable
// fraction the interval is the time span over the gaps: (1800 - 1000) ms / 4 = 0.2 s, so a start
// at 1 s lands on index 5.
TEST(ThreeCharacterTypes, PlaceEachPointAtTheIndexOfItsTime) {
    constexpr size_t kPoints = 5;
    // The denominator 50000 shows that the field is unsigned: as a signed 16-bit number it would
    // be -15536 and the interval would be negative.
    const AxisCase cases[] = {
        {"from 0", 0.0, 1, 5, -1, 0.2f, 0},
        {"a start just short of one interval rounds to index 1", 49.687, 1, 20, -1, 0.05f, 1},
        {"a start a little past one interval", 52.0, 1, 20, -1, 0.05f, 1},
        {"one minute at 0.5 s", 60000.0, 1, 2, -1, 0.5f, 120},
        {"a denominator above 32767", 0.0, 10000, 50000, -1, 0.2f, 0},
        {"no fraction: the interval from the times and the count", 0.0, 0, 0, 400.0, 0.1f, 0},
        {"a zero denominator: the same", 1000.0, 1, 0, 1800.0, 0.2f, 5},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        writers::ThreeCharacterHeader h = ThreeCharacterHeaderOf("179");
        h.intervalNumerator = c.numerator;
        h.intervalDenominator = c.denominator;
        // The same count throughout: with the fixture's scale of 0.5 it reads as 5.0, which cannot
        // be mistaken for the zeros before the first point.
        std::vector<double> counts(kPoints, 10.0);
        h.startTimeMs = c.startMs;
        // Five points span four gaps, so 0.2 s from time 0 ends at 800 ms. The end has to agree
        // with the number of points, or the load would report a run that is cut or too long and
        // the check for no messages would fail.
        h.endTimeMs = c.endMs >= 0 ? c.endMs : c.startMs + (kPoints - 1) * 1000.0 * c.interval;
        DocumentFixture fx;
        auto doc = OpenFile(fx, writers::ThreeCharacterFile(h, writers::DoublePointData(counts)));
        EXPECT_TRUE(fx.platform.m_messages.empty());
        EXPECT_FLOAT_EQ(doc->m_fInterval, c.interval);
        EXPECT_EQ(doc->m_lFirstPointIndex, c.firstIndex);
        // The count is again the index of the last point, so the empty places before the start are
        // included: a first index of 120 gives 124.
        EXPECT_EQ(doc->m_lPoints, c.firstIndex + static_cast<int32_t>(kPoints) - 1);
        for (int32_t i = 0; i < c.firstIndex; ++i) {
            ASSERT_EQ(doc->m_pdSignal[static_cast<size_t>(i)], 0.0) << i;
        }
        EXPECT_EQ(doc->m_pdSignal[static_cast<size_t>(c.firstIndex)], 5.0);
        // Index x interval is the point's time, within half an interval.
        EXPECT_NEAR(c.firstIndex * c.interval, c.startMs / 1000.0, c.interval / 2);
        // The start time is the header's own, not index x interval: 49.687 ms stays 49.687 ms
        // although its point sits at index 1, which stands for 50 ms.
        EXPECT_FLOAT_EQ(doc->m_fStartTime, static_cast<float>(c.startMs / 60000.0));
    }
}

// A sample name as stored and as the document must give it back, both in UTF-8. The length byte
// can be made to disagree with the text.
struct TextCase {
    const char* what;
    std::string stored; // UTF-8, written as UTF-16
    int lengthByte;     // -1: the text's own length
    std::string read;
};

// The length byte counts 16-bit units, and the text ends at that length or at a zero character,
// whichever comes first. So length 200 on "Short" still reads "Short", and length 6 on "Sample 12"
// reads "Sample".
TEST(ThreeCharacterTypes, HeaderTextsAreUtf16) {
    const std::string longName(300, 'x');
    const TextCase cases[] = {
        {"plain", "Blank 3", -1, "Blank 3"},
        {"accents and a sign beyond Latin-1", "Probe \xC2\xB5g/L \xE2\x80\x93 \xC3\x84", -1,
         "Probe \xC2\xB5g/L \xE2\x80\x93 \xC3\x84"},
        {"a character beyond 16 bits (a surrogate pair)", "Run \xF0\x9F\x98\x80", -1,
         "Run \xF0\x9F\x98\x80"},
        {"a length byte past the text stops at its zero character", "Short", 200, "Short"},
        {"a length byte shorter than the text", "Sample 12", 6, "Sample"},
        {"a text longer than 255 characters keeps 255", longName, -1, std::string(255, 'x')},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        writers::ThreeCharacterHeader h = ThreeCharacterHeaderOf("181");
        h.sampleName = c.stored;
        h.sampleNameLength = c.lengthByte;
        DocumentFixture fx;
        auto doc = OpenFile(fx, ThreeCharacterFileOf(h, {1, 2, 3}));
        EXPECT_EQ(doc->m_strSampleName, c.read);
        EXPECT_EQ(doc->m_strInfo[0], "Sample:      " + c.read);
        // The name as a C string keeps at most 60 bytes and its terminator.
        EXPECT_EQ(std::string(doc->m_szSampleName), c.read.substr(0, 60));
    }
}

// The bytes are patched into a finished file because the writer takes UTF-8, and well-formed UTF-8
// cannot express half of a surrogate pair.
TEST(ThreeCharacterTypes, ALoneSurrogateBecomesTheReplacementCharacter) {
    Bytes bytes = ThreeCharacterFileOf(ThreeCharacterHeaderOf("179"), {1, 2});
    // The length byte of the sample name, in 16-bit units. The units follow from offset 859 with
    // the low byte first, so 00 D8 is 0xD800 and 41 00 is the letter A.
    bytes[858] = 2;
    bytes[859] = 0x00, bytes[860] = 0xD8; // a high surrogate without its low half
    bytes[861] = 'A', bytes[862] = 0;
    DocumentFixture fx;
    auto doc = OpenFile(fx, bytes);
    // EF BF BD is U+FFFD in UTF-8, and the letter after the bad unit must survive. The literal is
    // split because \xBD followed directly by A would be taken as one longer hexadecimal escape.
    EXPECT_EQ(doc->m_strSampleName, "\xEF\xBF\xBD"
                                    "A");
}

// A damaged file and the beginning of the message it must produce. Prefixes let the cases that
// fail the same check share one text.
struct RefusalCase {
    const char* what;
    Bytes bytes;
    std::string message; // the start of the message
};

// Overwrites eight bytes with the double, most significant byte first: 1.0 is stored as 3F F0 and
// six zero bytes. memcpy takes the bits as they are, so NaN and infinity arrive unchanged, and the
// shifts make the result independent of the host's byte order. The bytes come in by value, so the
// caller's file is not altered. The offset plus 8 must lie within them, as nothing checks it.
Bytes WithDoubleAt(Bytes bytes, size_t offset, double value) {
    uint64_t v;
    std::memcpy(&v, &value, sizeof v);
    for (int b = 0; b < 8; ++b) {
        bytes[offset + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (56 - 8 * b));
    }
    return bytes;
}

// A type "181" file of three points whose header carries exactly these times, in milliseconds,
// whether or not they fit the points.
Bytes WithTimes(double startMs, double endMs) {
    writers::ThreeCharacterHeader h = ThreeCharacterHeaderOf("181");
    h.startTimeMs = startMs;
    h.endTimeMs = endMs;
    return writers::ThreeCharacterFile(h, fixtures::EncodedCounts("181", {1, 2, 3}));
}

// Each file must be refused with one message, a FALSE result and an empty range. The four cuts
// shorter than 6144 bytes give the same message wherever they fall, even at 4735, inside the
// scale's own eight bytes at 4732. The header's length is therefore checked before its values are
// judged.
TEST(ThreeCharacterTypes, RefuseAHeaderThatDoesNotHold) {
    // The cut and bad-scale cases are made from this well-formed file, so the one change in each
    // is what gets it refused.
    const Bytes good = ThreeCharacterFileOf(ThreeCharacterHeaderOf("179"), {1, 2, 3});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    writers::ThreeCharacterHeader noFraction = ThreeCharacterHeaderOf("179");
    // Without the fraction the interval has to come from the time span over the number of gaps.
    // The case below that uses this header has a single point, hence no gap and no interval.
    noFraction.intervalNumerator = 0;
    const std::string cut = "This type \"179\" file is cut short: its header takes 6144 bytes";
    const std::string scale = "The signal scale factor in the header of this type \"179\" file";
    const std::string times = "The start and end times in the header of this type \"181\" file";
    // The start of 1e12 ms is finite and not negative, yet at 0.1 s per point it would be index
    // 1e10, which does not even fit a 32-bit index. It is refused with the same message as times
    // that are not numbers or are out of order.
    const RefusalCase cases[] = {
        {"the type string alone", Bytes(good.begin(), good.begin() + 4), cut},
        {"cut inside the texts", Bytes(good.begin(), good.begin() + 1000), cut},
        {"cut before the scale", Bytes(good.begin(), good.begin() + 4735), cut},
        {"one byte short of the header", Bytes(good.begin(), good.begin() + 6143), cut},
        {"scale NaN", WithDoubleAt(good, 4732, nan), scale},
        {"scale 0", WithDoubleAt(good, 4732, 0.0), scale},
        {"scale infinite", WithDoubleAt(good, 4732, -inf), scale},
        {"start NaN", WithTimes(nan, 100.0), times},
        {"start before 0", WithTimes(-50.0, 100.0), times},
        {"end before start", WithTimes(500.0, 100.0), times},
        {"end infinite", WithTimes(0.0, inf), times},
        {"a start that no signal array reaches", WithTimes(1e12, 1e12 + 200.0), times},
        {"header only", Bytes(good.begin(), good.begin() + 6144),
         "This type \"179\" file holds no signal points."},
        {"one point and no interval",
         writers::ThreeCharacterFile(noFraction, writers::DoublePointData({4.0})),
         readermsg::NoTimeAxisText("sampling interval")},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture fx;
        // Starts as TRUE, so a load that left the result unset would be caught.
        BOOL result = TRUE;
        auto doc = OpenFile(fx, c.bytes, &result);
        EXPECT_FALSE(result);
        // Exactly one message: the refusal must not be followed by a second one about the points
        // that were not read.
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        // rfind with position 0 can match only at the beginning, which makes it a test for the
        // prefix. The text itself is printed when it differs.
        EXPECT_EQ(fx.platform.m_messages[0].text.rfind(c.message, 0), 0u)
            << fx.platform.m_messages[0].text;
        EXPECT_EQ(doc->m_dRangeMax, 0.0); // nothing to draw
    }
}

// Every length of a cut file, for each encoding: the points it holds whole
// are read, the user is told the run is cut, nothing else is read.
TEST(ThreeCharacterTypes, ACutFileLoadsThePointsItHolds) {
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(t.type);
        // Ten points, among them steps too large for 16 bits, so that cuts can also fall inside an
        // escape.
        const Bytes full = ThreeCharacterFileOf(ThreeCharacterHeaderOf(t.type), kCounts);
        for (size_t length : fixtures::TruncationLengths(full.size(), {}, 6145)) {
            SCOPED_TRACE(length);
            DocumentFixture fx;
            BOOL result = FALSE;
            auto doc = OpenFile(fx, Bytes(full.begin(), full.begin() + static_cast<long>(length)),
                                &result);
            // Both signs of a refusal are required. A load that fails but leaves a range behind is
            // not excused here and stops at the assertion below.
            if (doc->m_dRangeMax == 0.0 && !result) {
                // Too little for one point: refused with its message.
                ASSERT_EQ(fx.platform.m_messages.size(), 1u);
                continue;
            }
            ASSERT_TRUE(result);
            // The run starts at time 0 and so at index 0, which makes the number of points one
            // more than the last index.
            const size_t points = static_cast<size_t>(doc->m_lPoints) + 1;
            ASSERT_LE(points, kCounts.size());
            for (size_t i = 0; i < points; ++i) {
                // A value whose bytes are partly cut off must not show up as a point: what is
                // loaded has to equal the original up to the last whole one.
                ASSERT_DOUBLE_EQ(doc->m_pdSignal[i], kCounts[i] * 0.5) << i;
            }
            // The message needs the intended length of the run, which the cut data cannot give. It
            // follows from the header: 0.9 s at 0.1 s per point is 9 gaps, so 10 points.
            if (points < kCounts.size()) {
                ASSERT_EQ(fx.platform.m_messages.size(), 1u);
                EXPECT_EQ(fx.platform.m_messages[0].text,
                          "This file ends before its run does: " + std::to_string(points) +
                              " of 10 points were read; the rest of the run is not shown.");
            } else {
                EXPECT_TRUE(fx.platform.m_messages.empty());
            }
        }
    }
}

TEST(ThreeCharacterTypes, DataAfterTheRunsEndAreNotPoints) {
    // Files of type "181" end with one more word after their last point.
    writers::ThreeCharacterHeader h = ThreeCharacterHeaderOf("181");
    // Makes the header's times span four points. Both files below are measured against that,
    // whatever the length of their data.
    fixtures::SpanPoints(h, 4);
    Bytes trailing =
        writers::ThreeCharacterFile(h, writers::SignedSecondDifferenceData({5, 6, 7, 8}));
    // One surplus word is normal for this type and must pass without a message, unlike the two
    // surplus points further down.
    trailing.push_back(0), trailing.push_back(0);
    {
        // A scope and fixture of its own, so that the messages of the two loads are counted apart.
        DocumentFixture fx;
        auto doc = OpenFile(fx, trailing);
        EXPECT_EQ(doc->m_lPoints, 3);
        EXPECT_TRUE(fx.platform.m_messages.empty());
    }
    // More points than the times give: the run is what the times say.
    const Bytes more =
        writers::ThreeCharacterFile(h, writers::SignedSecondDifferenceData({5, 6, 7, 8, 9, 10}));
    DocumentFixture fx;
    auto doc = OpenFile(fx, more);
    EXPECT_EQ(doc->m_lPoints, 3);
    // The fourth point, 8 x 0.5. The points 9 and 10 are the two that the message counts.
    EXPECT_EQ(doc->m_pdSignal[3], 4.0);
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_EQ(fx.platform.m_messages[0].text,
              "This file holds more points than its start and end times take; the 2 points after "
              "the end of the run are not shown.");
}

// --- The data system's peak reports ----------------------------------------------

// A run directory with two signals, the peaks of each in its own report.
struct ReportRun {
    // The fixture is a member, so a test can still remove, replace or add files before it opens
    // the document.
    DocumentFixture fx;
    std::vector<int32_t> counts;

    // The first argument chooses UTF-16 or 8-bit reports, the second the spelling of the
    // overview's file name.
    explicit ReportRun(bool utf16 = true, const std::string& overviewName = "Report00.CSV") {
        // 0.05 s per point for 4 minutes, peaks at 1.25 and 2.5 minutes.
        for (int i = 0; i < 4800; ++i) {
            // Minutes, at 1200 points per minute: the peaks have their tops at indices 1500 and
            // 3000.
            const double t = i * 0.05 / 60.0;
            // The cast drops the fraction, so the level is exactly 100 once a tail falls below 1.
            // For the larger peak that is at about 0.01 x sqrt(ln 9000) = 0.030 minutes from its
            // top, well inside the 0.06 that the tests allow for the baseline.
            counts.push_back(static_cast<int32_t>(100 +
                                                  5000 * std::exp(-std::pow((t - 1.25) / 0.01, 2)) +
                                                  9000 * std::exp(-std::pow((t - 2.5) / 0.01, 2))));
        }
        writers::ThreeCharacterHeader h = ThreeCharacterHeaderOf("179");
        h.intervalDenominator = 20;
        // With scale 1 the samples equal the counts, so tests can compare them with 100.0 exactly.
        h.scale = 1.0;
        fx.files.Add("/data/RUN.D/FID1A.ch", ThreeCharacterFileOf(h, counts));
        auto text = [utf16](const std::string& s) {
            return utf16 ? writers::Utf16WithMark(s) : Bytes(s.begin(), s.end());
        };
        // The place in this list gives the number of the report: FID1 A is second, so its peaks
        // are in REPORT02.CSV. The blank in the listed name must not keep it from matching
        // FID1A.ch.
        fx.files.Add("/data/RUN.D/" + overviewName,
                     text(writers::ReportOverviewText("Mix", {"TCD2 B, ", "FID1 A, "})));
        // Not in time order: the reader sorts them.
        fx.files.Add("/data/RUN.D/REPORT02.CSV", text(writers::SignalReportText({
                                                     {2.5, "BB", 0.02, 900.0, 9000.0},
                                                     {1.25, "BV", 0.02, 500.0, 5000.0},
                                                 })));
        // Belongs to the other signal. Were it taken by mistake, one peak at 3.0 minutes would
        // appear instead of two.
        fx.files.Add("/data/RUN.D/REPORT01.CSV",
                     text(writers::SignalReportText({{3.0, "BB", 0.02, 1.0, 1.0}})));
    }
};

// The reports must give the same peaks in either encoding, sorted by time although the file lists
// 2.5 before 1.25.
TEST(ThreeCharacterTypes, PeaksComeFromTheReportOfTheirSignal) {
    for (const bool utf16 : {true, false}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "8-bit");
        ReportRun run(utf16);
        auto doc = run.fx.Open("/data/RUN.D/FID1A.ch");
        EXPECT_TRUE(run.fx.platform.m_messages.empty());
        ASSERT_EQ(doc->m_nPeaks, 2);
        EXPECT_EQ(doc->m_bHasPeaks, 1);
        EXPECT_EQ(doc->m_nNamedPeaks, 0);
        const double times[] = {1.25, 2.5};
        const char* texts[] = {"1.250", "2.500"};
        for (size_t i = 0; i < 2; ++i) {
            // Peak times are held in seconds, so 1.25 minutes becomes 75, while the baseline times
            // checked below are in minutes.
            EXPECT_FLOAT_EQ(doc->m_pfPeakTime[i], static_cast<float>(times[i] * 60.0));
            EXPECT_EQ(doc->m_pstrPeakTimeText[i], texts[i]);
            EXPECT_EQ(doc->m_pnPeakUnnamed[i], 1);
            // The report has no baseline: it runs between the valleys of the
            // trace either side, here the flat level of 100 where the peak
            // begins and ends, within three widths of the peak.
            const auto at = [&](double minutes) {
                // Rounds to the nearest point, because a product such as 1499.9999 would otherwise
                // be cut to the point before.
                return doc->m_pdSignal[static_cast<size_t>(std::lround(minutes * 1200.0))];
            };
            EXPECT_LT(doc->m_pdBaseStartTime[i], times[i] - 0.01);
            // Three times the reported width of 0.02 minutes, the farthest the search for a valley
            // may go.
            EXPECT_GE(doc->m_pdBaseStartTime[i], times[i] - 0.06);
            EXPECT_GT(doc->m_pdBaseStopTime[i], times[i] + 0.01);
            EXPECT_LE(doc->m_pdBaseStopTime[i], times[i] + 0.06);
            EXPECT_EQ(doc->m_pdBaseStartValue[i], 100.0);
            EXPECT_EQ(doc->m_pdBaseStopValue[i], 100.0);
            EXPECT_EQ(at(doc->m_pdBaseStartTime[i]), 100.0);
            EXPECT_EQ(at(doc->m_pdBaseStopTime[i]), 100.0);
            // One point further in, the trace is already above 100. The baseline therefore ends at
            // the flat points nearest the peak, not somewhere out on the level stretch.
            EXPECT_GT(at(doc->m_pdBaseStartTime[i] + 1.0 / 1200), 100.0);
            EXPECT_GT(at(doc->m_pdBaseStopTime[i] - 1.0 / 1200), 100.0);
            // The peak time is the trace's top there.
            const size_t top = static_cast<size_t>(doc->m_pfPeakTime[i] / doc->m_fInterval);
            // Ten points are 0.0083 minutes, where the peak is down to about half its height: near
            // 2600 against 5100 for the first one.
            EXPECT_GT(doc->m_pdSignal[top], doc->m_pdSignal[top - 10]);
            EXPECT_GT(doc->m_pdSignal[top], doc->m_pdSignal[top + 10]);
        }
    }
}

// A missing or unusable report is not an error: the signal opens without peaks and without a
// message.
TEST(ThreeCharacterTypes, NoReportForTheSignalMeansNoPeaks) {
    struct Case {
        const char* what;
        std::function<void(MemoryFileSystem&)> change;
        int16_t peaks;
    };
    // The changes are applied to a complete run whose overview is spelled in lower case, so they
    // have to use that spelling. The first case changes nothing and shows that the other cases
    // lose their peaks through their change alone.
    const Case cases[] = {
        {"names in another case are found", [](MemoryFileSystem&) {}, 2},
        {"no overview", [](MemoryFileSystem& f) { f.Remove("/data/RUN.D/report00.csv"); }, 0},
        {"no report of the signal",
         [](MemoryFileSystem& f) { f.Remove("/data/RUN.D/REPORT02.CSV"); }, 0},
        {"the signal not listed",
         [](MemoryFileSystem& f) {
             // REPORT02.CSV is still there, but without an entry in the overview nothing ties it
             // to this signal.
             f.Add("/data/RUN.D/report00.csv", writers::ReportOverviewText("Mix", {"TCD2 B, "}));
         },
         0},
        {"a report without peak rows",
         [](MemoryFileSystem& f) {
             f.Add("/data/RUN.D/REPORT02.CSV", std::string("\"Peak\",\"RT\"\r\n\r\n"));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRun run(true, "report00.csv");
        c.change(run.fx.files);
        auto doc = run.fx.Open("/data/RUN.D/FID1A.ch");
        EXPECT_EQ(doc->m_nPeaks, c.peaks);
        EXPECT_EQ(doc->m_bHasPeaks, c.peaks > 0 ? 1 : 0);
        EXPECT_TRUE(run.fx.platform.m_messages.empty());
    }
}

// The text report holds the signals in one file, so the reader has to find the section of its own
// signal, first or second, and take no peaks when there is none.
TEST(ThreeCharacterTypes, WithoutCsvReportsTheTextReportGivesThePeaks) {
    struct Case {
        const char* what;
        bool utf16;
        std::vector<std::pair<std::string, std::vector<writers::ReportRow>>> signals;
        int16_t peaks;
    };
    // The type "VB S" contains a blank. Splitting the row at blanks alone would shift the width
    // and the columns after it.
    const std::vector<writers::ReportRow> rows = {{1.25, "BV", 0.02, 500.0, 5000.0},
                                                  {2.5, "VB S", 0.02, 900.0, 9000.0}};
    const Case cases[] = {
        {"UTF-16, the signal second",
         true,
         {{"TCD2 B, ", {{3.0, "BB", 0.02, 1, 1}}}, {"FID1 A, ", rows}},
         2},
        {"8-bit, the signal alone", false, {{"FID1 A, Front Signal", rows}}, 2},
        {"the signal not in the report", true, {{"TCD2 B, ", rows}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRun run;
        // Removing the overview is enough to put the CSV reports out of use, although REPORT01.CSV
        // and REPORT02.CSV remain.
        run.fx.files.Remove("/data/RUN.D/Report00.CSV");
        const std::string text = writers::TextReportText(c.signals);
        run.fx.files.Add("/data/RUN.D/REPORT.TXT",
                         c.utf16 ? writers::Utf16WithMark(text) : Bytes(text.begin(), text.end()));
        auto doc = run.fx.Open("/data/RUN.D/FID1A.ch");
        ASSERT_EQ(doc->m_nPeaks, c.peaks);
        for (int16_t i = 0; i < c.peaks; ++i) {
            const auto k = static_cast<size_t>(i);
            // The text prints 3 decimals of the time and 4 of the width.
            EXPECT_FLOAT_EQ(doc->m_pfPeakTime[k], static_cast<float>(rows[k].retentionMin * 60));
            EXPECT_EQ(doc->m_pstrPeakTimeText[k], i == 0 ? "1.250" : "2.500");
            // The width has to come through from the text as well: the limit of 0.06 is three
            // times the 0.02 of these rows.
            EXPECT_GE(doc->m_pdBaseStartTime[k], rows[k].retentionMin - 0.06);
            EXPECT_LE(doc->m_pdBaseStopTime[k], rows[k].retentionMin + 0.06);
        }
    }
}

TEST(ThreeCharacterTypes, TheCsvReportsComeBeforeTheTextReport) {
    ReportRun run;
    // A peak at a time that is in no CSV report, so the result tells which source was read: 75 s
    // from the CSV, 210 s from this text.
    const std::string text = writers::TextReportText({{"FID1 A, ", {{3.5, "BB", 0.02, 1, 1}}}});
    run.fx.files.Add("/data/RUN.D/Report.TXT", writers::Utf16WithMark(text));
    auto doc = run.fx.Open("/data/RUN.D/FID1A.ch");
    ASSERT_EQ(doc->m_nPeaks, 2);
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], 75.0f);
}

TEST(ThreeCharacterTypes, AReportLongerThanThePeakTableStopsAtItsCapacity) {
    ReportRun run;
    std::vector<writers::ReportRow> rows;
    // Five rows more than the table holds. They lie 0.0009 minutes apart, 1.08 points of the
    // trace, so neighbours do not share a time.
    for (int i = 0; i < CKelvorinDoc::kMaxPeaks + 5; ++i) {
        rows.push_back({0.01 + i * 0.0009, "BB", 0.0005, 1.0, 1.0});
    }
    run.fx.files.Add("/data/RUN.D/REPORT02.CSV", writers::SignalReportText(rows));
    auto doc = run.fx.Open("/data/RUN.D/FID1A.ch");
    EXPECT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks);
    // One message for the five rows left out, not one for each.
    ASSERT_EQ(run.fx.platform.m_messages.size(), 1u);
    EXPECT_EQ(run.fx.platform.m_messages[0].text, readermsg::PeakLimitText());
    // The entry after the last peak stays clear for the display.
    EXPECT_EQ(doc->m_pfPeakTime[static_cast<size_t>(CKelvorinDoc::kMaxPeaks)], 0.0f);
}

// The peak file shares the signal's base name and holds one named peak, while the reports hold two
// without names. A count of 1 with the label shows that the sources are not mixed.
TEST(ThreeCharacterTypes, APeakFileBesideTheSignalComesFirst) {
    ReportRun run;
    run.fx.files.Add("/data/RUN.D/FID1A.PRC",
                     writers::PeakReportText("FID1A", {fixtures::PeakAt(0.5, "Octane")}));
    auto doc = run.fx.Open("/data/RUN.D/FID1A.ch");
    ASSERT_EQ(doc->m_nPeaks, 1);
    EXPECT_EQ(doc->m_nNamedPeaks, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Octane");
}

} // namespace
