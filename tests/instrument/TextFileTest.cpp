// Text chromatogram exports.
#include <gtest/gtest.h>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "tools/writers/TextRunWriter.h"

namespace {

using writers::TextRun;

// A run small enough to check by hand: 5 points over a run length of 600, with 12.25 as the
// largest and -4 below zero. Tests that need other counts change a copy of it before writing it
// out.
TextRun SmallExport() {
    TextRun run;
    run.requestNumber = "R-2024-117";
    run.method = "BTEX fast";
    run.sampleName = "ABC 12";
    run.dateTime = "14-MAR-2024 09:30";
    run.runLength = 600.0;
    run.points = {5.5, 12.25, 3, -4, 0.5};
    return run;
}

// Puts the text into the fixture's in-memory files under the path, then opens it through LoadRun,
// naming ReadTextFile as the reader and passing on the messages the caller expects. By default
// that list is empty.
std::unique_ptr<CKelvorinDoc> Load(DocumentFixture& fx, const std::string& text,
                                   const std::string& path = "/data/EXPORT.TXT",
                                   const std::vector<std::string>& messages = {}) {
    fx.files.Add(path, text);
    return LoadRun(fx, path, "ReadTextFile", 0, messages);
}

TEST(TextFile, ReadsTheHeaderValuesAndThePointsFromIndex0) {
    DocumentFixture fx;
    auto doc = Load(fx, writers::WriteTextRun(SmallExport()), "/data/export.txt");

    // The info lines have an order of their own: sample, method, date, request number. Each label
    // is padded to 13 characters so that the values line up.
    EXPECT_EQ(doc->m_nInfoLines, 4);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      ABC 12");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      BTEX fast");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 14-MAR-2024 09:30");
    EXPECT_EQ(doc->m_strInfo[3], "Request Num: R-2024-117");
    EXPECT_EQ(doc->m_strSampleName, "ABC 12");
    EXPECT_EQ(doc->m_bFromResultFile, 1);
    EXPECT_EQ(doc->m_bMassSpec, 0);

    ASSERT_EQ(doc->m_lPoints, 5);
    // The sixth value lies one past the last point and has to be 0, which shows that nothing is
    // stored beyond the count.
    const double points[] = {5.5, 12.25, 3, -4, 0.5, 0.0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(doc->m_pdSignal[i], points[i]) << i;
    }
    // The signal array has its full size even for 5 points; the limit of 69999 points tested
    // further down follows from it.
    EXPECT_EQ(doc->m_pdSignal.size(), 70000u);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 120.0f); // 600 / 5
    // Times are checked from index 1, while the signal above starts at index 0. The first time is
    // 0 and the last, at index 5, is the run length.
    EXPECT_EQ(doc->m_pfTime[1], 0.0f);
    EXPECT_EQ(doc->m_pfTime[5], 600.0f);
    // 1.2 × the largest point for the full scale and the signal maximum both.
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, 1.2 * 12.25);
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 12.25);
    EXPECT_DOUBLE_EQ(doc->m_dShownMax, 1.2 * 12.25);
    // The lower end of the range stays 0 although the smallest point is -4.
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
}

TEST(TextFile, TheIntervalIsTheRunLengthOverThePointCount) {
    DocumentFixture fx;
    TextRun run = SmallExport();
    // 1200 points over the same 600 give an interval of 600 / 1200 = 0.5, and the last time is
    // still the run length.
    run.points.assign(1200, 1.0);
    auto doc = Load(fx, writers::WriteTextRun(run));
    EXPECT_EQ(doc->m_lPoints, 1200);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.5f);
    EXPECT_EQ(doc->m_pfTime[1200], 600.0f);
}

TEST(TextFile, TakesKeyValueNumbersTwoCharactersAfterTheLastEquals) {
    struct Case {
        const char* line;
        int32_t points;
    };
    // In "Points = 500" the number starts two characters after the "=", past the "=" itself and
    // one blank. A line that yields no number counts as 0 points, and the file still opens.
    const Case cases[] = {
        {"Points = 500", 500},   {"a = b = 500", 500}, // the last "="
        {"Points = 12 pts", 12},                       // the leading number
        {"Points =  7", 7},                            // further blanks are skipped
        {"Points 500", 0},                             // no "=": no number
        {"Points =", 0},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        // The count is the seventh line, after the title, four quoted lines and the run length.
        // The 600 data lines exceed the largest count tested, so the result comes from the header
        // and not from the end of the file.
        std::string text =
            "Export\n'1'\n'M'\n'S'\n'D'\nRun Length = 600\n" + std::string(c.line) + "\n";
        for (int i = 0; i < 600; ++i) {
            text += "1\n";
        }
        auto doc = Load(fx, text);
        EXPECT_EQ(doc->m_lPoints, c.points) << c.line;
    }
}

TEST(TextFile, TakesTheTextBetweenTheFirstAndTheLastQuote) {
    struct Case {
        const char* line;
        const char* value;
    };
    // Quotes inside the outer pair belong to the value, so "'a' and 'b'" gives "a' and 'b". With a
    // single quote the first and the last are the same one, and the value is empty, as it is with
    // none.
    const Case cases[] = {
        {"Sample Name: 'ABC 12'", "ABC 12"}, {"Sample: 'it's done'", "it's done"},
        {"'a' and 'b'", "a' and 'b"},        {"Sample Name: ''", ""},
        {"Sample Name: 'unclosed", ""},      {"Sample Name: none", ""},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        auto doc =
            Load(fx, "Export\n'1'\n'M'\n" + std::string(c.line) + "\n'D'\nT = 10\nN = 1\n4\n");
        EXPECT_EQ(doc->m_strSampleName, c.value) << c.line;
        EXPECT_EQ(doc->m_strInfo[0], std::string("Sample:      ") + c.value);
    }
}

TEST(TextFile, ReadsDataLinesInPiecesOf14Characters) {
    DocumentFixture fx;
    auto doc = Load(fx, "E\n'1'\n'M'\n'S'\n'D'\nT = 10\nN = 4\n12345678901234567\r\n7\n8\n9\n");
    ASSERT_EQ(doc->m_lPoints, 4);
    EXPECT_EQ(doc->m_pdSignal[0], 12345678901234.0);
    EXPECT_EQ(doc->m_pdSignal[1], 567.0);
    EXPECT_EQ(doc->m_pdSignal[2], 7.0);
    EXPECT_EQ(doc->m_pdSignal[3], 8.0);
    EXPECT_EQ(doc->m_pdSignal[4], 0.0);
}

TEST(TextFile, LinesThatAreNoNumbersGiveZero) {
    DocumentFixture fx;
    // A blank line or plain text still takes up a point, so 2.5e1 lands at index 2 as 25 and the
    // later values keep their places.
    auto doc = Load(fx, "E\n'1'\n'M'\n'S'\n'D'\nT = 10\nN = 4\nabc\n\n  2.5e1\n-x\n");
    ASSERT_EQ(doc->m_lPoints, 4);
    EXPECT_EQ(doc->m_pdSignal[0], 0.0);
    EXPECT_EQ(doc->m_pdSignal[1], 0.0);
    EXPECT_EQ(doc->m_pdSignal[2], 25.0);
    EXPECT_EQ(doc->m_pdSignal[3], 0.0);
}

TEST(TextFile, CountsOnlyThePointsThatAreThere) {
    struct Case {
        double declared;
        size_t present;
        int32_t points;
        float interval;
        bool cut; // more points in the file than the array takes
    };
    // The interval divides by the declared count even when fewer points are read: 600 / 10 = 60
    // with 4 present. A count of zero or less gives interval 0 instead of a division.
    const Case cases[] = {
        {10, 4, 4, 60.0f, false}, // the file ends first; the interval is the header's
        {0, 4, 0, 0.0f, false},   // no points, no interval
        {-3, 4, 0, 0.0f, false},
        {80000, 70005, 69999, 600.0f / 80000, true},  // the array keeps its last element free
        {80000, 69999, 69999, 600.0f / 80000, false}, // all there is fits
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        TextRun run = SmallExport();
        run.points.assign(c.present, 2.0);
        // Sets the count in the header apart from the number of points written, so that the two
        // can disagree.
        run.declaredPoints = c.declared;
        run.lineEnd = "\n";
        std::vector<std::string> messages;
        if (c.cut) {
            messages.push_back("This file holds more points than the signal array takes (69999); "
                               "the points after them are not shown.");
        }
        auto doc = Load(fx, writers::WriteTextRun(run), "/data/EXPORT.TXT", messages);
        EXPECT_EQ(doc->m_lPoints, c.points) << c.declared;
        EXPECT_FLOAT_EQ(doc->m_fInterval, c.interval) << c.declared;
    }
}

TEST(TextFile, TruncatedFilesNeverOverrun) {
    const std::string text = writers::WriteTextRun(SmallExport());
    // A shortened file may lose points, but it must still open without a message and never report
    // more than the 5 of the whole file.
    for (size_t length : TruncationLengths(text.size(), 1)) {
        DocumentFixture fx;
        auto doc = Load(fx, text.substr(0, length));
        EXPECT_LE(doc->m_lPoints, 5);
    }
}

} // namespace
