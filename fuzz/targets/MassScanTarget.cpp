// One scan's mass spectrum of a GC/MS run, as `zentrova-cli spectrum` reads
// it: by scan number or by the scan nearest a time, with a background scan
// subtracted. The input is a file set (FuzzInput.h); the head's zoom bytes
// choose the scans.
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/GcMsRun.h"
#include "readers/scans/ScanAccess.h"

namespace fuzz {

namespace {

// Times from the edges of what --time takes.
constexpr double kMinutes[] = {0.0, 1.0, 1.017, -5.0, 1e300, -1e300, 0.5, 60.0};

} // namespace

void RunSpectrum(const uint8_t* data, size_t size) {
    const auto run = OpenGcMsRun(data, size);
    if (!run) {
        return;
    }
    const FileSetInput& input = run->input;
    const CKelvorinDoc& doc = run->session->Document();
    const int32_t scan = (input.head[kFirstSample] & 1)
                             ? NearestScan(doc, kMinutes[(input.head[kFirstSample] >> 1) % 8])
                             : ScanFromTable(doc, input.head[kPointsShown]);
    std::optional<ScanSpectrum> spectrum = ReadScanSpectrum(doc, scan);
    if (spectrum && (input.head[kZoomOffsets] & 1)) {
        if (const auto background =
                ReadScanSpectrum(doc, ScanFromTable(doc, input.head[kZoomScales]))) {
            SubtractBackground(*spectrum, *background);
        }
    }
}

} // namespace fuzz
