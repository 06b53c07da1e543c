// Manual integration in the chromatogram window, driven by the right button
// as a user drives it, and the integration tablet that collects its lines.
#include <gtest/gtest.h>

#include "views/ZoomFixture.h"
#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/chromatogram/ManualIntegration.h"

namespace {

// The pixel of sample k at height u in a 1000-sample run in the default
// 1200 x 1200 window: 6 plot units a pixel and 6 plot units a sample.
CPoint At(int sample, int u = 0) {
    return HostedView::Pixel(6 * sample, u);
}

// A GC run of 1000 samples, 0.5 s apart, 100 over samples 10..20 and 0
// elsewhere (the full scale is 120), as the AIA reader leaves it.
struct IntegrationHost : HostedView {
    IntegrationHost() {
        FillGcRun(1000, 0.5f, [](int32_t i) { return i >= 10 && i <= 20 ? 100.0 : 0.0; });
        doc->m_bAiaChrom = 1;
        doc->m_strSampleName = "Kit 1";
        doc->PrepareDisplayTrace();
        doc->m_nLabelFontHeight = 180;
    }
    // Press at from, move there and on to each point with flags, release at
    // the last point.
    void Drag(CPoint from, std::vector<CPoint> moves, UINT flags = MK_RBUTTON) {
        view.OnRButtonDown(MK_RBUTTON, from);
        for (CPoint p : moves) {
            view.OnMouseMove(flags, p);
        }
        view.OnRButtonUp(0, moves.empty() ? from : moves.back());
    }
    CIntegrationTabletDlg* OpenTablet() {
        // The tablet outlives this window (the platform closes it last).
        return CIntegrationTabletDlg::Open(&fx.platform, {});
    }
    std::vector<DrawCall> Direct(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : *win.m_directCalls) {
            if (c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST(ManualIntegration, ARightDragWithTheTabletOpenAddsItsLine) {
    IntegrationHost h;
    CIntegrationTabletDlg* tablet = h.OpenTablet();
    ASSERT_TRUE(tablet);
    h.Drag(At(10), {At(15), At(20)});
    // Apex at sample 10 (the first of the largest), 9 intervals after the
    // first sample at 0: 4.5 s.
    EXPECT_EQ(tablet->Lines(), std::vector<std::string>{"Kit 1\t\t0.075\t100.0\t550"});
    // The result went to the tablet, not onto the window.
    EXPECT_TRUE(h.Direct(DrawCall::TextOut).empty());
}

TEST(ManualIntegration, AZoomedWindowIntegratesTheSamplesUnderTheLine) {
    IntegrationHost h;
    // Samples 5 .. 505 across the plot: 12 plot units, two pixels, a sample.
    h.doc->m_lFirstSample = 5;
    h.doc->m_lPointsShown = 500;
    h.doc->PrepareDisplayTrace();
    CIntegrationTabletDlg* tablet = h.OpenTablet();
    h.Drag(HostedView::Pixel(12 * (10 - 5), 0), {HostedView::Pixel(12 * (20 - 5), 0)});
    EXPECT_EQ(h.view.m_lIntegFrom, 10);
    EXPECT_EQ(h.view.m_lIntegTo, 20);
    EXPECT_EQ(tablet->Lines(), std::vector<std::string>{"Kit 1\t\t0.075\t100.0\t550"});
}

TEST(ManualIntegration, WithTheTabletClosedTheAreaIsWrittenAtTheApex) {
    IntegrationHost h;
    h.Drag(At(10), {At(20)});
    const auto texts = h.Direct(DrawCall::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "550");
    // The apex sample's plot x: 10 / (1000 / 6000), truncated from 59.99999
    // in single precision.
    EXPECT_EQ(texts[0].x, 59);
    EXPECT_EQ(texts[0].y, 5000); // its height: 100 of 120
    EXPECT_EQ(texts[0].color, h.view.m_crManualIntegration);
    EXPECT_EQ(static_cast<unsigned>(texts[0].value), TA_CENTER | TA_BASELINE);
    EXPECT_EQ(texts[0].font.height, 270); // 3/2 of the label font
    EXPECT_EQ(texts[0].font.faceName, "Label");

    // The marks: trace down to the line at the start, the line, and back up
    // to the trace at the end, in the normal raster operation.
    const auto lines = h.Direct(DrawCall::LineTo);
    ASSERT_GE(lines.size(), 3u);
    const std::vector<CPoint> marks = {{lines[lines.size() - 3].x, lines[lines.size() - 3].y},
                                       {lines[lines.size() - 2].x, lines[lines.size() - 2].y},
                                       {lines.back().x, lines.back().y}};
    // With fewer samples than plot units, trace point x x 1000 / 6000.
    const int traceAtEnd = h.doc->m_pnTraceY[20];
    EXPECT_EQ(traceAtEnd, 5000);
    EXPECT_EQ(marks, (std::vector<CPoint>{{60, 0}, {120, 0}, {120, traceAtEnd}}));
}

TEST(ManualIntegration, AnAreaTextAtTheTopOfThePlotIsLoweredIntoIt) {
    IntegrationHost h;
    h.doc->m_dRangeMax = 100.0; // the apex now lies on the top edge
    h.Drag(At(10), {At(20)});
    const auto texts = h.Direct(DrawCall::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].y, 6000 - 270); // the text's height in the recording surface
}

TEST(ManualIntegration, ReleasesWithoutADefinedLineIntegrateNothing) {
    struct Case {
        const char* what;
        std::function<void(IntegrationHost&)> before; // done before the check begins
        std::function<void(IntegrationHost&)> act;
    };
    const Case cases[] = {
        {"press and release on one pixel column",
         {},
         [](IntegrationHost& h) {
             h.view.OnRButtonDown(MK_RBUTTON, At(10));
             h.view.OnMouseMove(MK_RBUTTON, At(10, 3000));
             h.view.OnRButtonUp(0, At(10, 3000));
         }},
        {"a release with no move since the press",
         {},
         [](IntegrationHost& h) {
             h.view.OnRButtonDown(MK_RBUTTON, At(10));
             h.view.OnRButtonUp(0, At(20));
         }},
        {"an earlier integration's end is not reused",
         [](IntegrationHost& h) { h.Drag(At(10), {At(20)}); },
         [](IntegrationHost& h) {
             h.view.OnRButtonDown(MK_RBUTTON, At(30));
             h.view.OnRButtonUp(0, At(40));
         }},
        {"moves made only with Shift or Ctrl held",
         {},
         [](IntegrationHost& h) {
             h.Drag(At(10), {At(15), At(20)}, MK_RBUTTON | MK_SHIFT);
             h.Drag(At(10), {At(15), At(20)}, MK_RBUTTON | MK_CONTROL);
             h.Drag(At(10), {At(15), At(20)}, MK_RBUTTON | MK_LBUTTON);
         }},
        {"a release whose press this window never saw",
         {},
         [](IntegrationHost& h) {
             h.view.OnMouseMove(MK_RBUTTON, At(15));
             h.view.OnRButtonUp(0, At(20));
         }},
        {"a GC/MS run (the ion windows integrate those)",
         {},
         [](IntegrationHost& h) {
             h.doc->m_bMassSpec = 1;
             h.Drag(At(10), {At(20)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            IntegrationHost open;
            if (c.before) {
                c.before(open);
            }
            CIntegrationTabletDlg* tablet = open.OpenTablet();
            c.act(open);
            EXPECT_TRUE(tablet->Lines().empty());
        }
        {
            IntegrationHost closed;
            if (c.before) {
                c.before(closed);
            }
            closed.win.m_directCalls->clear();
            c.act(closed);
            EXPECT_TRUE(closed.Direct(DrawCall::TextOut).empty());
            EXPECT_TRUE(closed.Direct(DrawCall::LineTo).size() <= 2u) << "no marks";
        }
    }
}

TEST(ManualIntegration, TheRubberLineFollowsOnlyTheRightButtonAlone) {
    IntegrationHost h;
    h.view.OnRButtonDown(MK_RBUTTON, At(10));
    h.view.OnMouseMove(MK_RBUTTON, At(20, 600));
    // Each move draws the old line again (which takes it off) and then the
    // new one, with NOT-XOR, in the integration colour.
    auto lines = h.Direct(DrawCall::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ((CPoint{lines[0].x, lines[0].y}), (CPoint{60, 0}));    // start to start
    EXPECT_EQ((CPoint{lines[1].x, lines[1].y}), (CPoint{120, 600})); // the new line
    EXPECT_EQ(lines[1].color, h.view.m_crManualIntegration);
    const auto rops = h.Direct(DrawCall::SetROP2);
    ASSERT_FALSE(rops.empty());
    EXPECT_EQ(rops.front().value, R2_NOTXORPEN);

    h.win.m_directCalls->clear();
    h.view.OnMouseMove(MK_RBUTTON | MK_SHIFT, At(40, 1200)); // left where it was
    h.view.OnMouseMove(MK_RBUTTON | MK_CONTROL, At(40, 1200));
    EXPECT_TRUE(h.Direct(DrawCall::LineTo).empty());
    h.view.OnMouseMove(MK_RBUTTON, At(30));
    lines = h.Direct(DrawCall::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ((CPoint{lines[0].x, lines[0].y}), (CPoint{120, 600})); // the old line off
    EXPECT_EQ((CPoint{lines[1].x, lines[1].y}), (CPoint{180, 0}));

    // The release integrates to the last point of a plain move, not to
    // where the button came up.
    h.view.OnMouseMove(MK_RBUTTON | MK_SHIFT, At(500));
    CIntegrationTabletDlg* tablet = h.OpenTablet();
    h.view.OnRButtonUp(0, At(500));
    EXPECT_EQ(tablet->Lines(), std::vector<std::string>{"Kit 1\t\t0.075\t100.0\t550"});
}

TEST(ManualIntegration, ABaselineAboveTheTraceGivesANegativeArea) {
    IntegrationHost h;
    CIntegrationTabletDlg* tablet = h.OpenTablet();
    // The line along the top of the plot, at 120: 1100 - 240 x 10 / 2 = -100,
    // times 0.5 s; the apex lies 20 below the line.
    h.Drag(At(10, 6000), {At(20, 6000)});
    EXPECT_EQ(tablet->Lines(), std::vector<std::string>{"Kit 1\t\t0.075\t-20.0\t-50"});
    tablet->OnCancel();
    h.Drag(At(10, 6000), {At(20, 6000)});
    const auto texts = h.Direct(DrawCall::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "-50");
}

TEST(ManualIntegration, AReaderWithoutASourceFlagGivesNoAreaAndNoLine) {
    IntegrationHost h;
    h.doc->m_bAiaChrom = 0;
    CIntegrationTabletDlg* tablet = h.OpenTablet();
    h.Drag(At(10), {At(20)});
    EXPECT_TRUE(tablet->Lines().empty());
    tablet->OnCancel();
    h.win.m_directCalls->clear();
    h.Drag(At(10), {At(20)});
    EXPECT_TRUE(h.Direct(DrawCall::TextOut).empty());
    // The drawn line is still marked on the window.
    EXPECT_EQ(h.Direct(DrawCall::LineTo).size(), 2u + 3u);
}

TEST(ManualIntegration, LinesFromEveryWindowAreSortedBySampleName) {
    IntegrationHost zeta;
    IntegrationHost alpha;
    zeta.doc->m_strSampleName = "Zeta run";
    alpha.doc->m_strSampleName = "Alpha run";
    // One tablet for the program: both windows find it through the platform.
    alpha.view.m_pPlatform = &zeta.fx.platform;
    CIntegrationTabletDlg* tablet = zeta.OpenTablet();
    zeta.Drag(At(10), {At(20)});
    alpha.Drag(At(5), {At(25)});
    EXPECT_EQ(tablet->Lines(), (std::vector<std::string>{"Alpha run\t\t0.075\t100.0\t550",
                                                         "Zeta run\t\t0.075\t100.0\t550"}));
}

// --- The tablet ----------------------------------------------------------------------------

struct TabletHost {
    int closed = 0; // before the platform, which closes a tablet still open
    ScriptedPlatform platform;
    CIntegrationTabletDlg* tablet = CIntegrationTabletDlg::Open(&platform, [this] { ++closed; });
    ScriptedDialogWindow& Window() { return *platform.m_modeless.back(); }
};

TEST(IntegrationTablet, DeleteRemovesTheSelectionOrEverything) {
    TabletHost t;
    ASSERT_TRUE(t.tablet);
    for (const char* line : {"B\t\t1.000\t1.0\t1", "A\t\t2.000\t2.0\t2", "C\t\t3.000\t3.0\t3"}) {
        t.tablet->AddLine(line);
    }
    t.Window().ListSetSel(CIntegrationTabletDlg::IDC_TABLET_LIST, 0, true);
    t.Window().ListSetSel(CIntegrationTabletDlg::IDC_TABLET_LIST, 2, true);
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_DELETE);
    EXPECT_EQ(t.tablet->Lines(), std::vector<std::string>{"B\t\t1.000\t1.0\t1"});
    // With nothing selected Delete empties the tablet.
    t.tablet->AddLine("D\t\t4.000\t4.0\t4");
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_DELETE);
    EXPECT_TRUE(t.tablet->Lines().empty());
}

TEST(IntegrationTablet, CopyPutsTheHeadingAndEveryLineOnTheClipboard) {
    TabletHost t;
    t.tablet->AddLine("Kit 2\t\t3.200\t1177.5\t3819");
    t.tablet->AddLine("Kit 1\t\t1.300\t2851.4\t159574");
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_COPY);
    ASSERT_TRUE(t.platform.m_clipboardText);
    EXPECT_EQ(*t.platform.m_clipboardText, "Sample\t(Ion)\tRet.\tHeight\tArea\n"
                                           "Kit 1\t\t1.300\t2851.4\t159574\n"
                                           "Kit 2\t\t3.200\t1177.5\t3819\n");
    EXPECT_FALSE(t.platform.m_clipboardMetafile);

    // However long: no line is cut and no line is left behind.
    const std::string longName(150, 'x');
    for (int k = 0; k < 300; ++k) {
        t.tablet->AddLine(longName + std::to_string(1000 + k) + "\t\t1.000\t1.0\t1");
    }
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_COPY);
    const std::string& text = *t.platform.m_clipboardText;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 2 + 300);
    EXPECT_NE(text.find(longName + "1299\t\t1.000\t1.0\t1\n"), std::string::npos);
}

TEST(IntegrationTablet, PrintWritesTheHeadingAndLinesAtTheTabStops) {
    TabletHost t;
    t.tablet->AddLine("Kit 1\t\t1.300\t2851.4\t159574");
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_PRINT);
    ASSERT_EQ(t.platform.m_printed.size(), 1u);
    EXPECT_EQ(t.platform.m_printedDocNames, std::vector<std::string>{"test"});
    std::vector<std::tuple<std::string, int, int>> placed;
    for (const DrawCall& c : t.platform.m_printed[0]->CallsOf(DrawCall::TextOut)) {
        placed.emplace_back(c.text, c.x, c.y);
    }
    // Stops at 250, 300, 450, 600 from an origin of 100; a line every 45.
    EXPECT_EQ(placed, (std::vector<std::tuple<std::string, int, int>>{{"Sample", 0, 0},
                                                                      {"(Ion)", 350, 0},
                                                                      {"Ret.", 400, 0},
                                                                      {"Height", 550, 0},
                                                                      {"Area", 700, 0},
                                                                      {"Kit 1", 0, 45},
                                                                      {"1.300", 400, 45},
                                                                      {"2851.4", 550, 45},
                                                                      {"159574", 700, 45}}));

    // A cancelled print dialog prints nothing.
    t.platform.m_printDialogAnswer = false;
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_PRINT);
    EXPECT_EQ(t.platform.m_printed.size(), 1u);
}

TEST(IntegrationTablet, ALongTabletPrintsOnAsManyPagesAsItNeeds) {
    TabletHost t;
    for (int k = 0; k < 50; ++k) {
        t.tablet->AddLine("Run " + std::to_string(100 + k) + "\t\t1.000\t1.0\t1");
    }
    t.tablet->OnCommand(CIntegrationTabletDlg::IDC_PRINT);
    // 2550 dots at 96 per inch is 3187 print units high: 70 lines of 45,
    // the heading and 69 lines a page.
    size_t lines = 0;
    for (const auto& page : t.platform.m_printed) {
        const auto texts = page->CallsOf(DrawCall::TextOut);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front().text, "Sample");
        for (const DrawCall& c : texts) {
            lines += c.text.rfind("Run ", 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lines, 50u);
}

TEST(IntegrationTablet, CloseEndsTheTabletAndItIsNoLongerFound) {
    TabletHost t;
    EXPECT_EQ(FindIntegrationTablet(&t.platform), t.tablet);
    EXPECT_TRUE(integration::AddToTablet(&t.platform, "A\t\t1.000\t1.0\t1"));
    t.tablet->OnCancel();
    EXPECT_EQ(t.closed, 1);
    EXPECT_EQ(FindIntegrationTablet(&t.platform), nullptr);
    // A window that looks for it now adds nothing.
    EXPECT_FALSE(integration::AddToTablet(&t.platform, "B\t\t1.000\t1.0\t1"));
}

} // namespace
