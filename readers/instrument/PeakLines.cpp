#include "readers/instrument/PeakLines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "readers/BinaryReader.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The fields of a peak line: ten separated by commas, the eleventh the rest
// of the line; each trimmed of blanks on both sides.
std::vector<std::string> PeakFields(const std::string& line) {
    constexpr size_t kFields = 11;
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() + 1 < kFields) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            break;
        }
        fields.push_back(text::Trim(line.substr(start, comma - start)));
        start = comma + 1;
    }
    fields.push_back(text::Trim(start <= line.size() ? line.substr(start) : std::string()));
    fields.resize(kFields);
    return fields;
}

void ReportPeakLimit(CKelvorinDoc& doc) {
    doc.MessageBox("The peak table holds at most " + std::to_string(CKelvorinDoc::kMaxPeaks) +
                       " peaks; the peaks after them are not shown.",
                   kAppName, MB_ICONEXCLAMATION);
}

} // namespace

double DecimalValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    const size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && IsDigit(text[i])) {
        ++i, digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i, digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    // An exponent counts only when digits follow it ("1e" is 1).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e])) {
                ++e;
            }
            i = e;
        }
    }
    const double value = std::strtod(text.substr(begin, i - begin).c_str(), nullptr);
    // An exponent beyond the double's range is no time or height of ours.
    return std::isfinite(value) ? value : 0.0;
}

void ReadPeakLine(CKelvorinDoc& doc, const std::string& line, int i, int& j) {
    const std::vector<std::string> f = PeakFields(line);
    const double interval = doc.m_fInterval; // seconds

    const float peakTime = static_cast<float>(DecimalValue(f[0]) * 60.0 + interval);
    doc.m_pfPeakTime[i] = peakTime;
    doc.m_pfPeakLabelTime[j] = peakTime; // survives only when the peak is named
    doc.m_pstrPeakTimeText[i] = f[0];
    if (!f[2].empty()) {
        doc.m_pstrPeakLabel[j] = f[2];
        doc.m_pnPeakUnnamed[i] = 0;
        ++j;
    } else {
        doc.m_pnPeakUnnamed[i] = 1;
    }
    doc.m_pdBaseStartTime[i] = DecimalValue(f[7]) + interval / 60.0;
    doc.m_pdBaseStopTime[i] = DecimalValue(f[8]) + interval / 60.0;
    doc.m_pdBaseStartValue[i] = DecimalValue(f[9]);
    doc.m_pdBaseStopValue[i] = DecimalValue(f[10]);
}

bool PeakTableFill::Add(const std::string& line) {
    if (m_rows >= CKelvorinDoc::kMaxPeaks) {
        if (!m_reported) {
            m_reported = true;
            ReportPeakLimit(m_doc);
        }
        return false;
    }
    ReadPeakLine(m_doc, line, m_rows, m_named);
    ++m_rows;
    return true;
}

bool HasMarkerAfterStart(const std::string& line, const char* marker) {
    const size_t at = line.find(marker);
    return at != std::string::npos && at > 0;
}

std::string PeakFileNameBesideData(const std::string& path) {
    if (path.size() < 2 || paths::FileName(path).size() < 2) {
        return {};
    }
    return path.substr(0, path.size() - 2) + "PRC";
}

std::string NameOfDirectoryWith(const std::string& path, const std::string& extension) {
    const std::string dir = paths::Directory(path);
    const std::string dirName = paths::FileName(dir);
    if (dirName.size() <= 2 || dirName == "/") {
        return {};
    }
    return paths::Join(dir, dirName.substr(0, dirName.size() - 2) + extension);
}

std::string PeakFileNameOfDirectory(const std::string& path) {
    return NameOfDirectoryWith(path, ".PRC");
}

bool ReadEmbeddedPeakSection(CKelvorinDoc& doc, CFile& file) {
    bool found = false;
    while (auto line = file.ReadString(kPeakLineBuffer)) {
        if (HasMarkerAfterStart(*line, "PRC")) {
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    doc.m_nNamedPeaks = 0;
    file.ReadString(kPeakLineBuffer); // the section's column header
    PeakTableFill fill(doc);
    bool full = false;
    while (auto line = file.ReadString(kPeakLineBuffer)) {
        if (IsBlankTableLine(*line)) {
            continue;
        }
        if (!fill.Add(*line)) {
            full = true;
            break;
        }
    }
    doc.m_bShowPeakLabels = 1;
    doc.m_bShowBaseline = 1;
    doc.m_bHasPeaks = 1;
    // The section's last line closes the table and is no peak; a table cut
    // at its capacity never reached that line, so every row read is a peak.
    const int rows = fill.Rows();
    doc.m_nPeaks = static_cast<int16_t>(full ? rows : std::max(rows - 1, 0));
    doc.m_nNamedPeaks = fill.Named();
    return true;
}

BOOL CKelvorinDoc::ReadPeakFile() {
    std::unique_ptr<CFile> file;
    for (const std::string& name :
         {PeakFileNameBesideData(m_strPathName), PeakFileNameOfDirectory(m_strPathName)}) {
        if (!name.empty() && (file = Files().OpenCompanion(name))) {
            break;
        }
    }
    if (!file) {
        m_bHasPeaks = 0;
        m_bShowPeakLabels = 0;
        return FALSE;
    }
    m_bHasPeaks = 1;
    m_nNamedPeaks = 0;

    // Everything up to and including the "Ret.," column header is the
    // report's head; a file without that header has no peak lines.
    bool header = false;
    while (auto line = file->ReadString(kPeakLineBuffer)) {
        if (line->rfind("Ret.,", 0) == 0) {
            header = true;
            break;
        }
    }
    PeakTableFill fill(*this);
    while (header) {
        auto line = file->ReadString(kPeakLineBuffer);
        if (!line) {
            break;
        }
        if (!IsBlankTableLine(*line) && !fill.Add(*line)) {
            break;
        }
    }
    m_nNamedPeaks = fill.Named();
    m_nPeaks = fill.Rows();
    return TRUE;
}
