// A chromatogram view hosted without a display, on a document whose signal
// the test fills itself, for the zoom, range and solvent exclusion tests.
//
// The window is 1200 x 1200 pixels unless a test asks for another, so the
// plot area spans pixels 109..1109 across (W / 11 = 109) and 100..1100 down
// (H / 12 = 100), and one pixel is 6 plot units both ways.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "fixtures/DocumentFixture.h"
#include "platform/Settings.h"
#include "views/chromatogram/KelvorinView.h"

struct HostedView {
    static constexpr const char* kPath = "/data/RUN1.CDF";

    explicit HostedView(CRect client = {0, 0, 1200, 1200})
        : doc(fx.MakeDocument(kPath)), win(client), view(fx.Context().settings) {
        view.m_pWindow = &win;
        view.m_pPlatform = &fx.platform;
        doc->AddView(&view);
        view.OnInitialUpdate();
        // The document counts as loaded: no reader runs in these tests.
        view.m_strLoadedPath = kPath;
    }

    // A GC run of `samples` samples at `interval` seconds, stored from index 1
    // as most readers store them, with the state a reader leaves behind.
    void FillGcRun(int32_t samples, float interval,
                   const std::function<double(int32_t)>& signal = {}) {
        CKelvorinDoc& d = *doc;
        d.AllocateSignal(int64_t{samples} + 1);
        double largest = 0.0;
        for (int32_t i = 1; i <= samples; ++i) {
            const double v = signal ? signal(i) : 100.0 + (i % 50);
            d.m_pdSignal[static_cast<size_t>(i)] = v;
            largest = std::max(largest, v);
        }
        d.m_lPoints = samples;
        d.m_fInterval = interval;
        d.m_fEndTime = interval * static_cast<float>(samples) / 60.0f;
        d.m_dSignalMax = 1.2 * largest;
        d.m_dRangeMax = d.m_dSignalMax;
        d.m_dShownMax = d.m_dRangeMax;
        d.m_dRangeMin = 0.0;
        d.m_lPointsShown = samples;
        PrepareAsDrawn();
    }

    // A GC/MS run of `scans` scans `minutesPerScan` apart (scan i at
    // i x minutesPerScan), total ion current stored from index 1.
    void FillGcMsRun(int32_t scans, float minutesPerScan,
                     const std::function<double(int32_t)>& tic = {}) {
        CKelvorinDoc& d = *doc;
        d.m_bMassSpec = 1;
        d.AllocateSignal(int64_t{scans} + 1);
        double largest = 0.0;
        for (int32_t i = 1; i <= scans; ++i) {
            const double v = tic ? tic(i) : 10000.0;
            d.m_pdSignal[static_cast<size_t>(i)] = v;
            d.m_pfTime[static_cast<size_t>(i)] = static_cast<float>(i) * minutesPerScan;
            largest = std::max(largest, v);
        }
        d.m_lPoints = scans;
        d.m_lPointsShown = scans;
        d.m_fEndTime = d.m_pfTime[static_cast<size_t>(scans)];
        d.m_dSignalMax = 1.2 * largest;
        d.m_dRangeMax = d.m_dSignalMax;
        d.m_dShownMax = d.m_dRangeMax;
        d.m_dRangeMin = 0.0;
        PrepareAsDrawn();
    }

    // What the trace preparation before each drawing leaves for the zoom.
    void PrepareAsDrawn() {
        CKelvorinDoc& d = *doc;
        d.m_fSamplesPerPoint = static_cast<float>(d.m_lPointsShown) / 6000.0f;
        d.m_dTraceRangeMax = d.m_dRangeMax;
        if (d.m_bMassSpec) {
            d.m_fTimeSpan = d.m_pfTime[static_cast<size_t>(d.m_lPoints)];
        }
    }

    // Drags a band from `from` to `to` (nullopt: the drag is cancelled).
    void Drag(CPoint from, std::optional<CPoint> to) {
        win.m_bandEnds.push_back(to);
        view.OnLButtonDown(MK_LBUTTON, from);
    }
    // Drags, then prepares the trace as the repaint that follows would.
    void DragAndRedraw(CPoint from, std::optional<CPoint> to) {
        Drag(from, to);
        PrepareAsDrawn();
    }

    // The pixel of plot point (x, u) in the default 1200 x 1200 window.
    static CPoint Pixel(int x, int u) { return {109 + x / 6, 1100 - u / 6}; }

    std::optional<std::string> Stored(const std::string& key) const {
        return ini::ReadValue(fx.files, fx.profilePath, "Display", key);
    }
    void Store(const std::string& key, const std::string& value) {
        ini::WriteValue(fx.files, fx.profilePath, "Display", key, value);
    }

    // Scripts the next modal dialog: fill edits, then press a button.
    void Answer(UINT templateId, std::map<int, std::string> edits, int press = IDOK) {
        DialogScript script;
        script.templateId = templateId;
        script.fill = [edits](ScriptedDialogWindow& w) {
            for (const auto& [id, text] : edits) {
                w.m_text[id] = text;
            }
        };
        script.press = press;
        fx.platform.m_dialogScripts.push_back(script);
    }
    // Records the controls of the next dialog as it opened, then presses Cancel.
    std::shared_ptr<std::map<int, std::string>> PeekAndCancel(UINT templateId) {
        auto seen = std::make_shared<std::map<int, std::string>>();
        DialogScript script;
        script.templateId = templateId;
        script.fill = [seen](ScriptedDialogWindow& w) { *seen = w.m_text; };
        script.press = IDCANCEL;
        fx.platform.m_dialogScripts.push_back(script);
        return seen;
    }

    const std::vector<ShownMessage>& Messages() const { return fx.platform.m_messages; }

    DocumentFixture fx;
    std::unique_ptr<CKelvorinDoc> doc;
    TestViewWindow win;
    CKelvorinView view;
};

// The document's zoom state, for comparing before and after.
struct ZoomSnapshot {
    int32_t firstSample, pointsShown;
    float yOffset, yScale, xOffset, xScale, timeFrom, timeTo;
    double rangeMin, shownMax, rangeMax;

    static ZoomSnapshot Of(const CKelvorinDoc& d) {
        return {d.m_lFirstSample, d.m_lPointsShown, d.m_fYZoomOffset,     d.m_fYZoomScale,
                d.m_fXZoomOffset, d.m_fXZoomScale,  d.m_fTimeWindowStart, d.m_fEndTime,
                d.m_dRangeMin,    d.m_dShownMax,    d.m_dRangeMax};
    }
    friend bool operator==(const ZoomSnapshot&, const ZoomSnapshot&) = default;
    friend void PrintTo(const ZoomSnapshot& s, std::ostream* os) {
        *os << "{first " << s.firstSample << ", shown " << s.pointsShown << ", y " << s.yOffset
            << " x" << s.yScale << ", x " << s.xOffset << " x" << s.xScale << ", time "
            << s.timeFrom << ".." << s.timeTo << ", abundance " << s.rangeMin << ".." << s.shownMax
            << " of " << s.rangeMax << "}";
    }
};
