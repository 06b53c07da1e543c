/*
 * Lists the harnesses by name and finds one for a caller. FindTarget walks the table that Targets
 * holds, so a row added there is found with no other change. Target::run takes only the input
 * bytes, so the open harnesses, which also need a family, each go through their own instance of
 * OpenFamily.
 */
#include "fuzz/targets/FuzzTargets.h"

namespace fuzz {

namespace {

template <const char* Family> void OpenFamily(const uint8_t* data, size_t size) {
    RunOpenTarget(Family, data, size);
}

// The families are named arrays because a string literal cannot be the argument of a pointer
// template parameter.
constexpr char kNetcdf[] = "netcdf";
constexpr char kTyped[] = "typed";
constexpr char kScan[] = "scan";
constexpr char kAA55[] = "aa55";
constexpr char kBlock9998[] = "block9998";
constexpr char kAif[] = "aif";
constexpr char kRSet[] = "rset";
constexpr char kText[] = "text";
constexpr char kFixedHeader[] = "fixedheader";

} // namespace

const std::vector<Target>& Targets() {
    // Built on the first call and kept unchanged until the program ends, so the pointers that
    // FindTarget gives out stay valid.
    static const std::vector<Target> targets = {
        {"open-netcdf", "AIA chromatography and MS: open, ion table, dump, trace",
         &OpenFamily<kNetcdf>},
        {"open-typed", "typed chromatograms and .PRC peak files", &OpenFamily<kTyped>},
        {"open-scan", "GC/MS scan files, ion table and .MAP ion maps", &OpenFamily<kScan>},
        {"open-aa55", "0xAA55 chromatograms and their result files", &OpenFamily<kAA55>},
        {"open-block9998", "0x9998 block chains", &OpenFamily<kBlock9998>},
        {"open-aif", "AIF file sets (.AIF, .i11, .r11, .p11)", &OpenFamily<kAif>},
        {"open-rset", "R file sets (.Rnn, .inn, .pnn, .AIF)", &OpenFamily<kRSet>},
        {"open-text", "text chromatograms (.TXT)", &OpenFamily<kText>},
        {"open-fixedheader", "fixed-header chromatograms", &OpenFamily<kFixedHeader>},
        {"ion-extraction", "ion windows: extraction by ion and by mass, sums, peak files",
         &RunIonExtraction},
        {"mass-scan", "one scan's mass spectrum, by number or time, with a background",
         &RunSpectrum},
        {"mass-scan-window",
         "the mass spectrum window drawn: scans, background, zoom boxes, keys, picture",
         &RunSpectrumWindow},
        {"integrate",
         "manual integration: the window's right-button line, integrate on GC "
         "and ion traces",
         &RunIntegrate},
        {"netcdf-header", "netCDF classic header walk and value reads", &RunNetcdfHeader},
        {"settings", "settings file reader and writer", &RunSettingsFile},
        {"command-line", "the viewer's and the tool's command-line parsers", &RunCommandLine},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets()) {
        // Compares the whole text, not addresses: "mass-scan" does not match the row
        // "mass-scan-window", and upper and lower case differ.
        if (name == t.name) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace fuzz
