// The AIA chromatography reader: sample information, the detector signal,
// the sampling interval and the peak table of a GC run in a netCDF file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "document/KelvorinDoc.h"
#include "platform/Parallel.h"
#include "readers/BinaryReader.h"
#include "readers/netcdf/AiaFile.h"

namespace {

using netcdf::NcAttribute;
using netcdf::NcVariable;

// Seconds to minutes: the single-precision value of 1/60, which the
// retention-time texts of stored runs were computed with.
constexpr double kMinutesPerSecond = 0.016666668;

// Detector units that the signal is converted from: a run recorded in volts
// is held in microvolts.
constexpr double kMicrovoltsPerVolt = 1000000.0;

// Peak names are kept in a 60-byte buffer: 59 characters.
constexpr size_t kPeakNameChars = 59;

// The signal is decoded this many values at a time (256 KiB of doubles).
constexpr int64_t kSliceValues = 32768;

// "YYYYMMDDhhmmss..." as "YYYY-MM-DD hh:mm:ss": the first 14 characters,
// with a separator before each field that is there (a shorter stamp gives
// the fields it has).
std::string DateStampText(const std::string& stamp) {
    std::string out;
    for (size_t i = 0; i < stamp.size() && i < 14; ++i) {
        if (i == 4 || i == 6) {
            out += '-';
        } else if (i == 8) {
            out += ' ';
        } else if (i == 10 || i == 12) {
            out += ':';
        }
        out += stamp[i];
    }
    return out;
}

// What the reader takes from the header as it passes, by name.
class ChromatogramHeader : public netcdf::NcHeaderVisitor {
public:
    explicit ChromatogramHeader(CKelvorinDoc& doc) : m_doc(doc) {}

    void OnGlobalAttribute(const NcAttribute& a) override {
        if (a.type != netcdf::NC_CHAR) {
            return;
        }
        const std::string text = netcdf::AttributeText(a, aia::kTextChars);
        auto& info = m_doc.m_strInfo;
        if (a.name == "detector_unit") {
            // Exactly "Volts": "volts" and "mV" stay as stored.
            unitFactor = text == "Volts" ? kMicrovoltsPerVolt : 1.0;
        } else if (a.name == "sample_name") {
            aia::SetSampleName(m_doc, text);
            info[aia::kSampleLine] += text;
        } else if (a.name == "operator_name") {
            info[aia::kOperatorLine] += text;
        } else if (a.name == "dataset_date_time_stamp") {
            info[aia::kDateLine] += DateStampText(text);
        } else if (a.name == "dataset_origin") {
            info[aia::kOriginLine] += text;
        } else if (a.name == "HP_injection_time") {
            info[aia::kDateLine] += text;
        } else if (a.name == "peak_processing_method_table_name" ||
                   a.name == "detection_method_name") {
            info[aia::kMethodLine] += text;
        }
    }

    // When several variables map to the same role, the last one in the file wins.
    void OnVariable(const NcVariable& v) override {
        if (peaks.Take(v)) {
            return;
        }
        if (v.name == "ordinate_values" || v.name == "total_intensity") {
            signal = &v;
        } else if (v.name == "actual_sampling_interval" || v.name == "inter_scan_time" ||
                   v.name == "add_offset") {
            interval = &v;
        } else if (v.name == "raw_data_retention") {
            timeArray = &v;
        }
    }

    double unitFactor = 1.0;
    const NcVariable* signal = nullptr;
    const NcVariable* interval = nullptr;
    const NcVariable* timeArray = nullptr;
    aia::PeakVariables peaks;

private:
    CKelvorinDoc& m_doc;
};

// Brings n decoded samples to the detector unit, a sample that is not finite
// to 0.0, and returns the largest of them and 0.0. Eight values at a time,
// each with a largest of its own, which the compiler turns into vector code
// (not when the loop is inlined into the reader: hence noinline); the
// largest of all is the same whatever the order.
[[gnu::noinline]] double ToDetectorUnit(double* values, int64_t n, double factor) {
    constexpr int64_t kLanes = 8;
    double lanes[kLanes] = {};
    int64_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (int64_t j = 0; j < kLanes; ++j) {
            const double v = aia::Finite(values[i + j] * factor);
            values[i + j] = v;
            lanes[j] = v > lanes[j] ? v : lanes[j];
        }
    }
    double largest = 0.0;
    for (; i < n; ++i) {
        const double v = aia::Finite(values[i] * factor);
        values[i] = v;
        largest = v > largest ? v : largest;
    }
    for (const double lane : lanes) {
        largest = lane > largest ? lane : largest;
    }
    return largest;
}

bool UsableInterval(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0;
}

} // namespace

void CKelvorinDoc::ReadAiaChromatogram() {
    m_bAiaChrom = 1;
    std::memset(m_szSampleName, 0, sizeof m_szSampleName);
    aia::SetInfoCaptions(*this);

    std::optional<aia::OpenedFile> opened = aia::OpenAiaFile(*this);
    if (!opened) {
        return;
    }
    const netcdf::NcHeader& header = opened->header;
    const netcdf::NcData data(*opened->file, header);
    ChromatogramHeader kept(*this);
    netcdf::VisitNcHeader(header, kept);
    bool cutShort = false;

    // The signal: one value per record of the file, or the values of its
    // signal variable. Without a signal variable nothing is made up: a file
    // whose records hold no signal loads with no points, and says so.
    const bool hasSignal = kept.signal && netcdf::NcData::IsNumeric(*kept.signal);
    int64_t points = hasSignal ? kept.signal->count : 0;
    if (!hasSignal) {
        m_strNoPointsReason = "it has no detector signal (ordinate_values or total_intensity)";
    } else if (kept.signal->count == 0) {
        m_strNoPointsReason = "its detector signal (" + kept.signal->name + ") holds no values";
    }
    if (!hasSignal && header.recordCount > 0) {
        MessageBox("This netCDF file has no detector signal (ordinate_values or total_intensity); "
                   "no points were loaded.",
                   "Error", MB_ICONSTOP);
    }
    if (points > kMaxSignalPoints) {
        MessageBox("This run has more points than the viewer holds; only the first " +
                       std::to_string(kMaxSignalPoints) + " are shown.",
                   kAppName, MB_ICONEXCLAMATION);
        points = kMaxSignalPoints;
    }
    // The samples are decoded straight into 1..n of the signal (element 0
    // stays 0.0), so that a long run is held once, not also as a copy. A
    // slice at a time: each is brought to the detector unit and its largest
    // value taken while it is still in the cache, so the run is walked once.
    // The slices are decoded on the machine's cores, each thread reading
    // through a file of its own on the same bytes (a file keeps a position
    // and a block of scratch); the signal's memory is then first touched by
    // the thread that fills it, so that the system clears its pages on all
    // of them at once.
    const int64_t readable = hasSignal ? data.ReadableCount(*kept.signal, 0, points) : 0;
    AllocateSignalToWrite(readable + 1);
    struct Slice {
        int64_t wanted = 0;
        int64_t got = 0;
        double largest = 0.0;
    };
    std::vector<Slice> slices(static_cast<size_t>((readable + kSliceValues - 1) / kSliceValues));
    struct Reader {
        Reader(const CFile& from, const netcdf::NcHeader& header)
            : file(from.SharedContent(), from.GetFilePath()), data(file, header) {}
        CFile file;
        netcdf::NcData data;
    };
    std::vector<std::unique_ptr<Reader>> readers(parallel::Threads());
    auto decode = [&](size_t i, unsigned worker) {
        if (!readers[worker]) {
            readers[worker] = std::make_unique<Reader>(*opened->file, header);
        }
        const int64_t first = static_cast<int64_t>(i) * kSliceValues;
        Slice& slice = slices[i];
        slice.wanted = std::min(readable - first, kSliceValues);
        double* values = m_pdSignal.data() + 1 + first;
        slice.got = readers[worker]->data.Numbers(*kept.signal, first, slice.wanted, values);
        slice.largest = ToDetectorUnit(values, slice.got, kept.unitFactor);
    };
    parallel::ForEach(slices.size(), decode);
    int64_t samples = 0;
    double largest = 0.0;
    for (const Slice& slice : slices) {
        largest = slice.largest > largest ? slice.largest : largest;
        samples += slice.got;
        if (slice.got < slice.wanted) {
            break; // the file has shrunk since it was opened
        }
    }
    if (hasSignal && samples < points) {
        cutShort = true;
    }
    m_lPoints = static_cast<int32_t>(samples);
    m_pdSignal.resize(static_cast<size_t>(samples) + 1);
    m_dSignalMax = largest;

    // The sampling interval, seconds: the interval variable as stored; else
    // the mean spacing of a time array (runs recorded at uneven times), which
    // also gives the time of the first point; else, so that the time axis
    // stays defined, one second per point, which the user is told. An
    // interval or time that holds the null or fill value was not measured
    // and is not used.
    m_fStartTime = 0.0f;
    const std::vector<double> interval = aia::ReadValues(data, kept.interval, 1, &cutShort);
    if (!interval.empty() && UsableInterval(interval[0]) &&
        !aia::IsNullValue(*kept.interval, interval[0])) {
        m_fInterval = static_cast<float>(interval[0]);
    } else {
        // The mean spacing needs only the first and the last measured time.
        const NcVariable* t = kept.timeArray;
        const bool usable = t && netcdf::NcData::IsNumeric(*t) && t->count >= 2;
        struct Time {
            int64_t index;
            double seconds;
        };
        const auto measured = [&](int64_t from, int64_t to, int64_t step) -> std::optional<Time> {
            for (int64_t i = from; i != to; i += step) {
                const auto v = data.Number(*t, i);
                if (!v) {
                    cutShort = true;
                    return std::nullopt;
                }
                if (std::isfinite(*v) && !aia::IsNullValue(*t, *v)) {
                    return Time{i, *v};
                }
            }
            return std::nullopt;
        };
        const auto first = usable ? measured(0, t->count, 1) : std::nullopt;
        const auto last = first ? measured(t->count - 1, first->index, -1) : std::nullopt;
        const double spacing = first && last ? (last->seconds - first->seconds) /
                                                   static_cast<double>(last->index - first->index)
                                             : 0.0;
        if (UsableInterval(spacing)) {
            m_fInterval = static_cast<float>(spacing);
            m_fStartTime =
                static_cast<float>(first->seconds - static_cast<double>(first->index) * spacing);
        } else if (m_lPoints > 0) {
            m_fInterval = 1.0f;
            MessageBox("This netCDF file gives no sampling interval; the time axis counts one "
                       "second per point.",
                       kAppName, MB_ICONEXCLAMATION);
        }
    }

    // The peak table: baseline times in minutes, baseline heights on the
    // scale of the signal, so that a run in volts keeps its baselines on its
    // trace.
    aia::ReadPeakTable(*this, data, kept.peaks,
                       {&m_pstrPeakLabel, kPeakNameChars, kMinutesPerSecond, kept.unitFactor, true},
                       &cutShort);
    m_nNamedPeaks = m_nPeaks;

    if (cutShort) {
        MessageBox(aia::kCutShortMessage, kAppName, MB_ICONEXCLAMATION);
    }

    m_dSignalMax = 1.2 * m_dSignalMax;
    m_dRangeMax = m_dSignalMax;
    m_dRangeMin = 0.0;
    m_dShownMax = m_dRangeMax;
    m_lPointsShown = m_lPoints;
}
