// An ion chromatogram window on a GC/MS run, as `zentrova-cli xic` and
// `trace --ion/--mass` build it: the extraction by an ion of the table or by
// a mass window, ions summed into it, and the peaks from the run's own table
// or from the peak and report files beside it, then the window's display.
// The input is a file set (FuzzInput.h); the head's zoom bytes choose the
// ion instead.
#include <ostream>
#include <streambuf>

#include "fuzz/targets/FuzzInput.h"
#include "fuzz/targets/FuzzTargets.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Json.h"

namespace fuzz {

namespace {

struct IonFileSet {
    const char* dataFile;
    std::vector<std::string> companions;
};

const std::vector<IonFileSet>& IonFileSets() {
    static const std::vector<IonFileSet> sets = {
        {"/data/RUN2.D/DATA.MS",
         {"/data/RUN2.D/RUN2.MAP", "/data/RUN2.D/data.prc", "/data/RUN2.D/RUN2.PRC",
          "/data/RUN2.D/RUN2.FRV", "/data/RUN2.D/RUN2.NEW"}},
        {"/data/SIM.D/SIM.CDF",
         {"/data/SIM.D/SIM.MAP", "/data/SIM.D/data.prc", "/data/SIM.D/SIM.PRC",
          "/data/SIM.D/SIM.FRV", "/data/SIM.D/SIM.NEW"}},
    };
    return sets;
}

class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Masses from the edges of what Select Ion and --mass take.
constexpr float kMasses[] = {57.0f, 128.0f, 131.65f, 0.0f,   -1.0f,   1.0e6f, 69.0f,  202.5f,
                             0.05f, 44.0f,  3.4e38f, 1e-30f, 999.95f, 91.0f,  178.0f, 65535.0f};

IonChoice ChoiceFromHead(const std::array<uint8_t, kHeadBytes>& head) {
    IonChoice choice;
    if (head[kFirstSample] & 1) {
        choice.mass = kMasses[head[kPointsShown] % 16];
    } else {
        // -2 .. 61: before the table, the TIC (0), the table, beyond it.
        choice.ion = static_cast<int16_t>(head[kPointsShown] % 64 - 2);
    }
    for (int k = 0; k < (head[kZoomOffsets] & 3); ++k) {
        choice.summed.push_back(static_cast<int16_t>((head[kZoomScales] >> (2 * k)) % 64 - 2));
    }
    return choice;
}

} // namespace

void RunIonExtraction(const uint8_t* data, size_t size) {
    const FileSetInput input = SplitFileSet(data, size);
    const IonFileSet& set = IonFileSets()[input.head[kNameChoice] % IonFileSets().size()];
    MemoryFileSystem files;
    AddFileSet(files, input, set.dataFile, set.companions);

    const SettingsLocations where{"/config/zentrova.ini", "/users"};
    auto session = DocumentSession::Create(files, where, SessionOptions{}, nullptr);
    if (!session) {
        return;
    }
    session->Open(set.dataFile);
    IonWindow window(*session, ChoiceFromHead(input.head));
    window.View().PrepareIonDisplay();

    DiscardBuffer discard;
    std::ostream out(&discard);
    json::Writer w(out);
    w.BeginObject();
    WriteIonWindowMembers(w, window.View());
    WriteIonDisplay(w, window.View());
    w.EndObject();
}

} // namespace fuzz
