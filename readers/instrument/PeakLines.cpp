#include "readers/instrument/PeakLines.h"

#include <algorithm>
#include <vector>

#include "document/NumberText.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"

namespace {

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

} // namespace

void ReadPeakLine(CKelvorinDoc& doc, const std::string& line, int i, int& j) {
    const std::vector<std::string> f = PeakFields(line);
    const float interval = doc.m_fInterval; // seconds
    // One interval in minutes, divided in single precision as the stored
    // tables' baseline times were.
    const double intervalMinutes = interval / 60.0f;

    const float peakTime = static_cast<float>(LeadingDecimal(f[0]) * 60.0 + interval);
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
    doc.m_pdBaseStartTime[i] = LeadingDecimal(f[7]) + intervalMinutes;
    doc.m_pdBaseStopTime[i] = LeadingDecimal(f[8]) + intervalMinutes;
    doc.m_pdBaseStartValue[i] = LeadingDecimal(f[9]);
    doc.m_pdBaseStopValue[i] = LeadingDecimal(f[10]);
}

bool PeakTableFill::Add(const std::string& line) {
    if (m_rows >= CKelvorinDoc::kMaxPeaks) {
        if (!m_reported) {
            m_reported = true;
            readermsg::ReportPeakLimit(m_doc);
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
