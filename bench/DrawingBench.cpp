// Drawing a chromatogram window into the recording surface, with name
// labels, baselines, retention-time marks, the scale, the sample line and the
// file line on: DrawChromatogram alone on a prepared trace, on the screen and
// on a printed page, and a whole paint (PrepareDisplayTrace, then the drawing)
// at four run lengths. On the screen at 1200 x 800 and at full HD
// (1920 x 1080), there also with a full peak table. Where the build has Qt,
// also into a full-HD raster image as a repaint of the viewer's window draws
// its picture: the background erased, then the drawing recorded and drawn in
// bands on the machine's cores (".raster"); the same picture drawn at once on
// the calling thread (".raster.onethread"), and with every line drawn on its
// own and every text laid out afresh (".raster.direct", the path of the
// surfaces other than the window's picture). The ".peer" of a drawing replays the
// calls that the drawing made, one for one, into a fresh recording surface:
// the cost of the surface itself, which any drawing of the same picture pays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDocuments.h"
#include "bench/BenchRegistry.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/ScriptedPlatform.h"
#include "views/chromatogram/KelvorinView.h"

#ifdef ZENTROVA_BENCH_RASTER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/BandedPicture.h"
#include "platform/qt/QtPainterDC.h"
#endif

namespace {

constexpr int kPeaks = 300;

// The surfaces drawn into: a window's client area, or a printed page.
struct Surface {
    const char* name;
    CSize size;
    bool printing;
    int peaks;
};
const Surface kSurfaces[] = {
    {"screen", CSize{1200, 800}, false, kPeaks},
    {"fullhd", CSize{1920, 1080}, false, kPeaks},
    {"fullhd/peaks:3999", CSize{1920, 1080}, false, CKelvorinDoc::kMaxPeaks},
    {"print", CSize{3300, 2550}, true, kPeaks},
};
const Surface& kFullHd = kSurfaces[1];

// A chromatogram window on one of the long runs, with every option drawn.
struct Window {
    Window(size_t samples, const Surface& surface)
        : run(benchdocs::LongGcRun(samples, surface.peaks)),
          window(CRect{0, 0, surface.printing ? 1200 : surface.size.cx,
                       surface.printing ? 800 : surface.size.cy}),
          shape(surface), view(run.fixture.Context().settings) {
        CKelvorinDoc& doc = *run.doc;
        doc.m_bShowPeakLabels = 1;
        doc.m_bShowBaseline = 1;
        doc.m_bShowRetTime = 1;
        doc.m_bShowScale = 1;
        doc.m_bShowSampleName = 1;
        doc.m_bShowFileName = 1;
        view.m_pWindow = &window;
        view.m_pPlatform = &run.fixture.platform;
        doc.AddView(&view);
        view.OnInitialUpdate();
        // The run is loaded already: the paint must not load it again.
        view.m_strLoadedPath = doc.GetPathName();
    }
    ~Window() { run.doc->RemoveView(&view); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::unique_ptr<RecordingDC> Dc() {
        auto dc = std::make_unique<RecordingDC>(shape.size, shape.printing);
        CPrintInfo info;
        view.OnPrepareDC(dc.get(), shape.printing ? &info : nullptr);
        return dc;
    }

    benchdocs::OpenedRun& run;
    TestViewWindow window;
    const Surface& shape;
    CKelvorinView view;
};

void Draw(benchmark::State& state, const Surface& surface) {
    Window w(3600000, surface);
    w.run.doc->PrepareDisplayTrace();
    auto dc = w.Dc();
    for (auto _ : state) {
        dc->Clear();
        w.view.DrawChromatogram(dc.get());
        benchmark::DoNotOptimize(dc->Calls().data());
    }
    state.counters["calls"] = static_cast<double>(dc->Calls().size());
    state.counters["labels"] = w.run.doc->m_nLabels;
}

void DrawPeer(benchmark::State& state, const Surface& surface) {
    Window w(3600000, surface);
    w.run.doc->PrepareDisplayTrace();
    auto recorded = w.Dc();
    recorded->Clear();
    w.view.DrawChromatogram(recorded.get());
    const std::vector<DrawCall> calls = recorded->Calls();
    auto dc = w.Dc();
    for (auto _ : state) {
        dc->Clear();
        ReplayCalls(calls, *dc);
        benchmark::DoNotOptimize(dc->Calls().data());
    }
    state.counters["calls"] = static_cast<double>(calls.size());
}

void Paint(benchmark::State& state, size_t samples) {
    Window w(samples, kFullHd);
    auto dc = w.Dc();
    for (auto _ : state) {
        dc->Clear();
        w.view.OnDraw(dc.get());
        benchmark::DoNotOptimize(dc->Calls().data());
    }
    state.counters["calls"] = static_cast<double>(dc->Calls().size());
}

#ifdef ZENTROVA_BENCH_RASTER
// Qt draws text only with an application running: the offscreen platform.
bool EnsureQt() {
    if (QCoreApplication::instance()) {
        return true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "zentrova-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return QCoreApplication::instance() != nullptr;
}

// How a raster entry draws: as the viewer's window draws its picture (in
// bands on the machine's cores), the same on one thread, or with every line
// drawn on its own and every text laid out afresh.
enum class RasterWay { Window, OneThread, Direct };

// One repaint of a full-HD window into its image, as the viewer's window
// draws it; with prepare, the trace is prepared too (OnDraw), else the
// prepared trace is drawn (DrawChromatogram).
void Raster(benchmark::State& state, size_t samples, const Surface& surface, bool prepare,
            RasterWay way = RasterWay::Window) {
    if (!EnsureQt()) {
        state.SkipWithError("Qt could not start");
        return;
    }
    Window w(samples, surface);
    w.run.doc->PrepareDisplayTrace();
    const QSize size(surface.size.cx, surface.size.cy);
    // The format of the window's picture (QtViewWidget::NewPicture).
    QImage image(size, QImage::Format_RGB32);
    const auto draw = [&](CDC& dc) {
        w.view.OnPrepareDC(&dc, nullptr);
        if (prepare) {
            w.view.OnDraw(&dc);
        } else {
            w.view.DrawChromatogram(&dc);
        }
    };
    for (auto _ : state) {
        {
            QPainter painter(&image);
            QtPainterDC dc(&painter, size);
            w.view.OnEraseBkgnd(&dc);
        }
        if (way == RasterWay::Direct) {
            QPainter painter(&image);
            QtPainterDC dc(&painter, size);
            dc.SetSmoothLines(true);
            draw(dc);
        } else {
            DrawWindowPicture(image, draw, way == RasterWay::OneThread ? 1 : 0);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["labels"] = w.run.doc->m_nLabels;
}
#endif

void Register() {
    const auto unit = benchmark::kMicrosecond;
    for (const Surface& surface : kSurfaces) {
        const std::string tail = std::string("/") + surface.name;
        const Surface* s = &surface;
        benchmark::RegisterBenchmark(("DrawChromatogram" + tail).c_str(),
                                     [s](benchmark::State& state) { Draw(state, *s); })
            ->Unit(unit);
        benchmark::RegisterBenchmark(("DrawChromatogram.peer" + tail).c_str(),
                                     [s](benchmark::State& state) { DrawPeer(state, *s); })
            ->Unit(unit);
    }
    // A whole paint into a full-HD window.
    for (size_t samples : {size_t{60000}, size_t{360000}, size_t{3600000}, size_t{10000000}}) {
        benchmark::RegisterBenchmark(("Paint/" + std::to_string(samples)).c_str(),
                                     [samples](benchmark::State& state) { Paint(state, samples); })
            ->Unit(unit);
    }
#ifdef ZENTROVA_BENCH_RASTER
    for (const Surface* s : {&kSurfaces[1], &kSurfaces[2]}) {
        const std::string name(s->name);
        benchmark::RegisterBenchmark(
            ("DrawChromatogram.raster/" + name).c_str(),
            [s](benchmark::State& state) { Raster(state, 3600000, *s, false); })
            ->Unit(unit)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("DrawChromatogram.raster.onethread/" + name).c_str(),
                                     [s](benchmark::State& state) {
                                         Raster(state, 3600000, *s, false, RasterWay::OneThread);
                                     })
            ->Unit(unit);
        benchmark::RegisterBenchmark(
            ("DrawChromatogram.raster.direct/" + name).c_str(),
            [s](benchmark::State& state) { Raster(state, 3600000, *s, false, RasterWay::Direct); })
            ->Unit(unit);
    }
    for (size_t samples : {size_t{3600000}, size_t{10000000}}) {
        benchmark::RegisterBenchmark(
            ("Paint.raster/" + std::to_string(samples)).c_str(),
            [samples](benchmark::State& state) { Raster(state, samples, kFullHd, true); })
            ->Unit(unit)
            ->UseRealTime();
    }
#endif
}

const benchregistry::Registration registration{"drawing", Register};

} // namespace
