// The AIA chromatography reader: sample information, the detector signal,
// the sampling interval and the peak table of a GC run in a netCDF file.
#include <cmath>
#include <cstring>

#include "document/KelvorinDoc.h"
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
    // stays 0.0), so that a long run is held once, not also as a copy.
    const int64_t readable = hasSignal ? data.ReadableCount(*kept.signal, 0, points) : 0;
    AllocateSignal(readable + 1);
    const int64_t samples =
        readable > 0 ? data.Numbers(*kept.signal, 0, readable, m_pdSignal.data() + 1) : 0;
    if (hasSignal && samples < points) {
        cutShort = true;
    }
    m_lPoints = static_cast<int32_t>(samples);
    m_pdSignal.resize(static_cast<size_t>(samples) + 1);
    double largest = 0.0; // a local, which the loop keeps in a register
    for (size_t i = 1; i <= static_cast<size_t>(m_lPoints); ++i) {
        const double v = aia::Finite(m_pdSignal[i] * kept.unitFactor);
        m_pdSignal[i] = v;
        largest = v > largest ? v : largest;
    }
    m_dSignalMax = largest;

    // The sampling interval, seconds: the interval variable as stored; else
    // the mean spacing of a time array (runs recorded at uneven times), which
    // also gives the time of the first point; else, so that the time axis
    // stays defined, one second per point, which the user is told.
    m_fStartTime = 0.0f;
    const std::vector<double> interval = aia::ReadValues(data, kept.interval, 1, &cutShort);
    if (!interval.empty() && UsableInterval(interval[0])) {
        m_fInterval = static_cast<float>(interval[0]);
    } else {
        // The mean spacing needs only the first and the last time.
        const NcVariable* t = kept.timeArray;
        const bool usable = t && netcdf::NcData::IsNumeric(*t) && t->count >= 2;
        const auto first = usable ? data.Number(*t, 0) : std::nullopt;
        const auto last = usable ? data.Number(*t, t->count - 1) : std::nullopt;
        if (usable && (!first || !last)) {
            cutShort = true;
        }
        const double spacing =
            first && last ? (*last - *first) / static_cast<double>(t->count - 1) : 0.0;
        if (UsableInterval(spacing) && std::isfinite(*first)) {
            m_fInterval = static_cast<float>(spacing);
            m_fStartTime = static_cast<float>(*first);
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
