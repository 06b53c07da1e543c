/*
 * Generates GC and GC/MS runs from formulas and hands them to the file writers. LongGcRun and
 * SelectedIonRun fill a whole run in memory, drawing noise from a generator local to the call, and
 * two thin wrappers turn those runs into netCDF bytes. WriteStreamedMsFile instead computes points
 * on demand: one pass gives the per-scan totals for the fixed part of the file, a second gives the
 * records, and one scan of records is buffered at a time. ScanFile feeds the same point function
 * into a different file format. The generators share no mutable state, so calls may come in any
 * order.
 */
#include "bench/SyntheticRuns.h"

#include "tools/writers/ScanFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#ifndef ZENTROVA_REALDATA
#define ZENTROVA_REALDATA ""
#endif

namespace benchruns {

namespace {

// xorshift64: the same values on every machine.
class Noise {
public:
    // A zero state would stay zero through all the shifts; the + 1 makes seed 0, which an empty
    // LongGcRun passes, start from state 1.
    explicit Noise(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
        // result is at least 0 and always below 1.
        return static_cast<double>(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    // Roughly normal: the sum of four uniforms, centred and scaled.
    double Gauss() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }

private:
    uint64_t m_state;
};

// Numbers from 1 and pads to four digits: 0 gives "Component 0001", 9999 gives "Component 10000".
// The size test keeps the unsigned subtraction from wrapping for longer numbers.
std::string ComponentName(int i) {
    std::string digits = std::to_string(i + 1);
    return "Component " + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

} // namespace

ncwrite::AiaChromatogram LongGcRun(size_t samples, int peaks, double runSeconds) {
    ncwrite::AiaChromatogram run;
    run.sampleName = "Long run, " + std::to_string(samples) + " points";
    run.operatorName = "Benchmark";
    run.dateStamp = "20240401120000+0000";
    run.origin = "Zentrova benchmarks";
    run.methodName = "LONG_RUN.M";
    run.detectorName = "FID front";
    run.detectorUnit = "pA";
    // The max avoids a division by zero when no samples are asked for.
    run.intervalSeconds = runSeconds / static_cast<double>(std::max<size_t>(samples, 1));

    // The draws are consumed in a fixed order, four per sample and then two per peak, so adding or
    // moving a draw changes all the values after it.
    Noise noise(samples);
    run.signal.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        // Sample 0 lies one interval into the run and the last sample at runSeconds; the peak loop
        // below must use the same i + 1.
        const double t = run.intervalSeconds * static_cast<double>(i + 1);
        // Column bleed rising over the run, with detector noise on it.
        run.signal[i] = 20.0 + 30.0 * (t / runSeconds) * (t / runSeconds) + 0.3 * noise.Gauss();
    }
    // Peaks spread over 2 % .. 98 % of the run, of varied height and width
    // (at most 11 s from start to stop, so the 300 peaks of a one-hour run
    // stand apart and each gets its marks); each is added only where it is
    // above a millionth of its height.
    for (int p = 0; p < peaks; ++p) {
        // The first peak gets 0 and the last 1; a lone peak sits at mid-run, which also avoids
        // dividing by zero. Over 3600 s the apexes run from 72 s to 3528 s.
        const double fraction = peaks > 1 ? static_cast<double>(p) / (peaks - 1) : 0.5;
        const double apex = runSeconds * (0.02 + 0.96 * fraction);
        // Sigma stays below 1.4 s, so the marked width of 8 sigma stays below 11.2 s, while 300
        // peaks in an hour are about 11.56 s apart.
        const double sigma = 0.5 + 0.9 * noise.Uniform();
        const double height = 20.0 + 980.0 * noise.Uniform();
        // At 5.3 sigma the Gaussian has fallen to exp(-14.045), about 8e-7 of its height.
        const double reach = 5.3 * sigma;
        // Clamped at both ends because a peak near the edge of a short run can reach outside the
        // signal.
        const auto from = static_cast<int64_t>(std::max(0.0, (apex - reach) / run.intervalSeconds));
        const auto to = std::min(static_cast<int64_t>(samples),
                                 static_cast<int64_t>((apex + reach) / run.intervalSeconds));
        for (int64_t i = from; i < to; ++i) {
            const double t = run.intervalSeconds * static_cast<double>(i + 1);
            const double z = (t - apex) / sigma;
            run.signal[static_cast<size_t>(i)] += height * std::exp(-0.5 * z * z);
        }
        ncwrite::AiaPeak peak;
        peak.name = ComponentName(p);
        peak.retentionSeconds = apex;
        peak.startSeconds = apex - 4.0 * sigma;
        peak.endSeconds = apex + 4.0 * sigma;
        peak.baseStartSeconds = peak.startSeconds;
        peak.baseStopSeconds = peak.endSeconds;
        // The same bleed curve as in the signal, without the noise, so the baseline ends lie on
        // the underlying drift.
        peak.baseStartValue = 20.0 + 30.0 * std::pow(peak.startSeconds / runSeconds, 2);
        peak.baseStopValue = 20.0 + 30.0 * std::pow(peak.endSeconds / runSeconds, 2);
        peak.height = height;
        // Area of a Gaussian, height x sigma x sqrt(2 pi), in signal units times seconds: height
        // 100 and sigma 2 give about 501.3.
        peak.area = height * sigma * 2.5066283;
        run.peaks.push_back(peak);
    }
    return run;
}

ncwrite::AiaMassSpec SelectedIonRun(int scans, int ions, double runSeconds) {
    ncwrite::AiaMassSpec run;
    run.experimentTitle = "Selected-ion run, " + std::to_string(scans) + " scans";
    run.sampleName = "SIM benchmark";
    run.operatorName = "Benchmark";
    run.dateStamp = "20240401120000+0000";
    run.origin = "Zentrova benchmarks";
    run.methodFile = "SIM_LONG.M";
    run.scanFunction = "Selected Ion Detection";
    Noise noise(static_cast<uint64_t>(scans) * 31 + static_cast<uint64_t>(ions));
    const double step = runSeconds / std::max(scans, 1);
    // A negative count gives an empty run, and the loop below is then skipped.
    run.scans.resize(static_cast<size_t>(std::max(scans, 0)));
    for (int s = 0; s < scans; ++s) {
        ncwrite::AiaScan& scan = run.scans[static_cast<size_t>(s)];
        scan.seconds = 60.0 + step * s;
        // Eluting compounds every 90 s, each seen on every ion in varying share.
        const double phase = std::fmod(scan.seconds, 90.0) - 45.0;
        // A Gaussian with a sigma of 2.5 s, highest where the time modulo 90 is 45; as scans start
        // at 60 s, the first apex is at 135 s.
        const double elution = 50000.0 * std::exp(-0.5 * (phase / 2.5) * (phase / 2.5));
        for (int k = 0; k < ions; ++k) {
            const double mass = 57.0 + 14.0 * k;
            // The integer division moves every ion's share on one step each 500 scans, within 0.2
            // to 0.92. Ion 1 has 0.76 in scan 0 (remainder 7) and 0.84 in scan 500 (remainder 8).
            const double share = 0.2 + 0.8 * ((k * 7 + s / 500) % 10) / 10.0;
            scan.points.emplace_back(mass,
                                     std::floor(200.0 + elution * share + 40.0 * noise.Uniform()));
        }
    }
    return run;
}

ncwrite::Bytes LongGcFile(size_t samples, int peaks) {
    return ncwrite::AiaChromatogramWriter(LongGcRun(samples, peaks)).Write();
}

ncwrite::Bytes SelectedIonFile(int scans, int ions) {
    return ncwrite::AiaMassSpecWriter(SelectedIonRun(scans, ions)).Write();
}

namespace {

// Point k of scan s: its mass and intensity. A pure function, so that the
// total ion currents (written before the records) and the records agree.
std::pair<double, double> StreamedPoint(const StreamedMsRun& run, int s, int k) {
    double mass;
    if (run.fullScan) {
        // Spread over 35..635 with a wobble of a few hundredths from scan to scan.
        const double span = 600.0 / std::max(run.pointsPerScan, 1);
        // The remainder adds 0 to 0.04: with 600 points, point 10 of scan 1 is 45.02. From one
        // point to the next it drops by at most 0.02, so masses ascend within a scan as long as
        // span is larger than that, below 30,000 points.
        mass = 35.0 + span * k + 0.01 * static_cast<double>((s * 7 + k * 13) % 5);
    } else {
        mass = 57.0 + 7.0 * k;
    }
    // Runs on the scan number, not on time: each ion peaks about every 243 scans, and the k term
    // shifts the ions against each other.
    const double phase = std::fmod(s * 0.37 + k * 1.3, 90.0) - 45.0;
    // Whole numbers from 100 to 5196, which a float holds exactly, so the stored intensities add
    // up to the stored total.
    const double intensity =
        std::floor(100.0 + 5000.0 * std::exp(-0.5 * (phase / 6.0) * (phase / 6.0)) +
                   static_cast<double>((s * 31 + k * 17) % 97));
    return {mass, intensity};
}

// Classic netCDF numbers are big-endian; shifting gives that order whatever the host's own byte
// order.
void PutBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Narrows to float first; memcpy then reads the bit pattern without breaking the aliasing rules.
void PutFloatBE(uint8_t* p, double v) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutBE32(p, bits);
}

// The high word goes first, which makes the whole eight bytes big-endian.
void PutDoubleBE(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutBE32(p, static_cast<uint32_t>(bits >> 32));
    PutBE32(p + 4, static_cast<uint32_t>(bits));
}

} // namespace

bool WriteStreamedMsFile(const std::string& path, const StreamedMsRun& run) {
    using namespace ncwrite;
    // Widening the first factor makes the product 64-bit, so the limit below is tested on the true
    // count. The defaults give 20000 x 600 = 12,000,000 records.
    const int64_t records = int64_t{run.scans} * run.pointsPerScan;
    if (run.scans <= 0 || run.pointsPerScan <= 0 || records > 0x7fffffff) {
        return false;
    }
    // The fixed-size part is written by the netCDF writer with no records;
    // the record count is set afterwards and the records streamed after it.
    NetcdfWriter w;
    // Length 0 marks the record dimension in classic netCDF; variables on it are interleaved
    // record by record after the fixed-size data.
    const int points = w.Dimension("point_number", 0);
    const int scans = w.Dimension("scan_number", run.scans);
    w.GlobalText("dataset_completeness", "C1+C2");
    w.GlobalText("ms_template_revision", "1.0.1");
    w.GlobalText("experiment_title", std::string(run.fullScan ? "Full-scan" : "Selected-ion") +
                                         " run, " + std::to_string(run.scans) + " scans");
    w.GlobalText("sample_name", "Streamed benchmark run");
    w.GlobalText("experiment_date_time_stamp", "20240401120000+0000");
    w.GlobalText("operator_name", "Benchmark");
    w.GlobalText("dataset_origin", "Zentrova benchmarks");
    w.GlobalText("test_scan_function", run.fullScan ? "Mass Scan" : "Selected Ion Detection");
    std::vector<double> times, tic, index, count;
    const double step = 3600.0 / run.scans;
    for (int s = 0; s < run.scans; ++s) {
        times.push_back(60.0 + step * s);
        // Index of the scan's first point: with 600 points per scan, scan 2 starts at 1200.
        index.push_back(static_cast<double>(int64_t{s} * run.pointsPerScan));
        count.push_back(run.pointsPerScan);
        double sum = 0.0;
        for (int k = 0; k < run.pointsPerScan; ++k) {
            sum += StreamedPoint(run, s, k).second;
        }
        tic.push_back(sum);
    }
    w.Values(w.Variable("scan_acquisition_time", kDouble, {scans}), times);
    w.Values(w.Variable("total_intensity", kDouble, {scans}), tic);
    w.Values(w.Variable("scan_index", kInt, {scans}), index);
    w.Values(w.Variable("point_count", kInt, {scans}), count);
    // The definition order of the three record variables matters: offsets below are measured from
    // mass_values, and the record length assumes intensity_values comes last.
    const int massVar = w.Variable("mass_values", run.doubleMasses ? kDouble : kFloat, {points});
    w.VariableText(massVar, "units", "M/Z");
    const int timeVar = w.Variable("time_values", kFloat, {points});
    const int intensityVar = w.Variable("intensity_values", kFloat, {points});
    w.SetNumRecs(0);
    Bytes head = w.Write();
    // In the classic header the record count is the big-endian word right after the four magic
    // bytes.
    PutBE32(head.data() + 4, static_cast<uint32_t>(records));
    const int64_t first = w.BeginOf(massVar);
    const size_t massAt = 0;
    const auto timeAt = static_cast<size_t>(w.BeginOf(timeVar) - first);
    const auto intensityAt = static_cast<size_t>(w.BeginOf(intensityVar) - first);
    // Four bytes for the closing float. Float masses put time at 4 and intensity at 8, 12 bytes in
    // all; double masses give 8, 12 and 16.
    const size_t recordBytes = intensityAt + 4;
    if (static_cast<int64_t>(head.size()) != first) {
        return false; // the records must start where the writer put them
    }

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    // One scan's records, overwritten for each scan, so memory for points does not grow with the
    // number of scans.
    Bytes scan(recordBytes * static_cast<size_t>(run.pointsPerScan));
    for (int s = 0; ok && s < run.scans; ++s) {
        for (int k = 0; k < run.pointsPerScan; ++k) {
            uint8_t* r = scan.data() + recordBytes * static_cast<size_t>(k);
            const auto [mass, intensity] = StreamedPoint(run, s, k);
            if (run.doubleMasses) {
                PutDoubleBE(r + massAt, mass);
            } else {
                PutFloatBE(r + massAt, mass);
            }
            PutFloatBE(r + timeAt, times[static_cast<size_t>(s)]);
            PutFloatBE(r + intensityAt, intensity);
        }
        ok = std::fwrite(scan.data(), 1, scan.size(), out) == scan.size();
    }
    // fclose stands first so that it runs even after a failed write, and its result counts because
    // buffered data may only reach the disk here. On failure the partly written file stays at
    // path.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

std::vector<uint8_t> ScanFile(int scans, int pairs) {
    writers::ScanRun run;
    run.sampleName = "Scan-file benchmark run";
    run.operatorName = "Benchmark";
    run.dateTime = "01 Apr 24  12:00 pm";
    run.method = "FULLSCAN.M";
    run.noIonList = true;
    run.scans.resize(static_cast<size_t>(std::max(scans, 0)));
    // Only fullScan and pointsPerScan affect StreamedPoint, so the abundances match those of a
    // streamed full-scan run of the same shape.
    const StreamedMsRun shape{scans, pairs, true, false};
    for (int s = 0; s < scans; ++s) {
        writers::ScanRecord& record = run.scans[static_cast<size_t>(s)];
        // Scans start at one minute and spread over an hour: scan 1 of 4 is at 960,000 ms. The
        // product is formed in double, so it cannot overflow an int.
        record.timeMs = 60000 + static_cast<int32_t>(3600000.0 * s / std::max(scans, 1));
        double sum = 0.0;
        record.pairs.resize(static_cast<size_t>(std::max(pairs, 0)));
        for (int k = 0; k < pairs; ++k) {
            const auto [mass, abundance] = StreamedPoint(shape, s, k);
            record.pairs[static_cast<size_t>(k)] = {writers::StoredMass(mass),
                                                    writers::PackAbundance(abundance)};
            // Adds the abundance as computed, before PackAbundance.
            sum += abundance;
        }
        record.tic = static_cast<int32_t>(sum);
    }
    return writers::ScanFileBytes(run);
}

// The environment is read on each call, and a variable that is set but empty still takes
// precedence over the built-in folder.
std::string RealDataDir() {
    if (const char* dir = std::getenv("ZENTROVA_REALDATA")) {
        return dir;
    }
    return ZENTROVA_REALDATA;
}

} // namespace benchruns
