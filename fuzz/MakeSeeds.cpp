// zentrova-fuzz-seeds SOURCE_DIR OUT_DIR: writes the first inputs of every
// harness into OUT_DIR/<harness>/, in the harnesses' own form (see
// targets/FuzzInput.h): small runs made with the writers that the test
// fixtures use, and the bundled example runs of the smaller families.
// scripts/fuzz merges them into fuzz/corpus/ when a corpus is started.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/targets/FuzzInput.h"
#include "tools/writers/NetcdfAia.h"
#include "tools/writers/ScanFileWriter.h"
#include "tools/writers/TypedChromatogramWriter.h"

namespace {

namespace fs = std::filesystem;
using Head = std::array<uint8_t, fuzz::kHeadBytes>;

// A file that can't be opened throws, which ends the whole run through main's handler, so every
// example named in MakeSeeds has to be present under SOURCE_DIR.
Bytes ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the harness directory when needed and replaces a file of the same name, so two seeds of
// one harness must not share a name.
void Write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its failed state, so this one test after the write
    // reports it as well.
    if (!out) {
        throw std::runtime_error("cannot write " + (dir / name).string());
    }
}

// Bytes 2 and 4 to 7 start at 0, and callers set them by index afterwards. The companions byte is
// a bit set: in each call here its set bits number the files that follow the first, so 7 goes with
// three companions and 4 with one.
Head MakeHead(uint8_t name, uint8_t companions, uint8_t switches = 7) {
    return {name, companions, 0, switches, 0, 0, 0, 0};
}

// A few Gaussian peaks on a small rising baseline.
std::vector<double> SmallSignal(int points) {
    std::vector<double> s;
    for (int i = 0; i < points; ++i) {
        const double x = i;
        // The peaks stand at samples 12 and 30, where the sum is about 82.12 and 42.30. A signal
        // of 30 points or fewer would lose the second peak; the callers ask for 48.
        s.push_back(2.0 + 0.01 * x + 80.0 * std::exp(-(x - 12) * (x - 12) / 4.0) +
                    40.0 * std::exp(-(x - 30) * (x - 30) / 6.0));
    }
    return s;
}

// The retention times match SmallSignal at 0.2 s a sample: 12 x 0.2 = 2.4 s and 30 x 0.2 = 6.0 s.
// The second peak starts as a copy, so any field not set again keeps the first one's value.
std::vector<ncwrite::AiaPeak> SmallPeaks() {
    ncwrite::AiaPeak a;
    a.name = "n-C10";
    a.retentionSeconds = 2.4;
    a.startSeconds = 2.0;
    a.endSeconds = 2.8;
    a.baseStartSeconds = 2.0;
    a.baseStartValue = 2.1;
    a.baseStopSeconds = 2.8;
    a.baseStopValue = 2.2;
    a.height = 80;
    a.area = 300;
    a.ionMass = 57;
    ncwrite::AiaPeak b = a;
    b.name = "";
    b.retentionSeconds = 6.0;
    b.ionMass = 71;
    return {a, b};
}

// The order of the result matters to MakeSeeds: 0 and 1 are chromatograms, 2 and 3 are
// mass-spectrometry runs, and the last two are picked by index for the ion and spectrum harnesses.
std::vector<Bytes> NetcdfSeeds() {
    std::vector<Bytes> seeds;
    ncwrite::AiaChromatogram gc;
    gc.sampleName = "ALKANES";
    gc.operatorName = "AB";
    gc.dateStamp = "20260101120000+0000";
    gc.signal = SmallSignal(48);
    gc.peaks = SmallPeaks();
    seeds.push_back(ncwrite::AiaChromatogramWriter(gc).Write());

    // The second chromatogram reuses the first one's names, signal and peaks, but gives a time for
    // each sample, 0 to 9.4 s, in place of the interval.
    gc.writeInterval = false;
    for (size_t i = 0; i < gc.signal.size(); ++i) {
        gc.pointTimes.push_back(0.2 * static_cast<double>(i));
    }
    gc.signalOnRecords = true;
    gc.signalType = ncwrite::kDouble;
    gc.peakType = ncwrite::kDouble;
    seeds.push_back(ncwrite::AiaChromatogramWriter(gc).Write());

    // At least 256 records, so that byte 6 of the record count selects the
    // mass-spectrometry reader.
    ncwrite::AiaMassSpec ms;
    ms.experimentTitle = "PAH SIM";
    ms.sampleName = "MIX 1";
    for (int s = 0; s < 20; ++s) {
        ncwrite::AiaScan scan;
        scan.seconds = 60.0 + 0.5 * s;
        for (int k = 0; k < 13; ++k) {
            // 20 scans of 13 points make 260, just above the 256 needed; fewer scans or points
            // could fall below it. The masses run from 50 to 134 in steps of 7 and so include 57
            // and 71, the ion masses of SmallPeaks.
            scan.points.emplace_back(50.0 + 7 * k, 100.0 * (s + 1) + k);
        }
        ms.scans.push_back(scan);
    }
    ms.peaks = SmallPeaks();
    seeds.push_back(ncwrite::AiaMassSpecWriter(ms).Write());
    // The same run again without its scan index and with other number types. The intensities are
    // whole numbers, 100 to 2012, so storing them as integers loses nothing.
    ms.writeScanIndex = false;
    ms.massType = ncwrite::kDouble;
    ms.intensityType = ncwrite::kInt;
    seeds.push_back(ncwrite::AiaMassSpecWriter(ms).Write());
    return seeds;
}

// Makes six scans from 60.0 to 62.5 s, each with masses 128, 178 and 228. The two flags are
// independent: one drops the ion list, the other appends text sections after the records.
Bytes ScanFileSeed(bool noIonList, bool withSections) {
    writers::ScanRun run;
    run.sampleName = "PAH MIX";
    run.operatorName = "AB";
    run.dateTime = "01 Jan 26 12:00 pm";
    run.noIonList = noIonList;
    for (int s = 0; s < 6; ++s) {
        writers::ScanRecord r;
        r.timeMs = 60000 + 500 * s;
        for (int k = 0; k < 3; ++k) {
            // The largest abundance is 6002, which fits the 14-bit mantissa (at most 16383) with
            // an exponent of 0.
            r.pairs.push_back({writers::StoredMass(128.0 + 50 * k),
                               writers::PackAbundance(1000.0 * (s + 1) + k)});
            // The total is summed from the unpacked values, so the first scan gets 1000 + 1001 +
            // 1002 = 3003.
            r.tic += 1000 * (s + 1) + k;
        }
        run.scans.push_back(r);
    }
    if (withSections) {
        run.textAfterRecords =
            writers::ScanTextSections(" 1, 1.017, 6.1, 1200, 3000, 50.0, 128.00\n",
                                      {{128.0, "naphthalene"}, {178.0, "anthracene"}});
    }
    return writers::ScanFileBytes(run);
}

// Writes the seeds one harness at a time. An exception stops it at once and leaves the files
// already written in place.
void MakeSeeds(const fs::path& source, const fs::path& out) {
    const fs::path examples = source / "examples";
    auto example = [&](const std::string& name) { return ReadWhole(examples / name); };

    const std::vector<Bytes> netcdf = NetcdfSeeds();
    for (size_t i = 0; i < netcdf.size(); ++i) {
        // i % 2 gives both the chromatograms and the mass-spectrometry runs one seed with each
        // name byte, 0 and 1.
        Write(out / "open-netcdf", "seed-" + std::to_string(i),
              fuzz::JoinFileSet(MakeHead(static_cast<uint8_t>(i % 2), 0), {netcdf[i]}));
        // This harness gets the bare file, with no head and no file-set framing.
        Write(out / "netcdf-header", "seed-" + std::to_string(i), netcdf[i]);
    }

    Write(out / "open-typed", "example8",
          fuzz::JoinFileSet(MakeHead(0, 1), {example("EXAMPLE8.CH"), example("EXAMPLE8.PRC")}));
    // The report is passed under the second companion bit here, where the seed above uses the
    // first.
    Write(out / "open-typed", "example81",
          fuzz::JoinFileSet(MakeHead(1, 2), {example("EXAMPLE81.D/FID1A.CH"),
                                             example("EXAMPLE81.D/EXAMPLE81.PRC")}));

    Write(out / "open-typed", "example181",
          fuzz::JoinFileSet(MakeHead(2, 7),
                            {example("EXAMPLE181.D/FID1A.ch"), example("EXAMPLE181.D/Report00.CSV"),
                             example("EXAMPLE181.D/REPORT01.CSV"),
                             example("EXAMPLE181.D/REPORT02.CSV")}));
    Write(out / "open-typed", "example130",
          fuzz::JoinFileSet(MakeHead(3, 0), {example("EXAMPLE130.CH")}));

    // Names the same two masses as the sections of ScanFileSeed, so 228 has no name in either
    // source.
    const std::string map = writers::IonMapText({{128.0, "naphthalene"}, {178.0, "anthracene"}});
    Write(out / "open-scan", "sections",
          fuzz::JoinFileSet(MakeHead(0, 0), {ScanFileSeed(false, true)}));
    Write(out / "open-scan", "map",
          fuzz::JoinFileSet(MakeHead(0, 1),
                            {ScanFileSeed(false, false), Bytes(map.begin(), map.end())}));
    Write(out / "open-scan", "full-scan",
          fuzz::JoinFileSet(MakeHead(1, 1),
                            {ScanFileSeed(true, false), Bytes(map.begin(), map.end())}));

    // Ion windows: by ion and by mass, with the map and the peak files.
    writers::PeakRow row;
    // The times must lie inside the run of ScanFileSeed, which covers 60.0 to 62.5 s: 1.005 min is
    // 60.3 s, and the baseline runs from 60.0 to 60.6 s.
    row.retentionMin = 1.005;
    row.name = "naphthalene";
    row.area = 3000;
    row.height = 1200;
    row.baseStartMin = 1.0;
    row.baseStopMin = 1.01;
    const std::string prc = writers::PeakReportText("RUN2", {row});
    Head byIon = MakeHead(0, 3);
    byIon[fuzz::kPointsShown] = 3; // ion 1
    Write(out / "ion-extraction", "scan-by-ion",
          fuzz::JoinFileSet(byIon, {ScanFileSeed(false, false), Bytes(map.begin(), map.end()),
                                    Bytes(prc.begin(), prc.end())}));
    // Companion bit 4 passes the peak file without the map; the ion names come from the scan
    // file's own sections instead.
    Head byMass = MakeHead(0, 4);
    byMass[fuzz::kFirstSample] = 1; // a mass window
    byMass[fuzz::kPointsShown] = 1; // of 128
    byMass[fuzz::kZoomOffsets] = 1; // and one ion summed
    byMass[fuzz::kZoomScales] = 4;  // ion 2
    Write(out / "ion-extraction", "scan-by-mass",
          fuzz::JoinFileSet(byMass, {ScanFileSeed(false, true), Bytes(prc.begin(), prc.end())}));
    Head aia = MakeHead(1, 0);
    aia[fuzz::kPointsShown] = 4; // ion 2
    // Uses the run that has a scan index; the spectrum seeds below take netcdf[3], which has none.
    Write(out / "ion-extraction", "aia-by-ion", fuzz::JoinFileSet(aia, {netcdf[2]}));

    // Spectra: a scan by number of a scan file, by time with a background of an AIA run.
    Head byNumber = MakeHead(0, 0);
    byNumber[fuzz::kPointsShown] = 1; // scan 2
    Write(out / "mass-scan", "scan-by-number",
          fuzz::JoinFileSet(byNumber, {ScanFileSeed(true, false)}));
    Head byTime = MakeHead(1, 0);
    // The AIA scans start at 60.0 s, so 1.0 min falls exactly on the first one.
    byTime[fuzz::kFirstSample] = 3; // the scan nearest 1.0 min
    byTime[fuzz::kZoomOffsets] = 1; // with a background
    byTime[fuzz::kZoomScales] = 4;  // of the last scan
    Write(out / "mass-scan", "aia-by-time", fuzz::JoinFileSet(byTime, {netcdf[3]}));

    // The spectrum window: a scan file's second scan in the usual window,
    // zoomed by one box and stepped on; an AIA run's last scan with the first
    // as its background, zoomed twice and back out.
    Head window = MakeHead(0, 0, 0x09); // one box, then the right arrow
    // Counted from 0, so 1 means the second scan. The window's actions are in the switches byte,
    // which is why both window heads pass their own value instead of the default 7.
    window[fuzz::kPointsShown] = 1;     // scan 2
    window[fuzz::kZoomOffsets] = 0x32;
    Write(out / "mass-scan-window", "scan-zoomed",
          fuzz::JoinFileSet(window, {ScanFileSeed(true, false)}));
    Head aiaWindow = MakeHead(1, 0, 0x82);    // two boxes, then back out of one
    aiaWindow[fuzz::kPointsShown] = 0x80 | 4; // the last scan, background scan 1
    aiaWindow[fuzz::kZoomOffsets] = 0x21;
    aiaWindow[fuzz::kZoomScales] = 0x43;
    Write(out / "mass-scan-window", "aia-background", fuzz::JoinFileSet(aiaWindow, {netcdf[3]}));

    // Manual integration: the fields of targets/IntegrateTarget.cpp, then
    // the trace.
    for (const auto& [name, readerFlag, switches] :
         std::vector<std::tuple<std::string, uint8_t, uint8_t>>{
             {"window-aia", 0, 0x0B}, {"cli-81", 2, 0x19}, {"zoomed-aa55", 3, 0x0F}}) {
        // This input has no head or file set: the harness reads bare fields, so the order and
        // width of the put calls are the format. The fields take 66 bytes and the 48 floats 192,
        // 258 in all.
        Bytes in;
        // Appends the value's bytes in the machine's own order and without padding. The argument's
        // type sets the width: 0.5f adds 4 bytes, 0.6 adds 8, so dropping a suffix or a cast would
        // shift everything after it.
        auto put = [&in](const auto& v) {
            const auto* b = reinterpret_cast<const uint8_t*>(&v);
            in.insert(in.end(), b, b + sizeof v);
        };
        put(readerFlag);
        put(switches);
        put(0.5f);         // interval, s
        put(0.0f);         // start time
        put(int32_t{5});   // first sample
        // Samples 5 to 44 are shown, inside the 48 that are stored.
        put(int32_t{40});  // samples shown
        put(1.0f);         // y zoom
        put(0.0f);         // y offset
        put(int16_t{200}); // press x, y
        put(int16_t{500});
        put(int16_t{700}); // release x, y
        put(int16_t{520});
        put(uint16_t{1200}); // client
        put(uint16_t{1200});
        // At 0.5 s a sample, 0.09 min (5.4 s) and 0.3 min (18 s) fall near samples 11 and 36, so
        // the range takes in both peaks.
        put(0.09); // from, to (minutes)
        put(0.3);
        put(int32_t{48}); // ion scans
        put(0.6);         // seconds per scan
        for (double v : SmallSignal(48)) {
            // Narrowed to float, since the samples take 4 bytes each in this input.
            put(static_cast<float>(v));
        }
        Write(out / "integrate", name, in);
    }

    Write(out / "open-aa55", "result-file",
          fuzz::JoinFileSet(MakeHead(0, 1),
                            {example("aa55/HCMIX001.DAT"), example("aa55/RHCMIX00.DAT")}));
    Write(out / "open-aa55", "inline",
          fuzz::JoinFileSet(MakeHead(1, 0), {example("aa55/INLINE01.DAT")}));
    Write(out / "open-block9998", "example",
          fuzz::JoinFileSet(MakeHead(0, 0), {example("block9998/DRO0003.DAT")}));
    Write(
        out / "open-aif", "example",
        fuzz::JoinFileSet(MakeHead(0, 7), {example("aif/WAXRUN.AIF"), example("aif/WAXRUN.i11"),
                                           example("aif/WAXRUN.r11"), example("aif/WAXRUN.p11")}));
    // Here the .R01 file is opened first and the .AIF is a companion, the reverse of the open-aif
    // seed.
    Write(out / "open-rset", "example",
          fuzz::JoinFileSet(MakeHead(0, 7),
                            {example("rset/GASOLINE.R01"), example("rset/GASOLINE.AIF"),
                             example("rset/GASOLINE.i01"), example("rset/GASOLINE.p01")}));
    Write(out / "open-text", "example",
          fuzz::JoinFileSet(MakeHead(0, 0), {example("text/BTEX12.TXT")}));
    Write(out / "open-fixedheader", "example",
          fuzz::JoinFileSet(MakeHead(0, 0), {example("fixedheader/OILS0007.DAT")}));

    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The leading byte is 0 here and 1 in the next seed. The length of 1 is needed because a
    // string made from the pointer alone would stop at the zero and be empty.
    Write(out / "settings", "profile",
          text(std::string("\0", 1) + "[Display]\nScale=1\nBaseline=1\nRetention Time=0\n\n"
                                      "[Peak Label]\nLabel=1\n[Metafile]\nLine Width=3\n"
                                      "[Recent File List]\nFile1=/data/RUN1.CDF\n"));
    Write(out / "settings", "private",
          text("\1[Display]\r\nScale=1.\r\nColor Trace R=255.\r\n[Font]\r\nSize=  12abc\r\n"));
    Write(out / "command-line", "options",
          text(std::string("-i57.5\0-u\0ANNA\0-f\0/data/RUN 1.CDF", 32)));
    Write(out / "command-line", "tool",
          text(std::string("--dump\0--user=ANNA\0--ions\0--\0-x.CDF", 34)));
    // One argument with no zero byte in it; the dashes and the space belong to the path, though "
    // -F" looks like an option.
    Write(out / "command-line", "plain", text("/data/A-FILE -F.CDF"));
}

} // namespace

// Exits with 2 for a wrong argument count and 1 for a failure. The handler also catches the errors
// that create_directories throws, as they derive from std::exception.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zentrova-fuzz-seeds SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    try {
        MakeSeeds(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zentrova-fuzz-seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
