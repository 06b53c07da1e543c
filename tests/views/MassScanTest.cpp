// The mass spectrum of a scan: reading one scan, the nearest scan to a
// time, background subtraction, and the spectrum window's picture and keys.
#include <gtest/gtest.h>

#include "fixtures/DocumentFixture.h"
#include "fixtures/ScanFiles.h"
#include "readers/scans/ScanAccess.h"
#include "views/massscan/MassScanView.h"
#include "views/massscan/ScanRequests.h"

namespace {

using fixtures::ScanOf;
using fixtures::ScanRunOf;

constexpr const char* kRun = "/data/RUN1.D/DATA.MS";

struct SpectrumFixture {
    DocumentFixture fixture;
    std::unique_ptr<CKelvorinDoc> doc;
    SpectrumFixture() {
        fixture.files.Add(kRun, fixtures::ScanFile(ScanRunOf({
                                    ScanOf(60000, {{91.0, 100}, {92.0, 10}, {65.0, 20}}),
                                    ScanOf(66000, {{91.0, 300}, {92.0, 30}, {65.0, 60}, {39.0, 5}}),
                                    ScanOf(72000, {{91.0, 50}, {92.1, 40}, {92.2, 40}}),
                                })));
        doc = fixture.Open(kRun);
    }
};

TEST(ScanSpectrum, ReadsOneScanInTheFilesOrder) {
    SpectrumFixture f;
    const auto s = ReadScanSpectrum(*f.doc, 2);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->scan, 2);
    EXPECT_FLOAT_EQ(s->minutes, 1.1f);
    ASSERT_EQ(s->pairs.size(), 4u);
    EXPECT_NEAR(s->pairs[0].mass, 91.0, 1e-4);
    EXPECT_EQ(s->pairs[2].abundance, 60.0);
    EXPECT_EQ(s->total, 395.0);
    for (int32_t scan : {0, -1, 4, 1000}) {
        EXPECT_FALSE(ReadScanSpectrum(*f.doc, scan).has_value()) << scan;
    }
}

TEST(ScanSpectrum, NearestScanToATime) {
    SpectrumFixture f;
    struct Case {
        double minutes;
        int32_t scan;
    } cases[] = {{-5.0, 1}, {1.0, 1}, {1.04, 1}, {1.06, 2}, {1.15, 2}, {1.151, 3}, {99.0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(NearestScan(*f.doc, c.minutes), c.scan) << c.minutes;
    }
}

// The background is taken off by whole-number mass: 92.1 and 92.2 share the
// 30 of 92.0 in order, and nothing falls below 0.
TEST(ScanSpectrum, BackgroundIsSubtractedByWholeMass) {
    SpectrumFixture f;
    ScanSpectrum scan = *ReadScanSpectrum(*f.doc, 3);
    const ScanSpectrum background = *ReadScanSpectrum(*f.doc, 2);
    SubtractBackground(scan, background);
    ASSERT_EQ(scan.pairs.size(), 3u);
    EXPECT_EQ(scan.pairs[0].abundance, 0.0);  // 50 - 300
    EXPECT_EQ(scan.pairs[1].abundance, 10.0); // 40 - 30
    EXPECT_EQ(scan.pairs[2].abundance, 40.0); // the 30 is used up
    EXPECT_EQ(scan.total, 50.0);
}

// A damaged file's masses beyond the whole numbers an int holds (3e12, and
// 1e39, beyond a float) all count for the largest whole mass, instead of a
// conversion out of range (found by fuzzing the spectrum).
TEST(MassSpectrum, MassesBeyondTheIntRangeShareTheLargestWholeMass) {
    ScanSpectrum scan;
    scan.pairs = {{57.0, 100.0}, {3.0e12, 50.0}, {1.0e39, 20.0}, {-3.0e12, 5.0}};
    ScanSpectrum background;
    background.pairs = {{57.2, 30.0}, {1.0e39, 10.0}, {-4.0e12, 5.0}};
    SubtractBackground(scan, background);
    ASSERT_EQ(scan.pairs.size(), 4u);
    EXPECT_EQ(scan.pairs[0].abundance, 70.0);
    EXPECT_EQ(scan.pairs[1].abundance, 40.0); // the first pair of that mass takes the 10
    EXPECT_EQ(scan.pairs[2].abundance, 20.0);
    EXPECT_EQ(scan.pairs[3].abundance, 0.0); // the smallest whole mass, on both sides
    EXPECT_EQ(scan.total, 130.0);
}

// A middle-click asks for the scan under the pointer; with Shift it sets
// the background, which a spectrum window then subtracts and names.
TEST(SpectrumWindow, OpensTheClickedScanAndStepsWithTheArrowKeys) {
    SpectrumFixture f;
    // The plot spans 1.0 .. 1.2 min; x = 3000 plot units is 1.1 min.
    const CRect client{0, 0, 720, 600};
    TestViewWindow window(client);
    CMassSpectrumView view(f.doc->Settings());
    view.m_pWindow = &window;
    f.doc->AddView(&view);
    const int px = 720 / 11 + 3000 * 720 / 7200;
    EXPECT_NEAR(TimeAtPoint(view, {px, 300}, 1.0, 1.2), 1.1, 1e-9);
    RequestSpectrumAt(*f.doc, 1.1, false);
    EXPECT_EQ(f.doc->m_lSpectrumScan, 2);
    ASSERT_EQ(f.fixture.mainFrame.m_sent.size(), 1u);
    EXPECT_EQ(f.fixture.mainFrame.m_sent[0].message, WM_OPEN_SPECTRUM_WINDOW);

    view.OnInitialUpdate();
    EXPECT_EQ(view.m_strTitle, "spectrum scan 2 (1.100 min)");
    EXPECT_EQ(view.m_strSampleLine, "Sample Yellow extract    Scan 2  1.100 min  TIC 395");
    EXPECT_DOUBLE_EQ(view.m_dMassFrom, 38.0);
    EXPECT_DOUBLE_EQ(view.m_dMassTo, 93.0);
    RecordingDC dc({720, 600});
    view.OnDraw(&dc);
    std::vector<std::string> labels;
    for (const auto& t : dc.CallsOf(DrawCall::TextOut)) {
        if (t.value == static_cast<int>(TA_CENTER | TA_BOTTOM)) {
            labels.push_back(t.text);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"91.0", "65.0", "92.0", "39.0"}));

    view.OnKeyDown(0x27); // Right
    EXPECT_EQ(view.m_lScan, 3);
    view.OnKeyDown(0x27); // no scan after the last
    EXPECT_EQ(view.m_lScan, 3);

    RequestSpectrumAt(*f.doc, 1.1, true);
    EXPECT_EQ(f.doc->m_lBackgroundScan, 2);
    view.OnDraw(&dc);
    EXPECT_EQ(view.m_strTitle, "spectrum scan 3 (1.200 min) - background scan 2");
    EXPECT_EQ(view.m_spectrum.total, 50.0);
    view.OnClearBackground();
    view.OnDraw(&dc);
    EXPECT_EQ(view.m_spectrum.total, 130.0);
    f.doc->RemoveView(&view);
}

} // namespace

namespace {

// Save Metafile records the spectrum with the chromatogram window's
// placeable header and the picture's own window; Copy offers the same bytes.
TEST(SpectrumWindow, SavesAndCopiesItsPicture) {
    SpectrumFixture f;
    TestViewWindow window({0, 0, 720, 600});
    CMassSpectrumView view(f.doc->Settings());
    view.m_pWindow = &window;
    view.m_pPlatform = &f.fixture.platform;
    f.doc->AddView(&view);
    f.doc->m_lSpectrumScan = 2;
    view.OnInitialUpdate();
    f.fixture.platform.m_saveFileAnswers.push_back(std::string("/out/scan2"));
    view.OnSaveMetafile();
    const Bytes* file = f.fixture.files.Get("/out/scan2.wmf");
    ASSERT_NE(file, nullptr);
    ASSERT_GT(file->size(), 22u);
    const Bytes head(file->begin(), file->begin() + 22);
    EXPECT_EQ(head, (Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0xA8, 0xFD, 0x00, 0x00, 0x20,
                           0x1C, 0x20, 0x1C, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0xB1, 0xAD}));
    EXPECT_EQ(view.m_bExporting, 0);
    view.OnEditCopy();
    ASSERT_TRUE(f.fixture.platform.m_clipboardMetafile.has_value());
    EXPECT_EQ(*f.fixture.platform.m_clipboardMetafile, *file);
    f.doc->RemoveView(&view);
}

} // namespace
