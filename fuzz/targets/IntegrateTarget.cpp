// Manual integration on a fuzzed trace: the chromatogram and ion windows'
// right-button line (press, move, release at the input's pixels, on a run of
// the input's samples, zoom state and reader), `zentrova-cli integrate` on a GC
// run (the ends from two retention times, the baseline through the trace
// there) and on an ion chromatogram (the scans between two times above a
// line between two abundances), each down to the tablet line it prints.
//
// The input is read field by field (missing bytes read as zero); the bytes
// left after the fields are the trace: each 4 bytes one sample (a float),
// and, for the ion chromatogram, one scan's time (a float) and abundance
// (the same bytes as an integer).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "document/KelvorinDoc.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/ScriptedPlatform.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/ManualIntegration.h"
#include "views/ion/IonIntegration.h"
#include "views/ion/MSIonView.h"

namespace fuzz {

namespace {

class FieldReader {
public:
    FieldReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <typename T> T Take() {
        T value{};
        const size_t n = std::min(sizeof value, m_size - m_at);
        if (n > 0) {
            std::memcpy(&value, m_data + m_at, n);
        }
        m_at += n;
        return value;
    }
    const uint8_t* Rest() const { return m_data + m_at; }
    size_t RestSize() const { return m_size - m_at; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The flags of the readers, which decide where the samples' time starts and
// whether they may be integrated at all (the last: none, not integrated).
void SetReader(CKelvorinDoc& doc, unsigned choice) {
    BOOL* const flags[] = {
        &doc.m_bAiaChrom,        &doc.m_bFromSeries8, &doc.m_bFromSeries81,  &doc.m_bFromResultFile,
        &doc.m_bFromFixedHeader, &doc.m_bFrom9998,    &doc.m_bFromSeries181, nullptr};
    if (BOOL* flag = flags[choice % 8]) {
        *flag = 1;
    }
}

// The chromatogram window's integration, driven by the right button as a
// user drives it.
void WindowIntegration(CKelvorinDoc& doc, const CSettings& settings, CRect client, CPoint press,
                       CPoint release, bool moved) {
    TestViewWindow window(client);
    CKelvorinView view(settings);
    view.m_pWindow = &window;
    doc.AddView(&view);
    view.OnInitialUpdate();
    view.m_strLoadedPath = doc.GetPathName(); // the run is there: no reader runs
    RecordingDC dc({client.Width(), client.Height()});
    view.OnPrepareDC(&dc);
    view.OnDraw(&dc);
    view.OnRButtonDown(MK_RBUTTON, press);
    if (moved) {
        view.OnMouseMove(MK_RBUTTON, release);
    }
    view.OnRButtonUp(0, release);
    doc.RemoveView(&view);
}

// The ion chromatogram window's integration, the same right-button line
// over its scans (times and abundances as an extraction leaves them).
void IonWindowIntegration(CKelvorinDoc& doc, const CSettings& settings,
                          const std::vector<float>& times, const std::vector<int32_t>& abundances,
                          int32_t points, float zoom, float offset, bool zoomX, CRect client,
                          CPoint press, CPoint release, bool moved) {
    TestViewWindow window(client);
    CMSIonView view(settings);
    view.m_pWindow = &window;
    view.m_pDoc = &doc;
    view.m_pfTime = times;
    view.m_plAbund = abundances;
    view.m_lPoints = std::clamp<int32_t>(points, 0, static_cast<int32_t>(times.size()) - 1);
    int32_t largest = 0;
    for (int32_t a : abundances) {
        largest = std::max(largest, a);
    }
    view.m_lMaxAbund = largest;
    if (zoomX) {
        view.m_fXZoom = zoom;
        view.m_fXOffset = offset;
    } else {
        view.m_fYZoom = zoom;
        view.m_fYOffset = offset;
    }
    view.OnRButtonDown(MK_RBUTTON, press);
    if (moved) {
        view.OnMouseMove(MK_RBUTTON, release);
    }
    view.OnRButtonUp(0, release);
}

// zentrova-cli integrate on a GC run.
void CommandIntegration(const CKelvorinDoc& doc, double fromMinutes, double toMinutes) {
    const auto ends =
        doc.IntegrateSamples(static_cast<long>(doc.SampleAtRetention(fromMinutes)),
                             static_cast<long>(doc.SampleAtRetention(toMinutes)), 0.0, 0.0);
    if (!ends || ends->from == ends->to) {
        return;
    }
    const double startValue = doc.m_pdSignal[static_cast<size_t>(ends->from)];
    const double endValue = doc.m_pdSignal[static_cast<size_t>(ends->to)];
    const auto peak = doc.IntegrateSamples(ends->from, ends->to, startValue, endValue);
    if (!peak) {
        return;
    }
    const double height = peak->apexValue - (peak->baseStart + peak->baseEnd) * 0.5;
    integration::TabletLine(doc.m_strSampleName, "", doc.RetentionMinutes(peak->apex), height,
                            peak->area);
}

// zentrova-cli integrate --mass/--ion: the baseline through the trace at
// the last scan at or before each time.
void IonIntegration(const std::vector<float>& times, const std::vector<int32_t>& abundances,
                    int32_t points, double from, double to, double seconds) {
    const auto ends = IntegrateIonScans(times, abundances, points, from, to, 0, 0, seconds);
    if (!ends) {
        return;
    }
    auto abundanceAt = [&abundances](int32_t scan) {
        return scan >= 1 && static_cast<size_t>(scan) < abundances.size()
                   ? abundances[static_cast<size_t>(scan)]
                   : 0;
    };
    const int32_t baseFrom = abundanceAt(ends->startScan);
    const int32_t baseTo = abundanceAt(ends->stopScan);
    const auto peak = IntegrateIonScans(times, abundances, points, std::min(from, to),
                                        std::max(from, to), baseFrom, baseTo, seconds);
    if (!peak || peak->apex == 0 || static_cast<size_t>(peak->apex) >= times.size()) {
        return;
    }
    const int64_t height = int64_t{peak->apexAbundance} - (int64_t{baseFrom} + baseTo) / 2;
    integration::TabletLine("", "57", times[static_cast<size_t>(peak->apex)],
                            static_cast<double>(height), peak->area);
    integration::AreaText(peak->area);
}

} // namespace

void RunIntegrate(const uint8_t* data, size_t size) {
    FieldReader in(data, size);
    const uint8_t reader = in.Take<uint8_t>();
    const uint8_t switches = in.Take<uint8_t>();
    const float interval = in.Take<float>();
    const float startTime = in.Take<float>();
    const int32_t firstSample = in.Take<int32_t>();
    const int32_t pointsShown = in.Take<int32_t>();
    const float yScale = in.Take<float>();
    const float yOffset = in.Take<float>();
    const int16_t pressX = in.Take<int16_t>(), pressY = in.Take<int16_t>();
    const int16_t releaseX = in.Take<int16_t>(), releaseY = in.Take<int16_t>();
    const uint16_t clientW = in.Take<uint16_t>(), clientH = in.Take<uint16_t>();
    const double fromMinutes = in.Take<double>(), toMinutes = in.Take<double>();
    const int32_t ionPoints = in.Take<int32_t>();
    const double secondsPerScan = in.Take<double>();

    // The trace: sample i at index i (the readers store from 0 or 1). The
    // readers leave finite values and a count that the signal holds; the
    // zoom state may be any finite numbers (trace takes them so).
    const size_t n = std::min<size_t>(in.RestSize() / 4, 100000);
    std::vector<float> values(n);
    std::vector<int32_t> integers(n);
    if (n > 0) {
        std::memcpy(values.data(), in.Rest(), n * 4);
        std::memcpy(integers.data(), in.Rest(), n * 4);
    }
    const auto finite = [](float v, float otherwise) { return std::isfinite(v) ? v : otherwise; };

    MemoryFileSystem files;
    DocumentContext context;
    context.settings = CSettings(&files, "/config/zentrova.ini", "", "");
    context.files = &files;
    CKelvorinDoc doc(context);
    doc.SetPathName("/data/RUN1.CDF");
    SetReader(doc, reader);
    doc.AllocateSignal(static_cast<int64_t>(n) + 1);
    double largest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        doc.m_pdSignal[i] = finite(values[i], 0.0f);
        largest = std::max(largest, doc.m_pdSignal[i]);
    }
    // Either the count that the samples make, or fewer (a reader that read
    // less than it allocated).
    doc.m_lPoints = (switches & 1) ? static_cast<int32_t>(n)
                                   : std::clamp<int32_t>(ionPoints, 0, static_cast<int32_t>(n));
    doc.m_lPointsShown = (switches & 2) ? pointsShown : doc.m_lPoints;
    doc.m_lFirstSample = (switches & 4) ? firstSample : 0;
    doc.m_fInterval = std::abs(finite(interval, 0.5f));
    doc.m_fStartTime = finite(startTime, 0.0f);
    doc.m_dSignalMax = largest;
    doc.m_dRangeMax = (switches & 8) ? largest * 1.2 : std::abs(finite(yOffset, 1.0f));
    doc.m_dShownMax = doc.m_dRangeMax;
    doc.m_fYZoomScale = finite(yScale, 1.0f);
    doc.m_fYZoomOffset = (switches & 8) ? finite(yOffset, 0.0f) : 0.0f;
    doc.m_strSampleName = "Fuzzed run";

    if (!(switches & 0x10)) {
        const CRect client(0, 0, clientW % 4096, clientH % 4096);
        WindowIntegration(doc, context.settings, client, {pressX, pressY}, {releaseX, releaseY},
                          !(switches & 0x20));
    }
    if (!(switches & 0x80) && !values.empty()) {
        const CRect client(0, 0, clientH % 4096, clientW % 4096);
        IonWindowIntegration(doc, context.settings, values, integers, ionPoints,
                             finite(yScale, 1.0f), finite(yOffset, 0.0f), (switches & 0x40) != 0,
                             client, {pressX, pressY}, {releaseX, releaseY}, !(switches & 0x20));
    }
    CommandIntegration(doc, fromMinutes, toMinutes);
    IonIntegration(values, integers, ionPoints, fromMinutes, toMinutes, secondsPerScan);
}

} // namespace fuzz
