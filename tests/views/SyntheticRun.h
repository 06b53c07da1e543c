// Small GC runs built in memory, filled in the way a reader leaves a
// document, and a chromatogram window hosted on a test window, for the trace,
// plot and option tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/DocumentFixture.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/ScriptedPlatform.h"
#include "views/chromatogram/KelvorinView.h"

namespace synthetic {

// A Gaussian peak: apex sample, apex height, standard deviation in samples.
struct Peak {
    double apex;
    double height;
    double sigma;
};

inline std::vector<double> Signal(size_t samples, const std::vector<Peak>& peaks,
                                  double floor = 0.0) {
    std::vector<double> s(samples, floor);
    for (size_t i = 0; i < samples; ++i) {
        for (const Peak& p : peaks) {
            const double d = (static_cast<double>(i) - p.apex) / p.sigma;
            s[i] += p.height * std::exp(-0.5 * d * d);
        }
    }
    return s;
}

// The samples as a reader of the index-0 formats stores them, the full scale
// 1.2 x the largest sample, no zoom.
inline void LoadGcRun(CKelvorinDoc& doc, const std::vector<double>& samples, float interval) {
    const double largest =
        samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
    doc.m_lPoints = static_cast<int32_t>(samples.size());
    doc.m_pdSignal.assign(samples.begin(), samples.end());
    doc.m_fInterval = interval;
    doc.m_lPointsShown = doc.m_lPoints;
    doc.m_lFirstSample = 0;
    doc.m_dSignalMax = 1.2 * largest;
    doc.m_dRangeMax = doc.m_dSignalMax;
    doc.m_dRangeMin = 0.0;
    doc.m_dShownMax = doc.m_dRangeMax;
    doc.m_fEndTime = interval * static_cast<float>(doc.m_lPoints) / 60.0f;
}

// One row of the peak table: times as the readers deliver them (label and
// retention times in seconds, baseline times in minutes).
struct PeakRow {
    std::string name; // empty: an unnamed peak
    float retSec;
    double startMin, stopMin;
    double startValue = 0.0, stopValue = 0.0;
};

inline void LoadPeaks(CKelvorinDoc& doc, const std::vector<PeakRow>& rows) {
    int named = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PeakRow& r = rows[i];
        doc.m_pfPeakTime[i] = r.retSec;
        doc.m_pdBaseStartTime[i] = r.startMin;
        doc.m_pdBaseStopTime[i] = r.stopMin;
        doc.m_pdBaseStartValue[i] = r.startValue;
        doc.m_pdBaseStopValue[i] = r.stopValue;
        doc.m_pstrPeakTimeText[i] = CKelvorinDoc::FormatFixed(r.retSec / 60.0, 3);
        doc.m_pnPeakUnnamed[i] = r.name.empty() ? 1 : 0;
        if (!r.name.empty()) {
            doc.m_pstrPeakLabel[static_cast<size_t>(named)] = r.name;
            doc.m_pfPeakLabelTime[static_cast<size_t>(named)] = r.retSec;
            ++named;
        }
    }
    doc.m_nPeaks = static_cast<int16_t>(rows.size());
    doc.m_nNamedPeaks = static_cast<int16_t>(named);
    doc.m_bHasPeaks = 1;
}

// A chromatogram window on a document, with a test window of the given
// client size, ready to draw without a display.
struct PlotHost {
    explicit PlotHost(DocumentFixture& fixture, CRect client = {0, 0, 600, 400},
                      const std::string& path = "/runs/RUN1.CDF")
        : doc(fixture.MakeDocument(path)), window(client), view(fixture.Context().settings) {
        view.m_pWindow = &window;
        view.m_pPlatform = &fixture.platform;
        doc->AddView(&view);
        view.OnInitialUpdate();
        // The run is filled by the test, not loaded from a file.
        view.m_strLoadedPath = doc->GetPathName();
    }

    // A screen paint: the mapping, then the view's draw (trace preparation
    // and plot).
    std::unique_ptr<RecordingDC> Paint() {
        auto dc =
            std::make_unique<RecordingDC>(CSize{window.m_client.Width(), window.m_client.Height()});
        view.OnPrepareDC(dc.get());
        view.OnDraw(dc.get());
        return dc;
    }
    // The printed page: the printer mapping and the plot of the last trace.
    std::unique_ptr<RecordingDC> Print() {
        auto dc = std::make_unique<RecordingDC>(CSize{3300, 2550}, true);
        CPrintInfo info;
        view.OnPrepareDC(dc.get(), &info);
        view.OnPrint(dc.get(), &info);
        return dc;
    }

    std::unique_ptr<CKelvorinDoc> doc; // outlives the view
    TestViewWindow window;
    CKelvorinView view;
};

} // namespace synthetic
