// The peak reports that the newer data systems write into a run's directory
// beside its signal files. Report00.CSV lists the run's signals ("Signal 1",
// "FID1 A, ...") and REPORTnn.CSV holds the peaks of signal nn, one row
// each: peak number, retention time (min), peak type, width (min), area,
// height and area percent. Report.TXT prints the same tables for every
// signal as fixed-width text, each after a "Signal n: FID1 A, ..." line and
// a rule of dashes and bars that marks the columns. The files are UTF-16
// with a byte-order mark, or plain 8-bit text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/Utf16Text.h"

namespace {

// The report's text as UTF-8, whichever encoding its byte-order mark names.
std::string ReportText(const Bytes& bytes) {
    if (bytes.size() >= 2 && (bytes[0] == 0xFF || bytes[0] == 0xFE) &&
        (bytes[1] == 0xFF || bytes[1] == 0xFE) && bytes[0] != bytes[1]) {
        return utf16::ToUtf8(bytes.data() + 2, (bytes.size() - 2) / 2, bytes[0] == 0xFF);
    }
    size_t from = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        from = 3;
    }
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

// One line's comma-separated fields, with their quotes taken off ("" inside
// quotes is one quote) and blanks trimmed.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& f : fields) {
        f = text::Trim(f);
    }
    return fields;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!text::Trim(line).empty()) {
            rows.push_back(CsvFields(line));
        }
        start = end + 1;
    }
    return rows;
}

// The whole field as a finite number, or nothing.
std::optional<double> Number(const std::string& field) {
    double value = 0.0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string WithoutBlanks(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

// The file name without its extension: "FID1A" for FID1A.ch.
std::string SignalFileStem(const std::string& path) {
    const std::string name = paths::FileName(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The number of the signal whose description in Report00.CSV begins with
// the data file's name ("Signal 2","TCD2 B, " for TCD2B.ch).
std::optional<int> SignalNumber(const std::string& overview, const std::string& stem) {
    for (const auto& row : CsvRows(overview)) {
        if (row.size() < 2 || row[0].rfind("Signal ", 0) != 0) {
            continue;
        }
        const auto number = Number(row[0].substr(7));
        const std::string described = WithoutBlanks(row[1].substr(0, row[1].find(',')));
        if (number && *number >= 1 && *number <= 99 && *number == std::floor(*number) &&
            !described.empty() && paths::EqualsNoCase(described, stem)) {
            return static_cast<int>(*number);
        }
    }
    return std::nullopt;
}

struct ReportPeak {
    double retentionMin;
    double widthMin;
};

// The index of the lowest point of the trace from index from to index to
// (both within the signal); of equal points the last when nearestLast is
// set (a valley before the peak), else the first (a valley after it), so
// that a flat baseline ends where the peak begins.
size_t LowestPoint(const CKelvorinDoc& doc, size_t from, size_t to, bool nearestLast) {
    size_t best = nearestLast ? to : from;
    for (size_t k = from; k <= to; ++k) {
        const double v = doc.m_pdSignal[k];
        if (v < doc.m_pdSignal[best] || (nearestLast && v == doc.m_pdSignal[best])) {
            best = k;
        }
    }
    return best;
}

// The peaks of the signal in the CSV reports; nothing when the reports do
// not list the signal or its report is missing.
std::optional<std::vector<ReportPeak>> CsvReportPeaks(const IFileSystem& files,
                                                      const std::string& path) {
    const std::string dir = paths::Directory(path);
    std::unique_ptr<CFile> overview = files.OpenCompanion(paths::Join(dir, "Report00.CSV"));
    if (!overview) {
        return std::nullopt;
    }
    const auto number = SignalNumber(ReportText(overview->Data()), SignalFileStem(path));
    if (!number) {
        return std::nullopt;
    }
    char name[32];
    std::snprintf(name, sizeof name, "REPORT%02d.CSV", *number);
    std::unique_ptr<CFile> report = files.OpenCompanion(paths::Join(dir, name));
    if (!report) {
        return std::nullopt;
    }
    // Rows whose first field is the peak number and whose second is its
    // retention time; anything else in the file is not a peak row.
    std::vector<ReportPeak> peaks;
    for (const auto& row : CsvRows(ReportText(report->Data()))) {
        if (row.size() < 2 || !Number(row[0])) {
            continue;
        }
        const auto time = Number(row[1]);
        if (!time || *time < 0.0) {
            continue;
        }
        const auto width = row.size() > 3 ? Number(row[3]) : std::nullopt;
        peaks.push_back({*time, width && *width > 0.0 ? *width : 0.0});
    }
    return peaks;
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The columns of a table as the rule under its heading marks them
// ("----|-------|----|"): column j runs up to the j-th bar.
std::vector<std::string> ColumnsOf(const std::string& line, const std::vector<size_t>& bars) {
    std::vector<std::string> columns;
    size_t from = 0;
    for (size_t bar : bars) {
        columns.push_back(from < line.size() ? text::Trim(line.substr(from, bar - from)) : "");
        from = bar + 1;
    }
    return columns;
}

// The peaks of the signal in the text report's table after its "Signal n:"
// line; nothing when the report has no table for the signal.
std::optional<std::vector<ReportPeak>> TextReportPeaks(const IFileSystem& files,
                                                       const std::string& path) {
    std::unique_ptr<CFile> report =
        files.OpenCompanion(paths::Join(paths::Directory(path), "Report.TXT"));
    if (!report) {
        return std::nullopt;
    }
    const std::vector<std::string> lines = TextLines(ReportText(report->Data()));
    const std::string stem = SignalFileStem(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = text::Trim(lines[i]);
        const auto colon = line.find(':');
        if (line.rfind("Signal ", 0) != 0 || colon == std::string::npos) {
            continue;
        }
        const std::string described = line.substr(colon + 1);
        if (!paths::EqualsNoCase(WithoutBlanks(described.substr(0, described.find(','))), stem)) {
            continue;
        }
        // The rule, within the few heading lines after the signal's line.
        size_t rule = i + 1;
        while (rule < lines.size() && rule < i + 6 && lines[rule].rfind("----", 0) != 0) {
            ++rule;
        }
        if (rule >= lines.size() || lines[rule].rfind("----", 0) != 0) {
            continue; // a signal line without a table (a summary section)
        }
        std::vector<size_t> bars;
        for (size_t k = 0; k < lines[rule].size(); ++k) {
            if (lines[rule][k] == '|') {
                bars.push_back(k);
            }
        }
        // The width column is the one headed "Width".
        std::optional<size_t> widthColumn;
        for (size_t h = i + 1; h < rule; ++h) {
            const auto heading = ColumnsOf(lines[h], bars);
            for (size_t c = 0; c < heading.size(); ++c) {
                if (heading[c] == "Width") {
                    widthColumn = c;
                }
            }
        }
        std::vector<ReportPeak> peaks;
        for (size_t r = rule + 1; r < lines.size(); ++r) {
            const auto columns = ColumnsOf(lines[r], bars);
            if (columns.size() < 2 || !Number(columns[0])) {
                break; // "Totals :", a blank line: the table has ended
            }
            const auto time = Number(columns[1]);
            if (!time || *time < 0.0) {
                continue;
            }
            std::optional<double> width;
            if (widthColumn && *widthColumn < columns.size()) {
                width = Number(columns[*widthColumn]);
            }
            peaks.push_back({*time, width && *width > 0.0 ? *width : 0.0});
        }
        return peaks;
    }
    return std::nullopt;
}

} // namespace

BOOL CKelvorinDoc::ReadSignalReport() {
    if (!(m_fInterval > 0.0f) || m_pdSignal.empty()) {
        return FALSE;
    }
    auto found = CsvReportPeaks(Files(), m_strPathName);
    if (!found) {
        found = TextReportPeaks(Files(), m_strPathName);
    }
    if (!found) {
        return FALSE;
    }
    std::vector<ReportPeak> peaks = std::move(*found);
    // The display walks the peaks in time order.
    std::stable_sort(peaks.begin(), peaks.end(), [](const ReportPeak& a, const ReportPeak& b) {
        return a.retentionMin < b.retentionMin;
    });
    if (peaks.size() > static_cast<size_t>(kMaxPeaks)) {
        peaks.resize(static_cast<size_t>(kMaxPeaks));
        readermsg::ReportPeakLimit(*this);
    }

    // The report gives no baseline. Each peak's baseline runs from the
    // lowest point of the trace before it to the lowest point after it,
    // looked for within three peak widths (at least two points) and not
    // past the neighbouring peaks, as a baseline drawn from valley to valley
    // does. Points sit at index x interval, so the times need no interval
    // added.
    const double perMinute = 60.0 / static_cast<double>(m_fInterval);
    const double first = static_cast<double>(m_lFirstPointIndex);
    const double last = static_cast<double>(std::max(m_lPoints, m_lFirstPointIndex));
    auto indexOf = [&](double minutes) {
        return static_cast<size_t>(std::clamp(std::round(minutes * perMinute), first, last));
    };
    for (size_t i = 0; i < peaks.size(); ++i) {
        const ReportPeak& peak = peaks[i];
        const double reach = std::max(3.0 * peak.widthMin, 2.0 / perMinute);
        const size_t top = indexOf(peak.retentionMin);
        const size_t before =
            i > 0 ? std::max(indexOf(peaks[i - 1].retentionMin), indexOf(peak.retentionMin - reach))
                  : indexOf(peak.retentionMin - reach);
        const size_t after = i + 1 < peaks.size() ? std::min(indexOf(peaks[i + 1].retentionMin),
                                                             indexOf(peak.retentionMin + reach))
                                                  : indexOf(peak.retentionMin + reach);
        const size_t start = LowestPoint(*this, std::min(before, top), top, true);
        const size_t stop = LowestPoint(*this, top, std::max(after, top), false);
        m_pfPeakTime[i] = static_cast<float>(peak.retentionMin * 60.0);
        m_pstrPeakTimeText[i] = FormatFixed(peak.retentionMin, 3);
        m_pnPeakUnnamed[i] = 1;
        m_pdBaseStartTime[i] = static_cast<double>(start) / perMinute;
        m_pdBaseStopTime[i] = static_cast<double>(stop) / perMinute;
        m_pdBaseStartValue[i] = m_pdSignal[start];
        m_pdBaseStopValue[i] = m_pdSignal[stop];
    }
    m_nPeaks = static_cast<int16_t>(peaks.size());
    m_nNamedPeaks = 0;
    m_bHasPeaks = peaks.empty() ? 0 : 1;
    return peaks.empty() ? FALSE : TRUE;
}
