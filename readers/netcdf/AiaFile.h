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
enum InfoLine { kSampleLine = 0, kMethodLine = 1, kDateLine = 2, kOperatorLine = 3, kOriginLine = 4 };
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
inline double Finite(double v) { return v - v == 0.0 ? v : 0.0; }

// The first `kept` peak names of the char variable names, which holds one
// fixed field per peak of the file: the field width is the variable's
// characters over filePeaks, the file's own peak count (not the count the
// tables cut it to, which would shift every name after the first field).
// A name ends at its first zero byte or after maxChars characters and loses
// its trailing blanks; the characters of a name beyond the end of the file
// are not there, so such a name is empty.
std::vector<std::string> ReadPeakNames(const netcdf::NcData& data, const netcdf::NcVariable& names,
                                       int64_t filePeaks, int kept, size_t maxChars);

}  // namespace aia
