// One scan's mass spectrum of a GC/MS run, as `zentrova-cli spectrum` reads
// it: by scan number or by the scan nearest a time, with a background scan
// subtracted. The input is a file set (FuzzInput.h); the head's zoom bytes
// choose the scans.
#include <limits>

#include "fuzz/targets/FuzzInput.h"
#include "fuzz/targets/FuzzTargets.h"
#include "readers/scans/ScanAccess.h"
#include "tools/cli/DocumentSession.h"

namespace fuzz {

namespace {

// Scan numbers and times from the edges of what --scan and --time take;
// -1 stands for the last scan of the run, -2 for the one after it.
constexpr int32_t kScans[] = {1, 2, 3, 0, -1, -2, std::numeric_limits<int32_t>::max(), 100};
constexpr double kMinutes[] = {0.0, 1.0, 1.017, -5.0, 1e300, -1e300, 0.5, 60.0};

int32_t ScanFromTable(const CKelvorinDoc& doc, uint8_t choice) {
    const int32_t s = kScans[choice % 8];
    return s == -1 ? doc.m_lPoints : s == -2 ? doc.m_lPoints + 1 : s;
}

} // namespace

void RunSpectrum(const uint8_t* data, size_t size) {
    static const char* const kDataFiles[] = {"/data/RUN2.D/DATA.MS", "/data/SIM.CDF"};
    const FileSetInput input = SplitFileSet(data, size);
    const std::string dataFile = kDataFiles[input.head[kNameChoice] % 2];
    MemoryFileSystem files;
    AddFileSet(files, input, dataFile, {});

    const SettingsLocations where{"/config/zentrova.ini", "/users"};
    auto session = DocumentSession::Create(files, where, SessionOptions{}, nullptr);
    if (!session) {
        return;
    }
    session->Open(dataFile);
    const CKelvorinDoc& doc = session->Document();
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
