// Text exports of other data systems: a header block, then a table of
// numbers, in the separators, decimal marks, line ends and encodings that
// real exports use. Each reaches the delimited-text reader where the open
// sequence would otherwise refuse the file (or after the TXT reader found
// nothing in a .TXT file).
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/DocumentFixture.h"
#include "readers/instrument/DelimitedText.h"

namespace {

// Puts the byte-order mark in front and widens every byte to a 16-bit unit whose high byte is
// zero, so it suits the plain ASCII literals used here and not text that is already UTF-8.
Bytes Utf16(const std::string& ascii, bool bigEndian) {
    Bytes b = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
    for (char c : ascii) {
        const auto u = static_cast<uint8_t>(c);
        if (bigEndian) {
            b.push_back(0);
            b.push_back(u);
        } else {
            b.push_back(u);
            b.push_back(0);
        }
    }
    return b;
}

// Copies the characters as they are, without a closing zero byte and without touching line ends,
// so the CR, LF and CR LF cases reach the reader exactly as written.
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// One export and what the reader should make of it. The interval is in seconds while the start
// time is in minutes, as in the document, so a file with its times in minutes has its step
// multiplied by 60 and one in seconds has its first time divided by 60.
struct Layout {
    const char* what;
    const char* path;
    Bytes bytes;
    // Counted from 1. It may be larger than the number of channels in the file; the first channel
    // is then expected, along with one message.
    int channel; // m_nTextChannel
    // Expected: points, seconds per point, first time (minutes), two samples.
    int32_t points;
    double interval;
    double startMinutes;
    // The values of the first and the last point after any multiplier from the header has been
    // applied.
    double first, last;
    const char* sample;
    const char* method;
    const char* channelLine; // "" when there is none
};

TEST(DelimitedText, ReadsTheLayoutsOfRealExports) {
    const std::string tabHeader = "Sample Name\tMix 1\nInstrument Method\tFast FID\n"
                                  "Injection Date\t26.05.2017\nInjection Time\t16:52:02\n"
                                  "Operator\tAnna\nDetector\tFID1\n\n";
    // Some of the numbers: steps of 0.01 min give 0.6 s, steps of 0,25 min give 15 s, and a rate
    // of 5 Hz gives 0.2 s. A time column without a unit counts as minutes, so a step of 1 is 60 s.
    // In the stacked file the header gives 3 and 2 points, so the second channel starts at the
    // fourth number; its rate of 2 Hz gives 0.5 s, and its multiplier of 2 turns 40 and 50 into 80
    // and 100.
    const Layout layouts[] = {
        {"tab, time in minutes, LF", "/data/RUN.TXT",
         Text(tabHeader + "Chromatogram Data:\nTime (min)\tValue (pA)\n0.00\t1.5\n0.01\t2.5\n"
                          "0.02\t4.0\n0.03\t2.0\n"),
         1, 4, 0.6, 0.0, 1.5, 2.0, "Mix 1", "Fast FID", "Channel:     1 of 1: Value (pA)"},
        {"comma, time in seconds, CR LF, a step column", "/data/run.csv",
         Text("Sample: S 2\r\nMethod: M 2\r\n\r\nTime (s),Step (s),Signal\r\n10,n.a.,5\r\n"
              "10.5,0.5,6\r\n11,0.5,7\r\n"),
         1, 3, 0.5, 10.0 / 60.0, 5.0, 7.0, "S 2", "M 2", "Channel:     1 of 1: Signal"},
        {"semicolon, decimal comma, CR only", "/data/run.dat",
         Text("Sample name;Komma\rMethod;Nass\rZeit (min);Wert\r0,5;1,25\r0,75;2,5\r1,0;-0,5\r"), 1,
         3, 15.0, 0.5, 1.25, -0.5, "Komma", "Nass", "Channel:     1 of 1: Wert"},
        {"one number a line, decimal comma, the rate in the header", "/data/run.asc",
         Text("Sample ID:\tRated\nSampling Rate:\t5\tHz\n1,5\n2\n2,5\n"), 1, 3, 0.2, 0.0, 1.5, 2.5,
         "Rated", "", ""},
        {"UTF-16LE with a byte-order mark", "/data/RUN.TXT",
         Utf16("Sample Name\tWide\r\nTime (min)\tmAU\r\n0\t1\r\n0.5\t3\r\n1\t2\r\n", false), 1, 3,
         30.0, 0.0, 1.0, 2.0, "Wide", "", "Channel:     1 of 1: mAU"},
        {"UTF-16BE with a byte-order mark", "/data/run.csv",
         Utf16("Sample Name,Big\nTime,Signal\n0,1\n1,2\n", true), 1, 2, 60.0, 0.0, 1.0, 2.0, "Big",
         "", "Channel:     1 of 1: Signal"},
        {"Latin-1, blanks between the columns", "/data/run.prn",
         Bytes{'S', 'a', 'm', 'p', 'l', 'e',  ':', ' ', 'C', 0xE9, '1', '\n', '0',
               '.', '0', ' ', ' ', '7', '\n', '0', '.', '1', ' ',  ' ', '8',  '\n'},
         1, 2, 6.0, 0.0, 7.0, 8.0,
         "C\xC3\xA9"
         "1",
         "", ""},
        {"two channels as columns, the second chosen", "/data/two.csv",
         Text("Sample Name,Pair\nTime (min),FID,TCD\n0,1,10\n0.1,2,20\n0.2,3,30\n"), 2, 3, 6.0, 0.0,
         10.0, 30.0, "Pair", "", "Channel:     2 of 2: TCD"},
        {"two channels one after the other, the second chosen, multipliers", "/data/two.asc",
         Text("Sample ID:\tStacked\nSampling Rate:\t10\t2\tHz\nTotal Data Points:\t3\t2\tPts.\n"
              "Y Axis Title:\tpA\tmV\nY Axis Multiplier:\t0.5\t2\n1\n2\n3\n40\n50\n"),
         2, 2, 0.5, 0.0, 80.0, 100.0, "Stacked", "", "Channel:     2 of 2: mV"},
        {"a row of quoted keys over a row of quoted values, CR only", "/data/run.arw",
         Text("\"SampleName\"\t\"Channel\"\t\"Instrument Method Name\"\r\"14\"\t\"ChA\"\t\"SEC\"\r"
              "0\t0\r0.5\t1\r1\t4\r"),
         1, 3, 30.0, 0.0, 0.0, 4.0, "14", "SEC", "Channel:     1 of 1: ChA"},
        {"a footer after the table, a channel beyond the file's", "/data/run.csv",
         Text("Time,Signal\n0,1\n1,2\n2,3\nEnd of data\nTotal,6\n"), 5, 3, 60.0, 0.0, 1.0, 3.0, "",
         "", "Channel:     1 of 1: Signal"},
    };
    for (const Layout& c : layouts) {
        SCOPED_TRACE(c.what);
        DocumentFixture fx;
        fx.files.Add(c.path, c.bytes);
        auto doc = fx.MakeDocument(c.path);
        // Has to be set before the load, because the reader picks the column or the stacked block
        // while it reads.
        doc->m_nTextChannel = c.channel;
        // The messages are printed on failure because a refused file gives its reason there. As an
        // ASSERT it also ends the test before the points are looked at.
        ASSERT_EQ(doc->OpenDataFile(), TRUE) << testing::PrintToString(fx.MessageTexts());
        EXPECT_EQ(doc->m_strReaderName, "ReadDelimitedText");
        ASSERT_EQ(doc->m_lPoints, c.points);
        EXPECT_EQ(doc->m_lPointsShown, c.points);
        // The document keeps the interval as a float, so the tolerance is relative to the value:
        // 0.6 cannot be held exactly, and a fixed bound would not suit both 0.2 and 60.
        EXPECT_NEAR(doc->m_fInterval, c.interval, 1e-5 * c.interval);
        EXPECT_NEAR(doc->m_fStartTime, c.startMinutes, 1e-6);
        // This reader leaves index 0 at zero and stores its points from 1 to m_lPoints, unlike the
        // 0x9998 reader, which starts at index 0.
        EXPECT_EQ(doc->m_pdSignal[0], 0.0);
        EXPECT_DOUBLE_EQ(doc->m_pdSignal[1], c.first);
        EXPECT_DOUBLE_EQ(doc->m_pdSignal[static_cast<size_t>(c.points)], c.last);
        // Found again from the points the document holds, so the check covers the scaling of the
        // range, 1.2 times the largest value, for whichever channel was read.
        double largest = 0.0;
        for (int32_t i = 1; i <= c.points; ++i) {
            largest = std::max(largest, doc->m_pdSignal[static_cast<size_t>(i)]);
        }
        EXPECT_DOUBLE_EQ(doc->m_dRangeMax, 1.2 * largest);
        EXPECT_EQ(doc->m_strSampleName, c.sample);
        EXPECT_EQ(doc->m_strInfo[0], std::string("Sample:      ") + c.sample);
        EXPECT_EQ(doc->m_strInfo[1], std::string("Method:      ") + c.method);
        // The channel line is a sixth information line. Layouts that name no channel are expected
        // to keep the usual five.
        EXPECT_EQ(doc->m_nInfoLines, *c.channelLine ? 6 : 5);
        if (*c.channelLine) {
            EXPECT_EQ(doc->m_strInfo[5], c.channelLine);
        }
        // Only a request for a channel the file lacks may produce a message. In the footer case
        // channel 5 is asked of a file with one, so exactly one message is due; in the other
        // layouts even a single message is a failure.
        const bool beyond = c.channel > static_cast<int>(doc->m_astrTextChannels.size());
        EXPECT_EQ(fx.MessageTexts().size(), beyond ? 1u : 0u)
            << testing::PrintToString(fx.MessageTexts());
    }
}

TEST(DelimitedText, TheHeaderBlockGivesTheInformationLines) {
    DocumentFixture fx;
    fx.files.Add("/data/RUN.TXT",
                 "Injection\tMix 2\nInstrument Method\tLong\nInjection Date\t26.05.2017\n"
                 "Injection Time\t16:52:02\nOperator\tAnna\nDetector\tFID1\nData Points\t3\n"
                 "Time (min)\tValue\n0\t1\n1\t2\n2\t3\n");
    auto doc = fx.Open("/data/RUN.TXT");
    ASSERT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      Mix 2");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      Long");
    // Date and time come from two header lines and are joined with one blank.
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 26.05.2017 16:52:02");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    Anna");
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: FID1");
    EXPECT_TRUE(fx.MessageTexts().empty()); // the stated count is the count held
    // The time of every point, in minutes.
    EXPECT_FLOAT_EQ(doc->m_pfTime[3], 2.0f);
    EXPECT_FLOAT_EQ(doc->m_fEndTime, 2.0f);
}

TEST(DelimitedText, AHeaderCountThatDiffersIsSaid) {
    DocumentFixture fx;
    fx.files.Add("/data/RUN.TXT", "Data Points\t3241\nTime (min)\tValue\n0\t1\n1\t2\n");
    auto doc = fx.Open("/data/RUN.TXT");
    // The rows of the table decide the count. The 3241 of the header is reported but never used as
    // a size.
    EXPECT_EQ(doc->m_lPoints, 2);
    EXPECT_EQ(fx.MessageTexts(),
              std::vector<std::string>{
                  "The header of this file states 3241 points; its table holds 2, and those are "
                  "shown."});
}

// Files without a table that can be read: one message, naming what was
// missing, and the window closes. Nothing is read past the file or without
// bound.
TEST(DelimitedText, FilesWithoutAReadableTableSayWhy) {
    const std::string prefix = " holds no chromatogram points in a layout this viewer reads: ";
    struct Case {
        const char* what;
        const char* path;
        Bytes bytes;
        const char* message; // the whole message
    };
    // The file starts with a proper heading and a row of numbers and only then turns binary, so
    // the expected message shows that the binary bytes outweigh the table in front of them.
    Bytes binary = Text("Time,Signal\n0,1\n");
    binary.insert(binary.end(), {0, 1, 2, 3, 0, 0xFF, 0x7F});
    // 1 << 20 is 1,048,576 characters without a separator or a digit, all in one line that ends in
    // a single line feed.
    Bytes longLine(1 << 20, 'x');
    longLine.push_back('\n');
    // Each file fails for a different reason or by a different road. The peak table has numbers in
    // every line, but its quoted text column keeps the lines from being rows of numbers, so a
    // report is not mistaken for a chromatogram.
    const Case cases[] = {
        {"no numbers", "/data/notes.txt", Text("Dear user,\nthis is a letter.\n"),
         "notes.txt holds no chromatogram points in a layout this viewer reads: no line of it is a "
         "row of numbers (a time and a signal column, or a signal column)."},
        {"signals without a rate", "/data/counts.csv", Text("Title: x\n1\n2\n3\n"),
         "counts.csv holds no chromatogram points in a layout this viewer reads: it has no time "
         "column, and its header gives no sampling rate or interval."},
        {"a time column that does not rise", "/data/flat.csv", Text("Time,Signal\n1,1\n1,2\n"),
         "flat.csv holds no chromatogram points in a layout this viewer reads: its time column "
         "gives no spacing (a single row, or times that do not rise)."},
        {"binary data in a .TXT file", "/data/RUN.TXT", binary,
         "RUN.TXT holds no chromatogram points in a layout this viewer reads: it is not text (it "
         "holds binary data)."},
        {"a line of a megabyte", "/data/long.txt", longLine,
         "long.txt holds no chromatogram points in a layout this viewer reads: no line of it is a "
         "row of numbers (a time and a signal column, or a signal column)."},
        {"a peak table of a report", "/data/REPORT01.CSV",
         Text("1,2.82,\"BB S\",0.088,45713.6\n2,4.05,\"BB  \",0.092,955.5\n"),
         "REPORT01.CSV holds no chromatogram points in a layout this viewer reads: no line of it "
         "is a row of numbers (a time and a signal column, or a signal column)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture fx;
        fx.files.Add(c.path, c.bytes);
        // Starts as TRUE so that the FALSE expected below has to come from the load itself.
        BOOL result = TRUE;
        auto doc = fx.Open(c.path, &result);
        EXPECT_EQ(result, FALSE);
        EXPECT_EQ(doc->m_lPoints, 0);
        // Comparing the whole list also proves that the reason is given once, with no second
        // message from another reader.
        EXPECT_EQ(fx.MessageTexts(), std::vector<std::string>{c.message});
    }
}

TEST(DelimitedText, ColumnsOfUnequalLengthEndTheTable) {
    // The rows after the short one are a table of their own; the longer
    // run of rows is read.
    DocumentFixture fx;
    // Three rows have three columns and the two after them have two. The first group is longer, so
    // it is read, and its third row gives 3 for channel A.
    fx.files.Add("/data/run.csv", "Time,A,B\n0,1,2\n1,2,3\n2,3,4\n3,4\n4,5\n");
    auto doc = fx.Open("/data/run.csv");
    ASSERT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(doc->m_pdSignal[3], 3.0);
    EXPECT_EQ(doc->m_astrTextChannels, (std::vector<std::string>{"A", "B"}));
}

TEST(DelimitedText, AHugeTextFileIsRefusedBeforeItIsRead) {
    // One byte over the limit is enough to be refused, and the size in the message is rounded up,
    // so it says 65 MB. The content is nothing but digits, so it gives no other reason to refuse
    // the file. The parser is called directly, without a document.
    Bytes big(static_cast<size_t>(textexport::kMaxTextBytes) + 1, '1');
    const textexport::Layout layout = textexport::ParseTextExport(big);
    EXPECT_EQ(layout.Points(), 0);
    EXPECT_EQ(layout.problem, "it is 65 MB long, more than the 64 MB a text export is read up to");
}

TEST(DelimitedText, OnlyFilesThatNoOtherReaderTakesComeHere) {
    // A text file starting with a length byte of 1 or 2 is a typed file,
    // and a netCDF signature wins over text (byte 6 is not 0).
    DocumentFixture fx;
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the 8 would become part of it. The lines after it would make a readable table, so the file
    // shows that the length byte is looked at first.
    fx.files.Add("/data/a.bin", Text("\x01"
                                     "8 and then text\n0,1\n1,2\n"));
    EXPECT_EQ(fx.Open("/data/a.bin")->m_strReaderName, "ReadType8File");
    // Counted from 0, byte 6 is the comma of the first row, which is the nonzero byte that makes
    // this a mass spectrum file for the open sequence.
    fx.files.Add("/data/b.cdf", Text("CDF\x01\n0,1\n1,2\n"));
    EXPECT_EQ(fx.Open("/data/b.cdf")->m_strReaderName, "ReadAiaMassSpec");
    // The old layout of .TXT exports is still the TXT reader's.
    fx.files.Add("/data/c.TXT", "Export\n'R1'\n'M'\n'S'\n'D'\nRun Length = 60\nPoints = 2\n1\n2\n");
    EXPECT_EQ(fx.Open("/data/c.TXT")->m_strReaderName, "ReadTextFile");
}

} // namespace

namespace {

// Cuts the text after every byte, from an empty file up to the whole one, so the end falls inside
// keys, numbers, decimal commas and CR LF pairs. The expectations are only those that hold at
// every length: at most three points, a result that matches them and a finite interval.
TEST(DelimitedText, EveryTruncationIsReadWithoutHarm) {
    const std::string full = "Sample Name\tCut\nSampling Rate:\t2\tHz\nTotal Data Points:\t3\t2\n"
                             "Time (min)\tA\tB\r\n0,0\t1,5\t2\r\n0,5\t2,5\t3\r\n1,0\t3,5\t4\r\n";
    // The second text puts a UTF-16 mark before single-byte text, so pairs of characters are taken
    // as one unit and every odd length ends in half a unit.
    for (const std::string& text : {full, std::string("\xFF\xFE") + full}) {
        for (size_t length = 0; length <= text.size(); ++length) {
            DocumentFixture fx;
            fx.files.Add("/data/cut.csv", text.substr(0, length));
            // Neither TRUE nor FALSE, so the comparison below fails if the load never sets it.
            BOOL result = -1;
            auto doc = fx.Open("/data/cut.csv", &result);
            EXPECT_LE(doc->m_lPoints, 3) << length;
            EXPECT_EQ(result, doc->m_lPoints > 0 ? TRUE : FALSE) << length;
            // A load that ends empty says why, once.
            if (doc->m_lPoints == 0) {
                EXPECT_EQ(fx.MessageTexts().size(), 1u) << length;
            }
            // Checked for empty loads too, where a step worked out from no rows or a single one
            // could easily end in a division by zero.
            EXPECT_TRUE(std::isfinite(doc->m_fInterval)) << length;
        }
    }
}

} // namespace
