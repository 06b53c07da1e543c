// The open sequence of one format family, as `zentrova-cli trace` and
// `info --dump --ions` run it: the data file and the companions that the
// input's head chooses go into an in-memory file system; one document opens
// the data file, prepares its display trace at the zoom state the head
// chooses, reads its pending ion data and is dumped whole.
#include <limits>
#include <ostream>
#include <streambuf>
#include <string>

#include "fuzz/targets/FuzzInput.h"
#include "fuzz/targets/FuzzTargets.h"
#include "tools/cli/DocumentDump.h"
#include "tools/cli/DocumentSession.h"
#include "tools/cli/TraceState.h"

namespace fuzz {

namespace {

// A data file's name and the companions the readers look for beside it.
struct NamedFileSet {
    const char* dataFile;
    std::vector<const char*> companions;
};

struct Family {
    std::string_view name;
    std::vector<NamedFileSet> names;
};

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"netcdf", {{"/data/RUN1.CDF", {}}, {"/data/run1ms.cdf", {}}, {"/data/RUN1", {}}}},
        {"typed",
         {{"/data/RUN8.CH", {"/data/RUN8.PRC"}},
          {"/data/RUN81.D/FID1A.CH", {"/data/RUN81.D/FID1A.PRC", "/data/RUN81.D/RUN81.PRC"}},
          // The three-character types and the data system's reports beside them.
          {"/data/RUN181.D/FID1A.ch",
           {"/data/RUN181.D/Report00.CSV", "/data/RUN181.D/REPORT01.CSV",
            "/data/RUN181.D/REPORT02.CSV", "/data/RUN181.D/Report.TXT"}},
          {"/data/RUN130.CH", {}}}},
        {"scan",
         {{"/data/RUN2.D/DATA.MS", {"/data/RUN2.D/RUN2.MAP", "/data/RUN2.D/DATA.MAP"}},
          {"/data/SIM.MS", {"/data/DATA.MAP"}}}},
        {"aa55",
         {{"/data/HCMIX001.DAT", {"/data/RHCMIX00.DAT"}}, {"/data/RUN.DAT", {"/data/RRUN.DAT"}}}},
        {"block9998", {{"/data/DRO0003.DAT", {}}}},
        {"aif",
         {{"/data/WAXRUN.AIF", {"/data/WAXRUN.i11", "/data/WAXRUN.r11", "/data/WAXRUN.p11"}},
          {"/data/wax.aiff", {"/data/wax.i11", "/data/wax.r11", "/data/wax.p11"}}}},
        {"rset",
         {{"/data/GASOLINE.R01",
           {"/data/GASOLINE.AIF", "/data/GASOLINE.i01", "/data/GASOLINE.p01"}},
          {"/data/GAS.R", {"/data/GAS.AIFF", "/data/GAS.i", "/data/GAS.p"}}}},
        {"text", {{"/data/BTEX12.TXT", {}}, {"/data/run.txt", {}}}},
        {"fixedheader", {{"/data/OILS0007.DAT", {}}}},
    };
    return families;
}

// A stream that takes everything and keeps nothing: the dump is formatted
// in full, as the tool writes it, without the cost of holding it.
class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Zoom values from the edges of what `trace` accepts: any whole number for
// the first sample and the count, any finite number for offsets and scales.
// Entry 0 leaves the member as the reader set it.
constexpr int32_t kZoomIntegers[] = {
    0,    0,     1,     2,       -1,   100,   5999,       6000,
    6001, 18001, 65535, 1000000, -100, 30000, 2147483647, -2147483647 - 1};
constexpr float kOffsetValues[] = {0.0f,  0.0f,   0.25f, 0.5f,   0.999f,  1.0f, 1.5f, -0.5f,
                                   -1.0f, 1e-30f, 1e30f, -1e30f, 3.4e38f, 0.1f, 0.9f, 2.0f};
constexpr float kScaleValues[] = {0.0f,   1.0f,  2.0f,    10.0f,  1000.0f, 0.5f,    0.0f,   -1.0f,
                                  1e-30f, 1e30f, 3.4e38f, 1e-45f, 6000.0f, 1.0001f, 100.0f, 4.0f};
const char* const kIonTexts[] = {"-1", "57", "0", "91.5"};

TraceState StateFromHead(const std::array<uint8_t, kHeadBytes>& head) {
    TraceState s;
    s.labels = (head[kTraceSwitches] & 1) != 0;
    s.baseline = (head[kTraceSwitches] & 2) != 0;
    s.retTime = (head[kTraceSwitches] & 4) != 0;
    if (const int i = head[kFirstSample] % 16; i != 0) {
        s.first = kZoomIntegers[i];
    }
    if (const int i = head[kPointsShown] % 16; i != 0) {
        s.count = kZoomIntegers[i];
    }
    if (const int i = head[kZoomOffsets] & 15; i != 0) {
        s.xOffset = kOffsetValues[i];
    }
    if (const int i = head[kZoomOffsets] >> 4; i != 0) {
        s.yOffset = kOffsetValues[i];
    }
    if (const int i = head[kZoomScales] & 15; i != 0) {
        s.xScale = kScaleValues[i];
    }
    if (const int i = head[kZoomScales] >> 4; i != 0) {
        s.yScale = kScaleValues[i];
    }
    return s;
}

} // namespace

void RunOpenTarget(std::string_view familyName, const uint8_t* data, size_t size) {
    const Family* family = nullptr;
    for (const Family& f : Families()) {
        if (f.name == familyName) {
            family = &f;
        }
    }
    if (!family) {
        return;
    }
    const FileSetInput input = SplitFileSet(data, size);
    const NamedFileSet& set = family->names[input.head[kNameChoice] % family->names.size()];

    MemoryFileSystem files;
    AddFileSet(files, input, set.dataFile, {set.companions.begin(), set.companions.end()});

    SessionOptions options;
    options.ionArg = kIonTexts[(input.head[kLetterCase] >> 1) & 3];
    const SettingsLocations where{"/config/zentrova.ini", "/users"};
    auto session = DocumentSession::Create(files, where, options, nullptr);
    if (!session) {
        return;
    }

    // One document, as `trace` and then `info --dump --ions` use it: the
    // trace at the chosen zoom state, then the pending ion data and the dump.
    session->Open(set.dataFile);
    CKelvorinDoc& doc = session->Document();
    ApplyTraceState(doc, StateFromHead(input.head));
    doc.PrepareDisplayTrace();
    DumpOptions dump;
    dump.ions = true;
    dump.ionReader = session->ReadPendingIons();
    DiscardBuffer discard;
    std::ostream out(&discard);
    WriteSessionDump(out, *session, dump);
}

} // namespace fuzz
