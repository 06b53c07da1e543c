#include "readers/netcdf/AiaFile.h"

#include <algorithm>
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

std::vector<std::string> ReadPeakNames(const netcdf::NcData& data, const netcdf::NcVariable& names,
                                       int64_t filePeaks, int kept, size_t maxChars) {
    std::vector<std::string> out;
    const int64_t field = filePeaks > 0 ? names.count / filePeaks : 0;
    if (field <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(std::max(kept, 0)));
    for (int i = 0; i < kept; ++i) {
        // Only the characters that are kept are read.
        std::string name =
            data.Chars(names, i * field, std::min<int64_t>(field, static_cast<int64_t>(maxChars)));
        const auto nul = name.find('\0');
        if (nul != std::string::npos) {
            name.resize(nul);
        }
        out.push_back(text::TrimRight(std::move(name)));
    }
    return out;
}

}  // namespace aia
