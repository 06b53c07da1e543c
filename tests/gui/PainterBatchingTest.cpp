// The window's fast drawing paths against the plain one: the calls of real
// pictures (a GC run with many named peaks, an ion window on the example
// selected-ion run, a spectrum window), a stream that changes pen, raster
// operation, mapping and text between lines and texts of uncommon kinds,
// replayed into images: line by line with every text laid out afresh, with
// lines gathered and glyphs reused, and in bands on several threads. The
// images must be the same pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/DocumentFixture.h"
#include "fixtures/ScanFiles.h"
#include "platform/qt/BandedPicture.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/ScriptedPlatform.h"
#include "views/SyntheticRun.h"
#include "views/ion/MSIonView.h"
#include "views/massscan/MassScanView.h"
#include "views/massscan/ScanRequests.h"

namespace {

using fixtures::ScanOf;
using fixtures::ScanRunOf;

// The calls drawn into a picture as the window's picture is made: a white
// image of the screen's format, smoothed lines; fast or not.
QImage Picture(const std::vector<DrawCall>& calls, CSize size, bool fast, int repaints = 1) {
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    for (int i = 0; i < repaints; ++i) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QtPainterDC dc(&painter, image.size());
        dc.SetSmoothLines(true);
        dc.SetBatchLines(fast);
        dc.SetReuseGlyphs(fast);
        ReplayCalls(calls, dc);
    }
    return image;
}

struct Difference {
    int pixels = 0;
    int ink = 0; // pixels of the plain picture that are not white
};

Difference Compare(const QImage& plain, const QImage& fast) {
    Difference d;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb p = plain.pixel(x, y);
            d.ink += p != 0xFFFFFFFFu ? 1 : 0;
            d.pixels += p != fast.pixel(x, y) ? 1 : 0;
        }
    }
    return d;
}

size_t Count(const std::vector<DrawCall>& calls, DrawCall::Kind kind) {
    size_t n = 0;
    for (const DrawCall& c : calls) {
        n += c.kind == kind ? 1 : 0;
    }
    return n;
}

Bytes ReadExample(const std::string& name) {
    std::ifstream in(std::string(ZENTROVA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A full-HD window on a noisy one-hour run with 400 named peaks, every
// element shown.
std::vector<DrawCall> ManyPeaksCalls(CSize size) {
    DocumentFixture fixture;
    synthetic::PlotHost host(fixture, CRect{0, 0, size.cx, size.cy});
    CKelvorinDoc& doc = *host.doc;
    std::vector<synthetic::Peak> peaks;
    std::vector<synthetic::PeakRow> rows;
    constexpr size_t kSamples = 36000;
    for (int i = 0; i < 400; ++i) {
        const double apex = 400.0 + i * 88.0;
        peaks.push_back({apex, 200.0 + (i * 7919) % 5000, 4.0 + i % 5});
        const float sec = static_cast<float>(apex * 0.1);
        rows.push_back({"Peak " + std::to_string(i + 1), sec, (sec - 3.0) / 60.0,
                        (sec + 3.0) / 60.0, 10.0, 12.0});
    }
    std::vector<double> signal = synthetic::Signal(kSamples, peaks, 50.0);
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] += 30.0 * std::sin(static_cast<double>(i) * 0.7) * std::sin(i * 0.013);
    }
    synthetic::LoadGcRun(doc, signal, 0.1f);
    synthetic::LoadPeaks(doc, rows);
    doc.m_strSampleName = "MIX-7 many peaks";
    doc.m_bShowSampleName = 1;
    doc.m_bShowFileName = 1;
    doc.m_bShowPeakLabels = 1;
    doc.m_bShowBaseline = 1;
    doc.m_bShowRetTime = 1;
    doc.m_bShowScale = 1;
    return host.Paint()->Calls();
}

// The ion window of m/z 91 on the example selected-ion run.
std::vector<DrawCall> IonWindowCalls(CSize size) {
    DocumentFixture fixture;
    fixture.files.Add("/data/EXAMPLE_SIM.CDF", ReadExample("EXAMPLE_SIM.CDF"));
    std::unique_ptr<CKelvorinDoc> doc = fixture.Open("/data/EXAMPLE_SIM.CDF");
    doc->m_fSelectedMass = 91.0f;
    TestViewWindow window(CRect{0, 0, size.cx, size.cy});
    CMSIonView view(doc->Settings());
    view.m_pWindow = &window;
    view.m_pPlatform = &fixture.platform;
    doc->AddView(&view);
    view.OnInitialUpdate();
    RecordingDC dc(size);
    view.OnPrepareDC(&dc, nullptr);
    view.OnDraw(&dc);
    doc->RemoveView(&view);
    return dc.Calls();
}

// The spectrum window of the middle of three scans.
std::vector<DrawCall> SpectrumWindowCalls(CSize size) {
    DocumentFixture fixture;
    fixture.files.Add("/data/RUN1.D/DATA.MS",
                      fixtures::ScanFile(ScanRunOf({
                          ScanOf(60000, {{91.0, 100}, {92.0, 10}, {65.0, 20}}),
                          ScanOf(66000, {{39.0, 5},
                                         {41.0, 44},
                                         {51.0, 17},
                                         {63.0, 9},
                                         {65.0, 60},
                                         {77.0, 12},
                                         {89.0, 8},
                                         {91.0, 300},
                                         {92.0, 30},
                                         {105.0, 3}}),
                          ScanOf(72000, {{91.0, 50}, {92.1, 40}, {92.2, 40}}),
                      })));
    std::unique_ptr<CKelvorinDoc> doc = fixture.Open("/data/RUN1.D/DATA.MS");
    TestViewWindow window(CRect{0, 0, size.cx, size.cy});
    CMassSpectrumView view(doc->Settings());
    view.m_pWindow = &window;
    doc->AddView(&view);
    RequestSpectrumAt(*doc, 1.1, false);
    view.OnInitialUpdate();
    RecordingDC dc(size);
    view.OnPrepareDC(&dc, nullptr);
    view.OnDraw(&dc);
    doc->RemoveView(&view);
    return dc.Calls();
}

// Lines under every change that must end a run of gathered lines: pens of
// other colours, widths and styles, a rubber line drawn twice with NOT-XOR,
// the mapping, texts and fills between lines, and runs that do not join.
std::vector<DrawCall> ChangingStateCalls(CSize size) {
    RecordingDC dc(size);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(CFont::Create(-14, 0, FW_NORMAL, FF_SWISS, "Label"));
    for (int i = 0; i < 40; ++i) {
        dc.SelectObject(CPen{i % 7 == 3 ? PS_DOT : PS_SOLID, i % 5 == 4 ? 3 : 1,
                             RGB(20 * (i % 11), 40 * (i % 6), 255 - 5 * i)});
        dc.MoveTo(10 + i * 9, 20);
        for (int k = 1; k < 30; ++k) {
            dc.LineTo(10 + i * 9 + ((k * 37) % 23) - 11, 20 + k * 9);
        }
        if (i % 4 == 1) {
            dc.TextOut(10 + i * 9, 300 + (i % 3) * 10, "peak " + std::to_string(i));
        }
        if (i % 6 == 2) {
            dc.SelectObject(CBrush{RGB(200, 230, 200)});
            dc.PatBlt(i * 9, 200, 30, 12, PATCOPY);
        }
        if (i % 8 == 5) {
            dc.SetROP2(R2_NOTXORPEN);
            for (int twice = 0; twice < 3; ++twice) {
                dc.MoveTo(0, 100 + i);
                dc.LineTo(size.cx - 1, 140 + i);
            }
            dc.SetROP2(R2_COPYPEN);
        }
    }
    // A run across a change of mapping, and one with a pen that draws nothing.
    dc.SelectObject(CPen{PS_SOLID, 0, RGB(0, 0, 0)});
    dc.MoveTo(0, 380);
    dc.LineTo(200, 420);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(7200, 7200);
    dc.SetViewportExt(size.cx, size.cy);
    dc.LineTo(7000, 7000);
    dc.LineTo(100, 6000);
    dc.SelectObject(CPen{PS_NULL, 1, RGB(255, 0, 0)});
    dc.LineTo(7000, 100);
    dc.SelectObject(CPen{PS_SOLID, 1, RGB(255, 0, 0)});
    dc.LineTo(3000, 3000);
    // Rotated texts, as the labels stand.
    dc.SelectObject(CFont::Create(-180, 900, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Label"));
    for (int i = 0; i < 12; ++i) {
        dc.TextOut(400 + i * 500, 5000, "Benzene " + std::to_string(i * 13));
    }
    return dc.Calls();
}

// Texts that are not drawn from the plain glyphs of their font: glyphs of
// other scripts that another font stands in for, an underlined and a
// struck-out font, an opaque background, every alignment, turned.
std::vector<DrawCall> UncommonTextCalls(CSize size) {
    RecordingDC dc(size);
    const unsigned aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
    for (int i = 0; i < 9; ++i) {
        CFont font = CFont::Create(-13 - i, (i % 4) * 900, FW_NORMAL, FF_SWISS, "Label");
        font.underline = i == 4 ? 1 : 0;
        font.strikeOut = i == 5 ? 1 : 0;
        dc.SelectObject(font);
        dc.SetBkMode(i % 2 == 0 ? OPAQUE : TRANSPARENT);
        dc.SetBkColor(RGB(250, 240, 200));
        dc.SetTextAlign(aligns[i % 3]);
        dc.TextOut(60 + i * 45, 40 + i * 30,
                   i % 4 == 0 ? "\xce\xb2-Myrcene \xe5\xb3\xb0" : "Limonene 12");
        dc.MoveTo(0, 45 + i * 30);
        dc.LineTo(size.cx, 50 + i * 30);
    }
    return dc.Calls();
}

struct PictureCase {
    const char* name;
    CSize size;
    std::vector<DrawCall> (*calls)(CSize);
};
const PictureCase kPictures[] = {
    {"GC run, 400 named peaks, full HD", {1920, 1080}, ManyPeaksCalls},
    {"GC run, 400 named peaks, small window", {500, 320}, ManyPeaksCalls},
    {"ion window m/z 91, EXAMPLE_SIM.CDF", {1000, 700}, IonWindowCalls},
    {"spectrum window, scan 2", {720, 600}, SpectrumWindowCalls},
    {"pens, raster operations and texts between lines", {480, 460}, ChangingStateCalls},
};

TEST(PainterBatching, PicturesAreThePixelsOfTheLineByLinePath) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawCall> calls = c.calls(c.size);
        // Each picture has runs of lines and texts, so both paths are tried.
        EXPECT_GT(Count(calls, DrawCall::LineTo), 20u);
        EXPECT_GT(Count(calls, DrawCall::TextOut), 2u);
        const QImage plain = Picture(calls, c.size, false);
        // The second repaint draws the glyphs laid out at the first.
        const QImage fast = Picture(calls, c.size, true, 2);
        const Difference d = Compare(plain, fast);
        EXPECT_GT(d.ink, c.size.cx);
        EXPECT_EQ(d.pixels, 0) << "of " << d.ink << " inked pixels";
    }
}

// A window's picture drawn in bands on several threads: the pixels of the
// picture drawn at once, whether the bands are as many as the cores choose
// (a picture of few texts drawn from its calls on one thread), few, or
// narrower than the labels (so that their edges cut through texts and
// lines). Texts of
// uncommon kinds, drawn from their strings, are the plain path's.
TEST(PainterBatching, PicturesDrawnInBandsAreThePixelsOfThePictureDrawnAtOnce) {
    std::vector<PictureCase> pictures(std::begin(kPictures), std::end(kPictures));
    pictures.push_back(
        {"texts of other scripts, underlined, opaque", {480, 330}, UncommonTextCalls});
    for (const PictureCase& c : pictures) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawCall> calls = c.calls(c.size);
        const auto draw = [&](int bands) {
            QImage image(c.size.cx, c.size.cy, QImage::Format_RGB32);
            image.fill(Qt::white);
            DrawWindowPicture(
                image, [&](CDC& dc) { ReplayCalls(calls, dc); }, bands);
            return image;
        };
        const QImage atOnce = draw(1);
        EXPECT_EQ(Compare(atOnce, Picture(calls, c.size, true)).pixels, 0);
        for (const int bands : {0, 2, 7, 33}) {
            SCOPED_TRACE(std::to_string(bands) + " bands");
            const Difference d = Compare(atOnce, draw(bands));
            EXPECT_GT(d.ink, c.size.cx);
            EXPECT_EQ(d.pixels, 0) << "of " << d.ink << " inked pixels";
        }
    }
}

// Texts that the window's path draws from their strings, as the plain path
// does: those whose glyphs are not all the font's own, and those of
// underlined or struck-out fonts.
TEST(PainterBatching, UncommonTextsAreThePixelsOfThePlainPath) {
    const CSize size{480, 330};
    std::vector<DrawCall> calls;
    for (const DrawCall& c : UncommonTextCalls(size)) {
        // Those aligned on their top edge: a text placed by its baseline may
        // stand a fraction of a pixel apart on the two paths.
        if (c.kind != DrawCall::TextOut || (c.value & TA_VERT_MASK) == TA_TOP ||
            c.font.underline != 0 || c.font.strikeOut != 0 ||
            c.text.find('\xce') != std::string::npos) {
            calls.push_back(c);
        }
    }
    const Difference d = Compare(Picture(calls, size, false), Picture(calls, size, true, 2));
    EXPECT_GT(d.ink, size.cx);
    EXPECT_EQ(d.pixels, 0) << "of " << d.ink << " inked pixels";
}

// Gathered lines reach the image when the surface goes, or when gathering
// is switched off, not later.
TEST(PainterBatching, GatheredLinesAreDrawnByFlushAndWhenTheSurfaceGoes) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        QtPainterDC dc(&painter, image.size());
        dc.SetBatchLines(true);
        dc.MoveTo(10, 10);
        dc.LineTo(90, 10);
        EXPECT_EQ(image.pixel(50, 10), 0xFFFFFFFFu); // still gathered
        dc.SetBatchLines(false);
        EXPECT_EQ(image.pixel(50, 10), 0xFF000000u);
        dc.SetBatchLines(true);
        dc.LineTo(90, 90);
    }
    EXPECT_EQ(image.pixel(90, 50), 0xFF000000u);
    painter.end();
}

} // namespace
