// What the two AIA readers share: opening the file and reading its header
// with the refusal messages, the information lines, the sample name, and
// the bounded reads of the values they keep.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/KelvorinDoc.h"
#include "readers/netcdf/NetcdfClassic.h"

namespace aia {

inline const char* const kVersionMessage = "This version of netCDF file is not supported.";
inline const char* const kDamagedMessage =
    "This netCDF file is damaged: its header is cut short or inconsistent.";
inline const char* const kCutShortMessage =
    "This netCDF file ends before all the data that its header describes; "
    "only the values present were read.";

// The buffers that stored files were read into: an attribute's text keeps at
// most 99 characters, the sample name 60 (the 61-byte m_szSampleName).
constexpr size_t kTextChars = 99;
constexpr size_t kSampleNameChars = CKelvorinDoc::kSampleNameChars - 1;

// Information lines 0..4 and their captions, each 13 characters.
enum InfoLine {
    kSampleLine = 0,
    kMethodLine = 1,
    kDateLine = 2,
    kOperatorLine = 3,
    kOriginLine = 4
};
void SetInfoCaptions(CKelvorinDoc& doc);

// The file, opened, with its header read and checked.
struct OpenedFile {
    std::unique_ptr<CFile> file;
    netcdf::NcHeader header;
};
// Opens m_strPathName and reads its header. A file that cannot be opened, a
// version other than 1 and a damaged header are each reported with their
// message (title "Error", stop icon); the result is then empty and the
// document stays as it was.
std::optional<OpenedFile> OpenAiaFile(CKelvorinDoc& doc);

// m_szSampleName = the text (at most 60 characters, zero-filled after it);
// m_strSampleName = the same trimmed on both sides.
void SetSampleName(CKelvorinDoc& doc, const std::string& text);

// Reads up to count values of v from its first value; values that cannot be
// read (beyond the end of the file) are left out, and *cutShort is set when
// that happens. A variable that is absent or not numeric gives nothing and
// leaves *cutShort alone.
std::vector<double> ReadValues(const netcdf::NcData& data, const netcdf::NcVariable* v,
                               int64_t count, bool* cutShort);

// A value for the integer tables of the display: a value that is not a
// finite number (a NaN or an infinity in the file) is taken as 0.0.
inline double Finite(double v) {
    return v - v == 0.0 ? v : 0.0;
}

// Whether a value of v was never measured: the format's null value -9999,
// or the variable's own _FillValue or missing_value.
bool IsNullValue(const netcdf::NcVariable& v, double value);
constexpr double kNullValue = -9999.0;

// The peak variables both AIA readers keep, by name; when several have the
// same name, the last one in the file wins.
struct PeakVariables {
    const netcdf::NcVariable* names = nullptr;
    const netcdf::NcVariable* times = nullptr;
    const netcdf::NcVariable* baseStartTime = nullptr;
    const netcdf::NcVariable* baseStartValue = nullptr;
    const netcdf::NcVariable* baseStopTime = nullptr;
    const netcdf::NcVariable* baseStopValue = nullptr;
    // Keeps v when it is one of them; false when it is not.
    bool Take(const netcdf::NcVariable& v);
};

// How a reader holds the peak table.
struct PeakTableForm {
    FixedTable<std::string>* names; // the table the names go to
    size_t nameChars;               // the longest name kept
    double timeFactor;              // baseline times: seconds to the table's unit
    double valueFactor;             // baseline values: to the signal's unit
    bool retentionTexts;            // m_pstrPeakTimeText: the retention time x timeFactor
};

// The peak table of an AIA file: m_bHasPeaks when the file has names or
// retention times; m_nPeaks the retention times' count, cut to the table
// (and the user told); every peak unnamed unless its name is not empty;
// without names the labels are switched off. The names are fixed fields of
// the file's own width: the variable's characters over the file's peak
// count (not the count kept, which would shift every name after the cut);
// each ends at its first zero byte or after nameChars characters and loses
// its trailing blanks. Retention times go to m_pfPeakTime and
// m_pfPeakLabelTime as stored (seconds), baselines as the form says.
void ReadPeakTable(CKelvorinDoc& doc, const netcdf::NcData& data, const PeakVariables& peaks,
                   const PeakTableForm& form, bool* cutShort);

} // namespace aia
