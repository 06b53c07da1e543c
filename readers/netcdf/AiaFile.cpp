#include "readers/netcdf/AiaFile.h"

#include <cstring>

#include "readers/BinaryReader.h"

namespace aia {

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
    case netcdf::NcStatus::Damaged:
        break;
    }
    doc.MessageBox(kDamagedMessage, "Error", MB_ICONSTOP);
    return std::nullopt;
}

void SetSampleName(CKelvorinDoc& doc, const std::string& text) {
    std::memset(doc.m_szSampleName, 0, sizeof doc.m_szSampleName);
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
    if (static_cast<int64_t>(values.size()) < wanted && cutShort) {
        *cutShort = true;
    }
    return values;
}

void ReportPeakLimit(CKelvorinDoc& doc) {
    doc.MessageBox("The peak table holds at most " + std::to_string(CKelvorinDoc::kMaxPeaks) +
                       " peaks; the peaks after them are not shown.",
                   kAppName, MB_ICONEXCLAMATION);
}

}  // namespace aia
