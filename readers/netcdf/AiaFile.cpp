/*
 * Carries a netCDF file's header and variables into the document's fields. OpenAiaFile comes
 * first, because PeakVariables::Take keeps pointers to the header's variables and ReadPeakTable
 * later reads through them. Each numeric read is limited to what the variable declares and to what
 * the file holds. A shortfall does not stop the work: it sets cutShort, which nothing here clears,
 * so one flag can gather several reads and the user be told once.
 */
#include "readers/netcdf/AiaFile.h"

#include <algorithm>
#include <cstring>

#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"

namespace aia {

// Assigns the lines, while the readers append their text to them, so this must run before the
// header's attributes are visited or it would wipe what they added.
void SetInfoCaptions(CKelvorinDoc& doc) {
    doc.m_strInfo[kSampleLine] = "Sample:      ";
    doc.m_strInfo[kMethodLine] = "Method:      ";
    doc.m_strInfo[kDateLine] = "Date & Time: ";
    doc.m_strInfo[kOperatorLine] = "Operator:    ";
    doc.m_strInfo[kOriginLine] = "Data Origin: ";
    doc.m_nInfoLines = 5;
}

std::optional<OpenedFile> OpenAiaFile(CKelvorinDoc& doc) {
    OpenedFile opened;
    opened.file = doc.Files().Open(doc.m_strPathName);
    if (!opened.file) {
        doc.MessageBox("Error openning file", "Error", MB_ICONSTOP);
        return std::nullopt;
    }
    netcdf::NcReadResult result = netcdf::ReadNcHeader(*opened.file);
    switch (result.status) {
    case netcdf::NcStatus::Ok:
        opened.header = std::move(result.header);
        return opened;
    case netcdf::NcStatus::UnsupportedVersion:
        doc.MessageBox(kVersionMessage, "Error", MB_ICONSTOP);
        return std::nullopt;
    case netcdf::NcStatus::NotNetcdf:
        doc.MessageBox("The format of this file is not recognized", "Error", MB_ICONSTOP);
        return std::nullopt;
    // Leaves the switch for the message below, which also serves a status that no case lists.
    case netcdf::NcStatus::Damaged:
        break;
    }
    doc.MessageBox(kDamagedMessage, "Error", MB_ICONSTOP);
    return std::nullopt;
}

void SetSampleName(CKelvorinDoc& doc, const std::string& text) {
    std::memset(doc.m_szSampleName, 0, sizeof doc.m_szSampleName);
    // At most 60 characters go into the 61 zeroed bytes, so a terminating zero remains for the
    // trim below, which reads the buffer as a C string.
    std::memcpy(doc.m_szSampleName, text.data(), std::min(text.size(), kSampleNameChars));
    doc.m_strSampleName = text::Trim(doc.m_szSampleName);
}

std::vector<double> ReadValues(const netcdf::NcData& data, const netcdf::NcVariable* v,
                               int64_t count, bool* cutShort) {
    std::vector<double> values;
    if (!v || !netcdf::NcData::IsNumeric(*v) || count <= 0) {
        return values;
    }
    const int64_t wanted = std::min(count, v->count);
    data.Numbers(*v, 0, wanted, values);
    // A variable shorter than count is not a cut file: with count 100 and v->count 80, 80 values
    // are complete and 79 set the flag. cutShort may be null.
    if (static_cast<int64_t>(values.size()) < wanted && cutShort) {
        *cutShort = true;
    }
    return values;
}

bool IsNullValue(const netcdf::NcVariable& v, double value) {
    if (value == kNullValue) {
        return true;
    }
    for (const netcdf::NcAttribute& a : v.attributes) {
        if (a.name != "_FillValue" && a.name != "missing_value") {
            continue;
        }
        // A float 0.1 widened to double differs from the double 0.1; they match only once both are
        // narrowed to float.
        for (double fill : a.values) {
            // A float variable may state its fill value as a double.
            if (value == fill || static_cast<float>(value) == static_cast<float>(fill)) {
                return true;
            }
        }
    }
    return false;
}

// Stores the address of v, not a copy, so the header that owns v must outlive this struct.
bool PeakVariables::Take(const netcdf::NcVariable& v) {
    const netcdf::NcVariable** kept = v.name == "peak_name"              ? &names
                                      : v.name == "peak_retention_time"  ? &times
                                      : v.name == "baseline_start_time"  ? &baseStartTime
                                      : v.name == "baseline_start_value" ? &baseStartValue
                                      : v.name == "baseline_stop_time"   ? &baseStopTime
                                      : v.name == "baseline_stop_value"  ? &baseStopValue
                                                                         : nullptr;
    if (kept) {
        *kept = &v;
    }
    return kept != nullptr;
}

namespace {

std::vector<std::string> ReadPeakNames(const netcdf::NcData& data, const netcdf::NcVariable& names,
                                       int64_t filePeaks, int kept, size_t maxChars) {
    std::vector<std::string> out;
    // 320 characters for 10 peaks make fields of 32, and peak i starts at i * 32 however few are
    // kept. Fewer characters than peaks give 0, hence no names.
    const int64_t field = filePeaks > 0 ? names.count / filePeaks : 0;
    if (field <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(std::max(kept, 0)));
    for (int i = 0; i < kept; ++i) {
        // Only the characters that are kept are read.
        std::string name =
            data.Chars(names, i * field, std::min<int64_t>(field, static_cast<int64_t>(maxChars)));
        // Cut at the zero byte before trimming, so that blanks ahead of it count as trailing and
        // go too.
        const auto nul = name.find('\0');
        if (nul != std::string::npos) {
            name.resize(nul);
        }
        out.push_back(text::TrimRight(std::move(name)));
    }
    return out;
}

} // namespace

void ReadPeakTable(CKelvorinDoc& doc, const netcdf::NcData& data, const PeakVariables& peaks,
                   const PeakTableForm& form, bool* cutShort) {
    if (!peaks.names && !peaks.times) {
        doc.m_bShowPeakLabels = 0;
        return;
    }
    doc.m_bHasPeaks = 1;
    const bool hasTimes = peaks.times && netcdf::NcData::IsNumeric(*peaks.times);
    // The retention times alone set the count: a file with names but no numeric times has 0 peaks,
    // and its names are not read.
    const int64_t filePeaks = hasTimes ? peaks.times->count : 0;
    if (filePeaks > CKelvorinDoc::kMaxPeaks) {
        readermsg::ReportPeakLimit(doc);
    }
    // The minimum is taken in 64 bits before narrowing; a count of 70000 cast directly would wrap
    // to 4464.
    doc.m_nPeaks = static_cast<int16_t>(std::min<int64_t>(filePeaks, CKelvorinDoc::kMaxPeaks));
    const int n = doc.m_nPeaks;
    // Set for all peaks first, since the names may be absent or yield nothing.
    for (int i = 0; i < n; ++i) {
        doc.m_pnPeakUnnamed[static_cast<size_t>(i)] = 1;
    }
    if (!peaks.names) {
        doc.m_bShowPeakLabels = 0;
    } else if (n > 0) {
        const auto names = ReadPeakNames(data, *peaks.names, filePeaks, n, form.nameChars);
        for (size_t i = 0; i < names.size(); ++i) {
            doc.m_pnPeakUnnamed[i] = names[i].empty() ? 1 : 0;
            (*form.names)[i] = names[i];
        }
    }
    if (n == 0) {
        return;
    }
    // May hold fewer than n values; the entries past its end are left untouched.
    const auto rt = ReadValues(data, peaks.times, n, cutShort);
    for (size_t i = 0; i < rt.size(); ++i) {
        const float seconds = static_cast<float>(Finite(rt[i]));
        doc.m_pfPeakLabelTime[i] = seconds;
        doc.m_pfPeakTime[i] = seconds;
        if (form.retentionTexts) {
            // Only the text is scaled: with a timeFactor of 1/60, 90 seconds reads 1.500 while
            // both tables keep 90.
            doc.m_pstrPeakTimeText[i] = CKelvorinDoc::FormatFixed(seconds * form.timeFactor, 3);
        }
    }
    const auto fill = [&](const netcdf::NcVariable* v, FixedTable<double>& table, double factor) {
        const auto values = ReadValues(data, v, n, cutShort);
        for (size_t i = 0; i < values.size(); ++i) {
            // Checked after the scaling, so a product that overflows also becomes 0.0.
            table[i] = Finite(values[i] * factor);
        }
    };
    fill(peaks.baseStartTime, doc.m_pdBaseStartTime, form.timeFactor);
    fill(peaks.baseStartValue, doc.m_pdBaseStartValue, form.valueFactor);
    fill(peaks.baseStopTime, doc.m_pdBaseStopTime, form.timeFactor);
    fill(peaks.baseStopValue, doc.m_pdBaseStopValue, form.valueFactor);
}

} // namespace aia
