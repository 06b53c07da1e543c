// Slice Info in the chromatogram window: the dialog's defaults and
// settings, the range checks, the points chosen, the header, the line
// format, CR LF on disk, the ".SLC" rule, and the array bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>

#include "document/SliceFile.h"
#include "fixtures/CommaLocale.h"
#include "views/ZoomFixture.h"
#include "views/chromatogram/SliceInfoDlg.h"

namespace {

using D = CSliceInfoDlg;

// The file's lines with the CR LF ends checked and taken off.
std::vector<std::string> LinesOf(const Bytes& bytes) {
    // A CR is checked and dropped, and a LF closes the line, so a bare CR or LF is reported yet
    // the split still goes on. The index tests come first in both checks, so a CR as the last byte
    // or a LF as the first fails without a read outside the array.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a CR without LF";
            continue;
        }
        if (c == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a LF without CR at byte " << i;
            lines.push_back(line);
            line.clear();
            continue;
        }
        line.push_back(c);
    }
    // Text after the last LF is not in the returned lines; without this check it would be lost
    // silently.
    EXPECT_TRUE(line.empty()) << "the last line has no line end";
    return lines;
}

// One export run: the document, the choices made in both dialogs and the expected result. With the
// default 3000 samples at 0.2 s, sample i lies at i / 300 minutes, so 1 minute is sample 300 with
// the value 1300, and 1 to 2 minutes with both ends included gives 301 lines.
struct SliceCase {
    const char* name;
    int32_t samples = 3000;
    float interval = 0.2f;
    std::function<void(CKelvorinDoc&)> setup = {}; // after the run is filled
    // These are the numbers stored in the settings. 0 means all points, values only and, against
    // intuition, header written; 1 means the zoom window, time with value and no header.
    int dataPoints = 0, record = 0, header = 1;
    std::optional<std::string> start = {}; // typed into the dialog; nullopt keeps its default
    std::optional<std::string> stop = {};
    std::optional<std::string> chosen = "/out/RUN1"; // the save dialog's answer
    // Expected.
    std::optional<std::string> written = "/out/RUN1.SLC";
    std::string message = {}; // "" when none
    // Counts the four header lines too when header is 0.
    size_t lines = 0;
    std::vector<std::string> first = {}; // the first lines
    std::string last = {};               // the last line ("" to skip)
};

// The value of sample i is 1000 + i, so a line names its sample.
double SampleValue(int32_t i) {
    return 1000.0 + i;
}

// Designated initializers must follow the order in which SliceCase declares its members, so a new
// member has to be named here in its declared place.
const SliceCase kCases[] = {
    {.name = "Full from 1 to 2 minutes, values only",
     .start = "1",
     .stop = "2",
     .lines = 301,
     .first = {"1300.000000"},
     .last = "1600.000000"},
    {.name = "Retention Time && Slice",
     .record = 1,
     .start = "1",
     .stop = "2",
     .lines = 301,
     .first = {"1.000000,1300.000000", "1.003333,1301.000000"},
     .last = "2.000000,1600.000000"},
    {.name = "Header Info",
     .setup = [](CKelvorinDoc& d) { d.m_strSampleName = "NAME"; },
     .header = 0,
     .start = "1",
     .stop = "2",
     .lines = 305,
     .first = {"Sample:      NAME", "File:    /data/RUN1.CDF", "Start Time:    1.000000",
               "Stop Time:    2.000000", "1300.000000"}},
    {.name = "a sample name with percent signs is written as it is",
     .setup = [](CKelvorinDoc& d) { d.m_strSampleName = "50% B %s %n %d"; },
     .header = 0,
     .start = "1",
     .stop = "1",
     .lines = 5,
     .first = {"Sample:      50% B %s %n %d"}},
    {.name = "the default range: from 0 to (3059 / 60 whole) x 0.2 = 10.0 minutes",
     .samples = 3059,
     .lines = 3001,
     .first = {"1000.000000"}, // a range from 0 starts with element 0
     .last = "4000.000000"},
    {.name = "the default stop is the end of a run of whole minutes' worth of 60 samples, also "
             "where single precision rounds it a little above",
     .samples = 8400,
     .interval = 0.100000046f,
     .start = "13.9",
     .lines = 61,
     .last = "9400.000000"},
    {.name = "start = stop is one sample",
     .start = "1.5",
     .stop = "1.5",
     .lines = 1,
     .first = {"1450.000000"}},
    {.name = "reversed range",
     .start = "2",
     .stop = "1",
     .written = std::nullopt,
     .message = "Retention Time Input Error"},
    {.name = "stop after the end of the run",
     .start = "1",
     .stop = "10.5",
     .written = std::nullopt,
     .message = "Retention Time Input Error"},
    {.name = "start before the first time",
     .setup = [](CKelvorinDoc& d) { d.m_pfTime[1] = 0.5f; },
     .start = "0.25",
     .stop = "1",
     .written = std::nullopt,
     .message = "Retention Time Input Error"},
    {.name = "a stop at the end of a run stored from index 0 reads no further than the array",
     .setup = [](CKelvorinDoc& d) { d.m_pdSignal.erase(d.m_pdSignal.begin()); },
     .start = "9.9",
     .stop = "10",
     .lines = 30, // samples 2970 .. 2999 (index 3000 does not exist)
     .last = "4000.000000"},
    {.name = "Reduced: exactly the samples of the zoom window",
     .setup =
         [](CKelvorinDoc& d) {
             // Samples 100 to 149 are written: 50 lines and 4 of header make 54. The header's stop
             // time is that of sample 100 + 50 = 150, or 0.5 minutes, one sample after the last
             // one written.
             d.m_lFirstSample = 100;
             d.m_lPointsShown = 50;
         },
     .dataPoints = 1,
     .header = 0,
     .lines = 54,
     .first = {"Sample:      ", "File:    /data/RUN1.CDF", "Start Time:    0.333333",
               "Stop Time:    0.500000", "1100.000000"},
     .last = "1149.000000"},
    {.name = "Reduced with a window past the end of the signal",
     .setup =
         [](CKelvorinDoc& d) {
             // The window would reach to sample 3039, but the signal's last element is 3000, so 11
             // values remain.
             d.m_lFirstSample = 2990;
             d.m_lPointsShown = 50;
         },
     .dataPoints = 1,
     .lines = 11, // 2990 .. 3000
     .last = "4000.000000"},
    {.name = "a name with a point keeps it; a point in a directory does not count",
     .start = "1",
     .stop = "1",
     .chosen = "/out.v2/run1.txt",
     .written = "/out.v2/run1.txt",
     .lines = 1},
    {.name = "a directory with a point and a name without",
     .start = "1",
     .stop = "1",
     .chosen = "/out.v2/RUN1",
     .written = "/out.v2/RUN1.SLC",
     .lines = 1},
    {.name = "a document from another reader gives the header only",
     .setup = [](CKelvorinDoc& d) { d.m_bFromResultFile = 0; },
     .header = 0,
     .start = "1",
     .stop = "2",
     .lines = 4},
    {.name = "Cancel in the save dialog writes nothing",
     .start = "1",
     .stop = "2",
     .chosen = std::nullopt,
     .written = std::nullopt},
};

// Each case gets a fresh HostedView, so settings, messages and files do not carry over. Both
// dialog answers are queued before the command runs; afterwards the stored settings, the message
// and the file on disk are compared with the case.
TEST(SliceExport, Cases) {
    for (const SliceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HostedView h;
        h.FillGcRun(c.samples, c.interval, SampleValue);
        // Element 0 follows the same rule as the rest, so an export from time 0 begins with
        // 1000.000000.
        h.doc->m_pdSignal[0] = SampleValue(0);
        h.doc->m_bFromResultFile = 1; // a GC reader's signal
        // Runs after the assignments above, so a case can clear the flag again or remove element
        // 0. With element 0 removed, each sample sits one index lower: index 2970 holds 3971 and
        // the last index, 2999, holds 4000.
        if (c.setup) {
            c.setup(*h.doc);
        }
        DialogScript script;
        script.templateId = D::IDD;
        script.fill = [&c](ScriptedDialogWindow& w) {
            // Both buttons of each pair are written, so exactly one is checked whatever state the
            // dialog opened with.
            w.m_check[D::IDC_FULL] = c.dataPoints == 0;
            w.m_check[D::IDC_REDUCED] = c.dataPoints == 1;
            w.m_check[D::IDC_SLICE] = c.record == 0;
            w.m_check[D::IDC_TIME_AND_SLICE] = c.record == 1;
            w.m_check[D::IDC_HEADER] = c.header == 0;
            w.m_check[D::IDC_NO_HEADER] = c.header == 1;
            // An empty optional leaves the text the dialog put there, which is how the default
            // range gets tested.
            if (c.start) {
                w.m_text[D::IDC_START] = *c.start;
            }
            if (c.stop) {
                w.m_text[D::IDC_STOP] = *c.stop;
            }
        };
        h.fx.platform.m_dialogScripts.push_back(script);
        // Queued for refused ranges as well; there it must stay unused, which the check for empty
        // save filters confirms.
        h.fx.platform.m_saveFileAnswers.push_back(c.chosen);

        h.view.OnSaveSliceInfo();

        // The choices are stored whatever follows.
        EXPECT_EQ(h.fx.Context().settings.ReadInt("Text File", "Full", -1), c.dataPoints);
        // The fallback -1 is not a value of any choice, so a key that was not stored fails the
        // comparison.
        EXPECT_EQ(h.fx.Context().settings.ReadInt("Text File", "Slice", -1), c.record);
        EXPECT_EQ(h.fx.Context().settings.ReadInt("Text File", "Header", -1), c.header);
        if (c.message.empty()) {
            EXPECT_TRUE(h.Messages().empty()) << h.Messages().front().text;
        } else {
            ASSERT_EQ(h.Messages().size(), 1u);
            EXPECT_EQ(h.Messages()[0].text, c.message);
            EXPECT_EQ(h.Messages()[0].caption, "Error");
            // The type also carries the button flags, so only the icon bits are compared.
            EXPECT_EQ(h.Messages()[0].type & MB_ICONMASK, MB_ICONSTOP);
            EXPECT_TRUE(h.fx.platform.m_saveFilters.empty()) << "no save dialog after a refusal";
        }
        // Both output directories are listed, so a file under a wrong name or in the other
        // directory shows up as well as a missing one.
        std::vector<std::string> written;
        for (const std::string& p : h.fx.files.ListDirectory("/out")) {
            written.push_back("/out/" + p);
        }
        for (const std::string& p : h.fx.files.ListDirectory("/out.v2")) {
            written.push_back("/out.v2/" + p);
        }
        // Refused and cancelled cases end here. The code below dereferences the expected name and
        // takes the last save filter, neither of which need exist for them.
        if (!c.written) {
            EXPECT_TRUE(written.empty());
            continue;
        }
        // Exactly one file with the expected name must exist before it is read below. A failure
        // here leaves the whole test, not just this case.
        ASSERT_EQ(written, std::vector<std::string>{*c.written});
        EXPECT_EQ(h.fx.platform.m_saveFilters.back(),
                  "Slice File (*.slc) |*.slc| All Files (*.*) |*.*||");
        const std::vector<std::string> lines = LinesOf(*h.fx.files.Get(*c.written));
        EXPECT_EQ(lines.size(), c.lines);
        // The line count above is only an EXPECT, so the loop also stops at the lines really
        // present.
        for (size_t i = 0; i < c.first.size() && i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], c.first[i]) << "line " << i + 1;
        }
        if (!c.last.empty() && !lines.empty()) {
            EXPECT_EQ(lines.back(), c.last);
        }
    }
}

// The run lasts 3059 x 0.2 / 60 = 10.197 minutes, but the default stop uses the whole quotient
// 3059 / 60 = 50, and 50 x 0.2 gives 10.
TEST(SliceExport, DialogStartsFromTheStoredChoicesAndTheDefaultRange) {
    HostedView h;
    h.FillGcRun(3059, 0.2f);
    h.doc->m_bFromResultFile = 1;
    const CSettings settings = h.fx.Context().settings;
    settings.WriteInt("Text File", "Full", 1);
    settings.WriteInt("Text File", "Header", 1);
    settings.WriteInt("Text File", "Slice", 1);
    // Copies taken while the dialog is open, so its contents can be checked after the command has
    // returned.
    std::map<int, int> checks;
    std::map<int, std::string> texts;
    DialogScript script;
    script.templateId = D::IDD;
    script.fill = [&](ScriptedDialogWindow& w) {
        checks = w.m_check;
        texts = w.m_text;
    };
    script.press = IDCANCEL;
    h.fx.platform.m_dialogScripts.push_back(script);
    h.view.OnSaveSliceInfo();
    EXPECT_EQ(checks[D::IDC_REDUCED], 1);
    EXPECT_EQ(checks[D::IDC_FULL], 0);
    EXPECT_EQ(checks[D::IDC_NO_HEADER], 1);
    EXPECT_EQ(checks[D::IDC_TIME_AND_SLICE], 1);
    EXPECT_EQ(texts[D::IDC_START], "0");
    EXPECT_EQ(texts[D::IDC_STOP], "10"); // not 10.197
    // Cancel: no save dialog, nothing written, the settings unchanged.
    EXPECT_TRUE(h.fx.platform.m_saveFilters.empty());
    EXPECT_TRUE(h.fx.files.ListDirectory("/out").empty());
}

// Passing a CCmdUI asks for the command's state instead of running it. The view answers for both
// kinds of run, and only the enabled flag tells them apart; a new CCmdUI for the second query
// keeps the first answer out of it.
TEST(SliceExport, OnlyForGcRuns) {
    HostedView h;
    h.FillGcRun(100, 1.0f);
    CCmdUI gc(ID_SAVE_SLICE_INFO);
    ASSERT_TRUE(h.view.OnCmdMsg(ID_SAVE_SLICE_INFO, &gc));
    EXPECT_TRUE(gc.m_bEnabled);
    h.doc->m_bMassSpec = 1;
    CCmdUI ms(ID_SAVE_SLICE_INFO);
    ASSERT_TRUE(h.view.OnCmdMsg(ID_SAVE_SLICE_INFO, &ms));
    EXPECT_FALSE(ms.m_bEnabled);
}

TEST(SliceFileText, NumbersAreFixedWithSixDecimalsInAnyLocale) {
    struct Case {
        double value;
        const char* text;
    };
    // The seventh decimal is rounded away, so 0.0000004 becomes zero. 1e20 is exact in a double
    // and needs 28 characters, which a short fixed buffer would not hold.
    const Case cases[] = {
        {1523.0, "1523.000000"},
        {12.3456784, "12.345678"},
        {0.0000004, "0.000000"},
        {-2.5, "-2.500000"},
        {1e20, "100000000000000000000.000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliceNumber(c.value), c.text);
    }
    {
        // A user's decimal comma never reaches the file.
        CommaLocale comma;
        // Where no comma locale is active there is nothing to prove and the block is passed over.
        if (comma.Active()) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%f", 1.5);
            // Shows that the C library really writes a comma now; otherwise the next check would
            // pass without testing anything.
            ASSERT_STREQ(buffer, "1,500000");
            // A decimal comma would turn the two fields into four, since the comma also separates
            // time and value.
            EXPECT_EQ(SliceLine(true, 1.5, 2.25), "1.500000,2.250000\n");
        }
    }
    // The percent signs in the name and the path must come out as they are, not be taken as format
    // conversions. The text has bare LF ends here; the CR is added by the separate step below.
    EXPECT_EQ(SliceHeader("Sample:      %s", "/d/%n.CDF", 1, 2),
              "Sample:      %s\nFile:    /d/%n.CDF\nStart Time:    1.000000\nStop Time:    "
              "2.000000\n");
    const Bytes disk = WithCrLf("a\nb\n");
    EXPECT_EQ(std::string(disk.begin(), disk.end()), "a\r\nb\r\n");
}

} // namespace
