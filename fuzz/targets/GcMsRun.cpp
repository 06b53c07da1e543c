/*
 * Prepares what a spectrum harness starts from: a session with the input's data file opened, and
 * scan numbers that follow that run's length.
 */
#include "fuzz/targets/GcMsRun.h"

#include <limits>
#include <string>

namespace fuzz {

std::unique_ptr<OpenedGcMsRun> OpenGcMsRun(const uint8_t* data, size_t size) {
    static const char* const kDataFiles[] = {"/data/RUN2.D/DATA.MS", "/data/SIM.CDF"};
    auto run = std::make_unique<OpenedGcMsRun>();
    run->input = SplitFileSet(data, size);
    const std::string dataFile = kDataFiles[run->input.head[kNameChoice] % 2];
    // With no companions passed, the mask and letter case bytes do nothing here, and only the
    // first part becomes a file.
    AddFileSet(run->files, run->input, dataFile, {});
    const SettingsLocations where{"/config/zentrova.ini", "/users"};
    run->session = DocumentSession::Create(run->files, where, SessionOptions{}, nullptr);
    if (!run->session) {
        return nullptr;
    }
    run->session->Open(dataFile);
    return run;
}

int32_t ScanFromTable(const CKelvorinDoc& doc, unsigned choice) {
    // -1 stands for the last scan of the run, -2 for the one after it.
    constexpr int32_t kScans[] = {1, 2, 3, 0, -1, -2, std::numeric_limits<int32_t>::max(), 100};
    // Choice 12 wraps to entry 4, the -1, and gives m_lPoints; choice 5 on a run of 50 points
    // gives 51.
    const int32_t s = kScans[choice % 8];
    return s == -1 ? doc.m_lPoints : s == -2 ? doc.m_lPoints + 1 : s;
}

} // namespace fuzz
