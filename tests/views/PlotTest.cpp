// The chromatogram plot, checked as recorded geometry: mappings, text
// heights, labels, marks, the file line, the trace, the scale and its tick
// rule, and a whole small drawing element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "tests/views/SyntheticRun.h"
#include "views/chromatogram/PlotText.h"

namespace {

using synthetic::PlotHost;

using synthetic::LoadGcRun;
using synthetic::LoadPeaks;

// The loops below count with int for their arithmetic, while the arrays are indexed with size_t.
// The argument must not be negative, or it would turn into a huge index.
constexpr size_t U(int i) {
    return static_cast<size_t>(i);
}

// A COLORREF holds red in its lowest byte, so printing the number as it is would give blue first.
// Taken apart, RGB(250, 240, 200) comes out as #faf0c8.
std::string Hex(COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// One recorded call as text, so that a drawing compares element by element
// with readable differences.
std::string Describe(const DrawCall& c) {
    std::ostringstream s;
    // There is no default, so a kind without a case here comes out as an empty string and a new
    // kind needs its own line.
    switch (c.kind) {
    case DrawCall::SetMapMode:
        s << "SetMapMode " << c.value;
        break;
    case DrawCall::SetWindowExt:
        s << "SetWindowExt " << c.x << "," << c.y;
        break;
    case DrawCall::SetWindowOrg:
        s << "SetWindowOrg " << c.x << "," << c.y;
        break;
    case DrawCall::SetViewportExt:
        s << "SetViewportExt " << c.x << "," << c.y;
        break;
    case DrawCall::SetViewportOrg:
        s << "SetViewportOrg " << c.x << "," << c.y;
        break;
    case DrawCall::SelectPen:
        s << "Pen " << c.pen.width << " " << Hex(c.pen.color);
        break;
    case DrawCall::SelectBrush:
        s << "Brush " << Hex(c.brush.color);
        break;
    case DrawCall::SelectFont:
        // Drawing code puts the default font back after its texts. Naming it "default" makes that
        // step easy to tell from the selection of a real font.
        if (c.font == CFont{}) {
            s << "Font default";
        } else {
            // The int{} makes the pitch and family print as a number, such as 48 for FF_MODERN,
            // and not as a character.
            s << "Font " << c.font.height << " esc " << c.font.escapement << " w " << c.font.weight
              << " pf " << int{c.font.pitchAndFamily} << " '" << c.font.faceName << "'";
        }
        break;
    case DrawCall::SetBkMode:
        s << "SetBkMode " << c.value;
        break;
    case DrawCall::SetTextColor:
        s << "TextColor " << Hex(c.color);
        break;
    case DrawCall::SetBkColor:
        s << "BkColor " << Hex(c.color);
        break;
    case DrawCall::SetTextAlign:
        s << "Align " << c.value;
        break;
    case DrawCall::SetROP2:
        s << "ROP2 " << c.value;
        break;
    case DrawCall::MoveTo:
        s << "MoveTo " << c.x << "," << c.y;
        break;
    case DrawCall::LineTo:
        s << "LineTo " << c.x << "," << c.y;
        break;
    case DrawCall::TextOut:
        // Font, colour and alignment are left out here; in a compared sequence they show through
        // the calls that precede the text.
        s << "Text " << c.x << "," << c.y << " '" << c.text << "'";
        break;
    case DrawCall::PatBlt:
        // The raster operation is not part of the text, so a test that cares about it has to look
        // at the call's value.
        s << "PatBlt " << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
        break;
    }
    return s.str();
}

std::vector<std::string> Describe(const std::vector<DrawCall>& calls) {
    std::vector<std::string> out;
    for (const DrawCall& c : calls) {
        out.push_back(Describe(c));
    }
    return out;
}

// The text drawn by a call whose text starts with prefix.
const DrawCall* FindText(const RecordingDC& dc, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start of the text. The first match
    // is returned as a pointer into the recording, so dc has to outlive it; without a match the
    // result is null and callers assert before using it.
    for (const DrawCall& c : dc.Calls()) {
        if (c.kind == DrawCall::TextOut && c.text.rfind(prefix, 0) == 0) {
            return &c;
        }
    }
    return nullptr;
}

// Scale numbers: the time axis is centred under its ticks, the abundance
// axis right-aligned on its baseline.
std::vector<DrawCall> TextsAligned(const RecordingDC& dc, unsigned align) {
    std::vector<DrawCall> out;
    // A recorded TextOut carries the alignment that was in force in its value, which is what tells
    // the scale's numbers from the other texts.
    for (const DrawCall& c : dc.CallsOf(DrawCall::TextOut)) {
        if (static_cast<unsigned>(c.value) == align) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> TextsOf(const std::vector<DrawCall>& calls) {
    std::vector<std::string> out;
    for (const DrawCall& c : calls) {
        out.push_back(c.text);
    }
    return out;
}

// Whether calls holds seq as consecutive elements.
bool ContainsSequence(const std::vector<std::string>& calls, const std::vector<std::string>& seq) {
    // An empty seq would be found at the start of any list that is not empty, so it proves
    // nothing.
    return std::search(calls.begin(), calls.end(), seq.begin(), seq.end()) != calls.end();
}

constexpr unsigned kTimeAlign = TA_CENTER | TA_TOP;
constexpr unsigned kAbundAlign = TA_RIGHT | TA_BASELINE;

TEST(Plot, DeviceMappingOfScreenAndPrinter) {
    struct Case {
        CRect client;
        bool printing;
        CSize ext;
        CPoint org;
        CSize page = {3300, 2550}; // letter landscape at 300 dpi
    };
    // The origin is an eleventh of the extent across and a twelfth down, truncated: 641 / 11 gives
    // 58 and 397 / 12 gives 33. A printed page takes its full width, 3300, and 3/4 of it, 2475. On
    // A4 3/4 of 3508 would be 2631, more than the 2480 available, so the width becomes 2480 x 4 /
    // 3 = 3306 and the height 2479.
    const Case cases[] = {
        {{0, 0, 660, 480}, false, {660, 480}, {60, 40}},
        {{0, 0, 641, 397}, false, {641, 397}, {58, 33}}, // integer divisions
        {{0, 0, 660, 480}, true, {3300, 2475}, {300, 206}},
        // A4 landscape is shorter than 3/4 of its width: the page height
        // sets the plot's size, so the whole picture stays on the page.
        {{0, 0, 660, 480}, true, {3306, 2479}, {300, 206}, {3508, 2480}},
    };
    for (const Case& c : cases) {
        DocumentFixture fixture;
        PlotHost host(fixture, c.client);
        // The screen cases get the same large device as the printed ones, which shows that their
        // extent comes from the client area and not from the device.
        RecordingDC dc(c.page, c.printing);
        host.view.OnPrepareDC(&dc);
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
        EXPECT_EQ(dc.GetWindowExt(), CSize(7200, 7200));
        EXPECT_EQ(dc.GetViewportExt(), c.ext) << c.printing;
        EXPECT_EQ(dc.GetViewportOrg(), c.org) << c.printing;
        // On the letter page 6530 units fall at about 206 + 6530 x 2475 / 7200 = 2450, above the
        // page end at 2550. On A4 it is about 2454 of 2480.
        if (c.printing) {
            // The date line (at 6460, 70 units high) ends on the page.
            EXPECT_LT(dc.LPtoDP({0, 6460 + 70}).y, c.page.cy);
        }
    }
}

// A run whose drawing has every text: sample line, labels, file line, scale.
void FillTextRun(PlotHost& host) {
    CKelvorinDoc& doc = *host.doc;
    // The peak at sample 1000 lies at 500 s with 0.5 s per sample. That is the retention time
    // given below, 8.33 minutes, between the start at 8.0 and the end at 9.0.
    LoadGcRun(doc, synthetic::Signal(3000, {{1000, 800.0, 5.0}}), 0.5f);
    LoadPeaks(doc, {{"Toluene", 500.0f, 8.0, 9.0}});
    doc.m_strSampleName = "MIX-7";
    doc.m_bShowSampleName = 1;
    doc.m_bShowFileName = 1;
    doc.m_bShowPeakLabels = 1;
    doc.m_bShowScale = 1;
}

TEST(Plot, TextHeightsFollowTheReferenceHeight) {
    struct Case {
        const char* name;
        CRect client;
        bool printing, exporting;
        int fontSetting; // "Peak Label" / "Font", -1: not written
        int sampleLine, scaleNumbers, fileLine, label;
    };
    const Case cases[] = {
        // 6000 / 400 = 15 units per pixel; labels 12 / 400 x 6000.
        {"screen, 400 pixels", {0, 0, 600, 400}, false, false, -1, 300, 240, 150, 180},
        // 6000 / 857 = 7; labels 12 / 857 x 6000 = 84.01.
        {"printing", {0, 0, 600, 400}, true, false, -1, 140, 112, 70, 84},
        // The metafile's texts use 375, its scale the client height, and
        // its labels are two sizes smaller.
        {"metafile", {0, 0, 600, 400}, false, true, -1, 320, 240, 160, 160},
        {"a label size of 0 draws as 12", {0, 0, 600, 400}, false, false, 0, 300, 240, 150, 180},
        {"label size 20", {0, 0, 600, 400}, false, false, 20, 300, 240, 150, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture fixture;
        // The setting goes into the profile before the host exists, so the view finds it from the
        // start. With -1 nothing is written and the label must come out as for 12.
        if (c.fontSetting >= 0) {
            CSettings(&fixture.files, fixture.profilePath, "", "")
                .WriteInt("Peak Label", "Font", c.fontSetting);
        }
        PlotHost host(fixture, c.client);
        FillTextRun(host);
        // DrawChromatogram is called directly here, not through Paint, because the test needs its
        // own device flags. The trace therefore has to be prepared by hand first.
        host.doc->PrepareDisplayTrace();
        RecordingDC dc({3300, 2550}, c.printing, c.exporting);
        // The view's flag and the device's flag both have to say that this is an export; normally
        // the view's export sets its own.
        host.view.m_bExporting = c.exporting ? 1 : 0;
        // The export drawing sets its window itself, so preparing the device here would add a
        // second extent. The single SetWindowExt and SetWindowOrg are checked at the end of the
        // loop.
        if (!c.exporting) {
            host.view.OnPrepareDC(&dc);
        }
        host.view.DrawChromatogram(&dc);

        const DrawCall* sample = FindText(dc, "Sample ");
        const DrawCall* file = FindText(dc, "File: ");
        const DrawCall* label = FindText(dc, "Toluene");
        const std::vector<DrawCall> numbers = TextsAligned(dc, kTimeAlign);
        // The pointers and the first number are used below without further checks, so a missing
        // text has to stop the test here.
        ASSERT_TRUE(sample && file && label);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(sample->font.height, c.sampleLine);
        EXPECT_EQ(numbers.front().font.height, c.scaleNumbers);
        EXPECT_EQ(file->font.height, c.fileLine);
        EXPECT_EQ(label->font.height, c.label);
        // The drawing also leaves the label height in the document, and it must agree with the
        // font that was really used.
        EXPECT_EQ(host.doc->m_nLabelFontHeight, c.label);
        if (c.exporting) {
            const std::vector<DrawCall> ext = dc.CallsOf(DrawCall::SetWindowExt);
            const std::vector<DrawCall> org = dc.CallsOf(DrawCall::SetWindowOrg);
            ASSERT_EQ(ext.size(), 1u);
            ASSERT_EQ(org.size(), 1u);
            EXPECT_EQ(CPoint(ext[0].x, ext[0].y), CPoint(7200, 7200));
            EXPECT_EQ(CPoint(org[0].x, org[0].y), CPoint(-900, -600));
        }
    }
}

TEST(Plot, WindowWithoutClientAreaDrawsAxesOnlyAndDividesByNothing) {
    DocumentFixture fixture;
    PlotHost host(fixture, {0, 0, 600, 0});
    FillTextRun(host);
    auto dc = host.Paint();
    // Fonts fall back on the metafile's reference height: 6000 / 375 = 16.
    const DrawCall* sample = FindText(*dc, "Sample ");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->font.height, 320);
    // 12 / 375 x 6000 = 192. The two sizes are not taken off, because the metafile's height is
    // borrowed here without an export going on.
    EXPECT_EQ(host.doc->m_nLabelFontHeight, 192);
    EXPECT_TRUE(TextsAligned(*dc, kTimeAlign).empty());
    EXPECT_TRUE(TextsAligned(*dc, kAbundAlign).empty());
    // The axis lines are still drawn.
    EXPECT_TRUE(ContainsSequence(Describe(dc->Calls()),
                                 {"MoveTo 0,0", "LineTo 6000,0", "MoveTo 0,0", "LineTo 0,6000"}));
}

TEST(Plot, NiceStepRoundsToOneSignificantDigit) {
    // The pair 4.99 and 5.0 marks the turning point. 4.99 is left undivided and rounds to 5, while
    // 5.0 is divided to 0.5, rounds up to 1 and comes back as 10. Small steps go the other way:
    // 0.0123 becomes 1.23, rounds to 1 and ends as 0.01.
    const std::pair<double, double> cases[] = {
        {0.37, 0.4},
        {0.95, 1.0},
        {1.2, 1.0},
        {4.6, 5.0},
        {4.99, 5.0},
        {5.0, 10.0},
        {7.0, 10.0},
        {12.0, 10.0},
        {48.0, 50.0},
        {1.43, 1.0},
        {1.57, 2.0},
        {0.0123, 0.01},
        {142857.0, 100000.0},
        {2.2, 2.0},
        {12.3, 10.0},
        {47.0, 50.0},
        // Division by 10 continues while the step is at least 5, so 52 goes
        // to 0.52 and rounds up to the next power of ten.
        {52.0, 100.0},
    };
    for (const auto& [step, expected] : cases) {
        EXPECT_DOUBLE_EQ(CKelvorinView::NiceStep(step), expected) << step;
    }
    // No step exists for these; the scale leaves that axis without ticks.
    for (double bad : {0.0, -1.0, -0.3, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        // Zero is the agreed answer for "no step". A NaN handed back would fail as well, since NaN
        // equals nothing.
        EXPECT_EQ(CKelvorinView::NiceStep(bad), 0.0) << bad;
    }
}

TEST(Plot, FormatScaleNumberIsFixedPointText) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {12.0, 0, "12."},   {1.25, 2, "1.25"},   {0.5, 2, "0.50"},         {0.05, 2, "0.05"},
        {0.0, 2, "0.00"},   {0.0, 0, "0."},      {1234.5, 0, "1235."},     {-3.5, 1, "-3.5"},
        {0.004, 2, "0.00"}, {9.999, 2, "10.00"}, {120000.0, 0, "120000."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CKelvorinView::FormatScaleNumber(c.value, c.digits), c.text) << c.value;
    }
}

TEST(Plot, TimeNumbersCarryDecimalsUpToTenMinutes) {
    struct Case {
        const char* name;
        size_t samples;
        float interval;
        std::vector<std::string> numbers;
    };
    // In the first case the run ends exactly at 10 minutes and the end gets no number. At 11
    // minutes the step grows to 2 and the decimals go.
    const Case cases[] = {
        {"2400 samples at 0.25 s: 10 minutes, step 1",
         2400,
         0.25f,
         {"1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00"}},
        {"2640 samples: 11 minutes, step 2", 2640, 0.25f, {"2", "4", "6", "8", "10"}},
        // 0.2 s is held as 0.2000000030 s: the span is just over 10 minutes,
        // so the numbers lose their decimals and 10 itself gets a tick.
        {"3000 samples at 0.2 s", 3000, 0.2f, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture fixture;
        PlotHost host(fixture);
        // A constant signal is enough, since the time axis depends on the number of samples and
        // their interval.
        LoadGcRun(*host.doc, std::vector<double>(c.samples, 1.0), c.interval);
        auto dc = host.Paint();
        EXPECT_EQ(TextsOf(TextsAligned(*dc, kTimeAlign)), c.numbers);
    }
}

TEST(Plot, ScaleTicksAndNumbersSitOnTheirValues) {
    DocumentFixture fixture;
    PlotHost host(fixture); // 400 pixels high: 15 units per pixel
    // 2640 samples at 0.25 s are 660 s, an 11 minute axis with numbers every 2 minutes.
    LoadGcRun(*host.doc, std::vector<double>(2640, 1.0), 0.25f);
    // The abundance range is fixed by hand after loading, because the constant signal of 1.0 would
    // give another scale.
    host.doc->m_dRangeMin = 0.0;
    host.doc->m_dShownMax = 1200.0;
    host.doc->m_dSignalMax = 1200.0;
    auto dc = host.Paint();

    const std::vector<DrawCall> time = TextsAligned(*dc, kTimeAlign);
    ASSERT_EQ(time.size(), 5u);
    const int timeX[] = {1090, 2181, 3272, 4363, 5454}; // t / 11 x 6000
    for (size_t i = 0; i < time.size(); ++i) {
        // Positions are truncated: 2 / 11 x 6000 = 1090.9 becomes 1090. The numbers start 25 units
        // below the axis at 6000.
        EXPECT_EQ(CPoint(time[i].x, time[i].y), CPoint(timeX[i], 6025));
    }
    const std::vector<DrawCall> abund = TextsAligned(*dc, kAbundAlign);
    EXPECT_EQ(TextsOf(abund), (std::vector<std::string>{"200", "400", "600", "800", "1000"}));
    for (size_t i = 0; i < abund.size(); ++i) {
        // 200 of 1200 is a sixth of 6000, so the first number sits at 6000 - 1000 = 5000 and the
        // others follow 1000 apart. The -15 puts them 5 units left of the tick's outer end.
        EXPECT_EQ(CPoint(abund[i].x, abund[i].y), CPoint(-15, 5000 - 1000 * static_cast<int>(i)));
    }
    // Each number follows its tick line: below the time axis, 5 pixels
    // long; left of the abundance axis, 10 units.
    const std::vector<std::string> calls = Describe(dc->Calls());
    EXPECT_TRUE(
        ContainsSequence(calls, {"MoveTo 1090,6000", "LineTo 1090,6075", "Text 1090,6025 '2'"}));
    EXPECT_TRUE(
        ContainsSequence(calls, {"MoveTo -10,3000", "LineTo 0,3000", "Text -15,3000 '600'"}));
}

TEST(Plot, ScaleWithoutSpanDrawsNoTicksAndEnds) {
    struct Case {
        const char* name;
        double shownMax;
        int32_t pointsShown;
        bool timeNumbers, abundNumbers;
    };
    // One axis is spoiled per case and the other must keep its numbers, so a scale that gives up
    // on both axes fails too. A tick loop with no positive step or no finite end would never
    // finish.
    const Case cases[] = {
        {"abundance range 0", 0.0, 2400, true, false},
        {"negative abundance range", -50.0, 2400, true, false},
        {"non-finite abundance range", std::numeric_limits<double>::infinity(), 2400, true, false},
        {"NaN abundance range", std::numeric_limits<double>::quiet_NaN(), 2400, true, false},
        {"time span 0", 1200.0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture fixture;
        PlotHost host(fixture);
        LoadGcRun(*host.doc, std::vector<double>(2400, 1.0), 0.25f);
        // The values are overwritten after loading, and DrawScale is then called alone so that it
        // sees them exactly as set here.
        host.doc->m_dShownMax = c.shownMax;
        host.doc->m_lPointsShown = c.pointsShown;
        RecordingDC dc({600, 400});
        host.view.OnPrepareDC(&dc);
        host.view.DrawScale(&dc);
        EXPECT_EQ(!TextsAligned(dc, kTimeAlign).empty(), c.timeNumbers);
        EXPECT_EQ(!TextsAligned(dc, kAbundAlign).empty(), c.abundNumbers);
        // The font and pen must be back at their defaults even when an axis was skipped.
        EXPECT_EQ(dc.GetCurrentFont(), CFont{});
        EXPECT_EQ(dc.GetCurrentPen(), CPen{});
    }
}

// A run with one label that fits and one that would leave the top, and the
// same for two retention-time marks.
void FillStandingTexts(CKelvorinDoc& doc) {
    doc.m_bHasPeaks = 1;
    doc.m_bShowPeakLabels = 1;
    doc.m_bShowRetTime = 1;
    doc.m_bShowScale = 0;
    // Labels are counted from 1, so three labels use entries 1 to 3, while the marks below start
    // at 0 and use entries 0 and 1.
    doc.m_nLabels = 3;
    doc.m_pstrLabelText[1] = "Tetrachloroethylene"; // 19 x 180 / 2 = 1710 high
    doc.m_pnLabelX[1] = 2000;
    doc.m_pnLabelY[1] = 5000;
    doc.m_pstrLabelText[2] = "A";
    doc.m_pnLabelX[2] = 3000;
    doc.m_pnLabelY[2] = 1000;
    doc.m_pstrLabelText[3] = "hidden"; // a negative anchor is not drawn
    doc.m_pnLabelY[3] = -1;
    doc.m_nBaseMarks = 2;
    doc.m_pstrMarkText[0] = "12.345";
    doc.m_pnMarkX[0] = 4000;
    // Six characters at height 180 are taken as 6 x 180 / 2 = 540 units, so a mark at 5800 would
    // reach 6340, past the top at 6000. The other mark, at 200, has room.
    doc.m_pnMarkY[0] = 5800;
    doc.m_pstrMarkText[1] = "13.000";
    doc.m_pnMarkX[1] = 4500;
    doc.m_pnMarkY[1] = 200;
}

TEST(Plot, TextThatWouldLeaveTheTopStartsAtTheBottom) {
    for (bool exporting : {false, true}) {
        SCOPED_TRACE(exporting ? "metafile" : "screen");
        // Drawing moves the anchors in the document, so the second pass needs a new one with the
        // original values.
        DocumentFixture fixture;
        PlotHost host(fixture);
        FillStandingTexts(*host.doc);
        // No OnPrepareDC is needed, since the recorded coordinates are logical units.
        RecordingDC dc({600, 400}, false, exporting);
        host.view.m_bExporting = exporting ? 1 : 0;
        host.view.DrawChromatogram(&dc);
        // Centred by half the width of "II" (2 x 0.6 x 180 / 2) on the
        // screen, by a third of the label height (160 / 3) in a metafile.
        const int dx = exporting ? 53 : 108;
        const std::vector<DrawCall> texts = dc.CallsOf(DrawCall::TextOut);
        // Two labels and two marks, labels first. The label with the negative anchor must be
        // missing.
        ASSERT_EQ(texts.size(), 4u);
        // The first label would reach 5000 + 1710 = 6710, so its anchor goes to 0 and the text to
        // 6000 - 0 - 18 = 5982. The label at 1000 fits and is drawn at 6000 - 1000 - 18 = 4982.
        EXPECT_EQ(Describe(texts[0]),
                  "Text " + std::to_string(2000 - dx) + ",5982 'Tetrachloroethylene'");
        EXPECT_EQ(Describe(texts[1]), "Text " + std::to_string(3000 - dx) + ",4982 'A'");
        EXPECT_EQ(Describe(texts[2]), "Text " + std::to_string(4000 - dx) + ",5982 '12.345'");
        EXPECT_EQ(Describe(texts[3]), "Text " + std::to_string(4500 - dx) + ",5782 '13.000'");
        // The moved anchors stay moved in the document.
        EXPECT_EQ(host.doc->m_pnLabelY[1], 0);
        EXPECT_EQ(host.doc->m_pnLabelY[2], 1000);
        EXPECT_EQ(host.doc->m_pnMarkY[0], 0);
        EXPECT_EQ(host.doc->m_pnMarkY[1], 200);
    }
}

TEST(Plot, MassSpectralDocumentsDrawNoPeakElements) {
    DocumentFixture fixture;
    PlotHost host(fixture);
    FillStandingTexts(*host.doc);
    host.doc->m_bShowBaseline = 1;
    // The peaks and their display flags stay on, so this flag alone has to suppress the labels,
    // the marks and the baselines.
    host.doc->m_bMassSpec = 1;
    RecordingDC dc({600, 400});
    host.view.DrawChromatogram(&dc);
    EXPECT_TRUE(dc.CallsOf(DrawCall::TextOut).empty());
    for (const DrawCall& c : dc.CallsOf(DrawCall::SelectPen)) {
        EXPECT_NE(c.pen.color, host.view.m_crBaseline);
    }
}

TEST(Plot, FileLineNamesTheDataDirectory) {
    // The directory is named when its extension is exactly ".D" in either case; ".DX" does not
    // count. A path without a leading slash works the same way.
    const std::pair<const char*, const char*> cases[] = {
        {"/runs/SAMPLE1.D/SIGNAL.DAT", "File: SAMPLE1.D/SIGNAL.DAT"},
        {"/runs/SIGNAL.DAT", "File: SIGNAL.DAT"},
        {"/runs/mix.d/fid1a.ch", "File: mix.d/fid1a.ch"},
        {"/runs/SAMPLE1.DX/SIGNAL.DAT", "File: SIGNAL.DAT"},
        {"SAMPLE1.D/SIGNAL.DAT", "File: SAMPLE1.D/SIGNAL.DAT"},
        {"SIGNAL.DAT", "File: SIGNAL.DAT"},
    };
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(FileLineText(path), text) << path;
    }
    DocumentFixture fixture;
    PlotHost host(fixture, {0, 0, 600, 400}, "/runs/SAMPLE1.D/SIGNAL.DAT");
    host.doc->m_bShowFileName = 1;
    host.doc->m_bShowScale = 0;
    // The third info string is drawn as a second line, 100 units under the file line, when the
    // file name is shown.
    host.doc->m_strInfo[2] = "Date: 14-Mar-95 09:12";
    RecordingDC dc({600, 400});
    host.view.DrawChromatogram(&dc);
    const std::vector<DrawCall> texts = dc.CallsOf(DrawCall::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Describe(texts[0]), "Text 0,6360 'File: SAMPLE1.D/SIGNAL.DAT'");
    EXPECT_EQ(Describe(texts[1]), "Text 0,6460 'Date: 14-Mar-95 09:12'");
    EXPECT_EQ(texts[0].color, RGB(0, 0, 0));
}

TEST(Plot, TraceAboveTheWindowIsDrawnOnTheTopEdge) {
    DocumentFixture fixture;
    PlotHost host(fixture);
    host.doc->m_bShowScale = 0;
    // With the border and the scale off, the recording holds little beside the trace and can be
    // compared as a whole.
    host.view.m_bShowBorder = 0;
    // The points are written by hand and DrawChromatogram is called directly, because a
    // preparation would replace them.
    host.doc->m_nTracePoints = 4;
    // Heights count upwards from the bottom at 6000. 7000 would land at -1000 and is held at 0,
    // 6000 is exactly 0, and -100 is drawn at 6100, since the lower edge does not limit the trace.
    const int16_t ys[] = {7000, -100, 3000, 6000};
    for (int k = 0; k < 4; ++k) {
        host.doc->m_pnTraceX[U(k)] = static_cast<int16_t>(100 * k);
        host.doc->m_pnTraceY[U(k)] = ys[k];
    }
    RecordingDC dc({600, 400});
    host.view.DrawChromatogram(&dc);
    EXPECT_EQ(
        Describe(dc.Calls()),
        (std::vector<std::string>{"SetBkMode 1", "Pen 2 #000000", "MoveTo 0,0", "LineTo 100,6100",
                                  "LineTo 200,3000", "LineTo 300,0", "Pen 1 #000000"}));
}

TEST(Plot, EraseFillsTheClipBoxWithTheBackground) {
    DocumentFixture fixture;
    PlotHost host(fixture);
    host.view.m_crBackground = RGB(250, 240, 200);
    RecordingDC dc({600, 400});
    EXPECT_TRUE(host.view.OnEraseBkgnd(&dc));
    // The brush that was selected before must come back after the fill.
    EXPECT_EQ(Describe(dc.Calls()),
              (std::vector<std::string>{"Brush #faf0c8", "PatBlt 0,0 600x400", "Brush #ffffff"}));
    // Describe leaves the raster operation out, so it is checked on the call itself.
    EXPECT_EQ(static_cast<unsigned long>(dc.CallsOf(DrawCall::PatBlt)[0].value), PATCOPY);
}

// Nine samples at 30 s with two peaks, drawn with every element but the
// scale in a 600 x 400 window, compared call by call.
TEST(Plot, SmallRunDrawsElementByElement) {
    DocumentFixture fixture;
    PlotHost host(fixture, {0, 0, 600, 400}, "/runs/MIX7.D/FID1A.CH");
    CKelvorinDoc& doc = *host.doc;
    // At 30 s per sample the peaks at 60 s and 180 s fall on samples 2 and 6, where the signal has
    // its two maxima.
    LoadGcRun(doc, {0, 600, 1200, 600, 0, 300, 900, 300, 0}, 30.0f);
    doc.m_dRangeMax = 2400.0; // heights 0, 1500, 3000, 1500, 0, 750, 2250, 750, 0
    // The last two numbers are baseline abundances at the peak's start and end: 120 / 2400 x 6000
    // = 300 puts the first end at 5700, and 240 puts the second at 5400. They lie at 0.5 and 1.5
    // minutes, samples 1 and 3, hence x 666 and 2000.
    LoadPeaks(doc, {{"Benzene", 60.0f, 0.5, 1.5, 120.0, 240.0}, {"", 180.0f, 2.5, 3.5}});
    doc.m_strSampleName = "MIX-7   ";
    // Its display flag is left off, so this text must not turn up in the list.
    doc.m_strSampleDesc = "not shown";
    doc.m_strInfo[2] = "Date: 14-Mar-95";
    doc.m_bShowSampleName = 1;
    doc.m_bShowFileName = 1;
    doc.m_bShowPeakLabels = 1;
    doc.m_bShowBaseline = 1;
    doc.m_bShowRetTime = 1;
    doc.m_bShowScale = 0;

    // Benzene's apex is at x 1333 and height 3000, so its label goes to 1333 - 108 = 1225 and 6000
    // - 3000 - 18 = 2982. The unnamed peak gives 4000 - 108 = 3892 and 6000 - 2250 - 18 = 3732,
    // with 180 s written as 3.000 minutes.
    auto dc = host.Paint();
    // x of the nine samples: k / (9 / 6000) in float, truncated.
    const std::vector<std::string> expected = {
        "SetMapMode 8",
        "SetWindowExt 7200,7200",
        "SetViewportExt 600,400",
        "SetViewportOrg 54,33",
        "SetBkMode 1",
        // Sample line, its trailing blanks removed.
        "Font 300 esc 0 w 400 pf 48 'Label'",
        "TextColor #0000ff",
        "Align 24",
        "Text 0,-60 'Sample MIX-7'",
        "Align 0",
        "Font default",
        // Name label on the apex, 18 units above it, centred by 108.
        "Font 180 esc 900 w 400 pf 48 'Label'",
        "TextColor #ff0000",
        "Align 0",
        "Text 1225,2982 'Benzene'",
        "Font default",
        // Baselines with their drop lines from 60 above the trace.
        "Pen 2 #ff00ff",
        "MoveTo 666,4440",
        "LineTo 666,5700",
        "LineTo 2000,5400",
        "LineTo 2000,4440",
        "MoveTo 3333,5190",
        "LineTo 3333,6000",
        "LineTo 4666,6000",
        "LineTo 4666,5190",
        "Pen 1 #000000",
        // Retention times: the named peak's mark is empty, its label shows.
        "Font 180 esc 900 w 400 pf 48 'Label'",
        "TextColor #00ff00",
        "Align 0",
        "Text 1225,2982 ''",
        "Text 3892,3732 '3.000'",
        "Font default",
        // File line and date.
        "Font 150 esc 0 w 400 pf 48 'Label'",
        "TextColor #000000",
        "Align 0",
        "Text 0,6360 'File: MIX7.D/FID1A.CH'",
        "Text 0,6460 'Date: 14-Mar-95'",
        "Font default",
        // Trace.
        "Pen 2 #000000",
        "MoveTo 0,6000",
        "LineTo 666,4500",
        "LineTo 1333,3000",
        "LineTo 2000,4500",
        "LineTo 2666,6000",
        "LineTo 3333,5250",
        "LineTo 4000,3750",
        "LineTo 4666,5250",
        "LineTo 5333,6000",
        "Pen 1 #000000",
        // Border.
        "Pen 1 #000000",
        "MoveTo 0,0",
        "LineTo 6000,0",
        "LineTo 6000,6000",
        "LineTo 0,6000",
        "LineTo 0,0",
        "Pen 1 #000000",
    };
    // The lists are compared whole, so the order of the layers counts as well: the trace comes
    // after the texts and the border last.
    EXPECT_EQ(Describe(dc->Calls()), expected);
    EXPECT_EQ(dc->GetCurrentFont(), CFont{});
}

} // namespace

namespace {

std::vector<std::string> TraceLines(const RecordingDC& dc) {
    std::vector<std::string> out;
    for (const DrawCall& c : dc.CallsOf(DrawCall::LineTo)) {
        // Baselines are drawn with a pen of width 2 too, so this picks out the trace only in a
        // drawing without them.
        if (c.pen.width == 2) { // the trace's pen (m_nLineWidth)
            out.push_back(Describe(c));
        }
    }
    return out;
}

TEST(Plot, PrintingDrawsTheTraceOfTheLastScreenDrawing) {
    DocumentFixture fixture;
    PlotHost host(fixture);
    LoadGcRun(*host.doc, synthetic::Signal(3000, {{1500, 900.0, 20.0}}), 0.5f);
    auto screen = host.Paint();
    // A change that a new preparation would show.
    host.doc->m_fYZoomScale = 2.0f;
    auto page = host.Print();
    // The first of the 3000 samples is a MoveTo, which leaves 2999 lines. The count also keeps two
    // empty lists from passing as equal below.
    ASSERT_EQ(TraceLines(*screen).size(), 2999u);
    EXPECT_EQ(TraceLines(*page), TraceLines(*screen));
}

class RecordingFrameWindow : public IFrameWindow {
public:
    void SetWindowText(const std::string& text) override { m_text = text; }
    std::string GetWindowText() const override { return m_text; }
    void Show(bool visible) override { m_shown.push_back(visible); }
    std::string m_text;
    // Every call is kept in order, so a frame shown twice or hidden in between does not look like
    // one shown once.
    std::vector<bool> m_shown;
};

TEST(Plot, InitialUpdateNamesTheWindowAndShowsItsFrame) {
    DocumentFixture fixture;
    auto doc = fixture.MakeDocument();
    RecordingFrameWindow frameWindow;
    CMDIChildWnd frame;
    frame.m_pWindow = &frameWindow;
    TestViewWindow window;
    CKelvorinView view(fixture.Context().settings);
    // The view and its frame are linked in both directions before the document gets the view and
    // the initial update runs, since that update has to reach the frame's window.
    view.m_pWindow = &window;
    view.m_pFrame = &frame;
    frame.m_pView = &view;
    doc->AddView(&view);
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetDocument(), doc.get());
    // No run has been loaded, so this is the caption of an empty document. It goes to the view's
    // own window, while the frame's window is shown exactly once.
    EXPECT_EQ(window.m_text, "total ion");
    EXPECT_EQ(frameWindow.m_shown, std::vector<bool>{true});
}

} // namespace
