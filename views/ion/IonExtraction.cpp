// The ion chromatogram of a window: the abundance of its ion at every scan
// of the run, and the peaks of that ion from the first peak table found.
//
// A window shows either one ion of the run's ion table (by index: the ion
// arrays the readers built) or a mass window typed in Select Ion (by mass:
// read again from the data file, every pair whose mass lies in the window
// summed per scan). Its peaks come from the AIA file's own peak table, a
// peak file beside the data file, a label-only report file, or the peak
// sections written after the scan records, tried in that order.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "document/NumberText.h"
#include "document/PackedAbundance.h"
#include "readers/BinaryReader.h"
#include "readers/instrument/PeakLines.h"
#include "readers/scans/ScanAccess.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/ion/IonSelection.h"
#include "views/ion/MSIonView.h"

namespace {

// Two times in minutes are the same scan when they lie closer than this.
constexpr double kSameTime = 0.005;
// The mass window of a typed mass M: M - 0.3 <= mass < M + 0.7.
constexpr double kWindowBelow = 0.3;
constexpr double kWindowAbove = 0.7;
// The ion map beside a scan file names at most this many ions.
constexpr int kMapLines = 19;
constexpr size_t kMapLineChars = 51;
// An ion absent from every scan is drawn against this top (times 1.2).
constexpr int32_t kEmptyIonTop = 10;
constexpr const char* kIonNotFound = "The specified ion is not found";

int32_t SaturateInt32(double v) {
    if (!(v > static_cast<double>(std::numeric_limits<int32_t>::min()))) {
        return std::isnan(v) ? 0 : std::numeric_limits<int32_t>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

// The whole text is a number ("69.5", " 131 "), not a name that starts with
// digits.
bool IsNumberText(const std::string& text) {
    const std::string t = text::Trim(text);
    if (t.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end != t.c_str() && *end == '\0';
}

// The comma-separated fields of a peak line, from field 1; the line end is
// not part of the last field.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string body = line;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
        body.pop_back();
    }
    size_t start = 0;
    while (true) {
        const size_t comma = body.find(',', start);
        fields.push_back(
            body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return fields;
}

std::string Field(const std::vector<std::string>& fields, size_t n) {
    return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

// The text before the first '.', the whole text without one.
std::string WholePart(const std::string& text) {
    return text.substr(0, text.find('.'));
}

} // namespace

namespace {

// How a summing of the windows in one pass went.
enum class DirectSum { Done, NotThisWay, Stopped };

// Each window in one pass over the file's bytes where they lie, a block of
// scans at a time so that progress is told and the user can stop between
// blocks. NotThisWay, with the windows as they were, where the file cannot
// be read that way: the scan-by-scan loop then gives the same sums through
// cursor, which is left at the first scan. Stopped, with the windows as they
// were, when the user asked to stop.
DirectSum SumMassWindowsDirect(const CKelvorinDoc& doc,
                               std::vector<CKelvorinDoc::MassWindowSums>& windows,
                               const std::vector<float>& lo, const std::vector<float>& hi, bool add,
                               CProgress* progress, std::unique_ptr<IScanCursor>& cursor) {
    constexpr int32_t kBlock = 4096;
    struct Result {
        std::vector<double> sums;
        std::vector<float> minutes;
        int32_t read = 0;
    };
    int64_t work = 0;
    for (const auto& window : windows) {
        work += std::max(window.scans, 0);
    }
    int64_t done = 0;
    std::vector<Result> results(windows.size());
    for (size_t w = 0; w < windows.size(); ++w) {
        const auto& window = windows[w];
        if (w > 0) {
            cursor = OpenScanCursor(doc);
        }
        if (!cursor || window.scans <= 0) {
            return DirectSum::NotThisWay;
        }
        Result& r = results[w];
        const size_t n = static_cast<size_t>(window.scans) + 1;
        r.sums.assign(n, 0.0);
        if (add) {
            for (size_t i = 1; i < n && i < window.abund.size(); ++i) {
                r.sums[i] = window.abund[i];
            }
        }
        r.minutes.assign(n, 0.0f);
        for (size_t i = 1; i < n && i < windows.front().minutes.size(); ++i) {
            r.minutes[i] = windows.front().minutes[i];
        }
        while (r.read < window.scans) {
            if (progress && !progress->Step(done, work)) {
                return DirectSum::Stopped;
            }
            const int32_t block = std::min(kBlock, window.scans - r.read);
            const size_t at = static_cast<size_t>(r.read);
            const auto read = cursor->SumWindowDirect(lo[w], hi[w], block, r.sums.data() + at,
                                                      add ? nullptr : r.minutes.data() + at);
            if (!read) {
                if (w > 0 || r.read > 0) {
                    cursor = OpenScanCursor(doc); // the one given has moved on
                }
                return DirectSum::NotThisWay;
            }
            r.read += *read;
            done += *read;
            if (*read < block) {
                break; // the file ends before the scans asked for
            }
        }
    }
    for (size_t w = 0; w < windows.size(); ++w) {
        auto& window = windows[w];
        const Result& r = results[w];
        for (int32_t j = 1; j <= r.read; ++j) {
            const size_t i = static_cast<size_t>(j);
            if (i < window.abund.size()) {
                window.abund[i] = SaturateInt32(r.sums[i]);
            }
            if (!add && i < window.minutes.size()) {
                window.minutes[i] = r.minutes[i];
            }
        }
        window.read = std::min(r.read, window.scans);
        window.endedEarly = r.read < window.scans;
    }
    return DirectSum::Done;
}

} // namespace

bool SumMassWindows(const CKelvorinDoc& doc, std::vector<CKelvorinDoc::MassWindowSums>& windows,
                    bool add, CProgress* progress) {
    if (windows.empty()) {
        return true;
    }
    // Masses are compared in single precision, the precision the files
    // store them in: a mass written as 69.7 is the window's upper end (and
    // left out), whether it was stored as a float or as a step of 1/20.
    std::vector<float> lo(windows.size());
    std::vector<float> hi(windows.size());
    std::vector<double> sum(windows.size());
    int32_t scans = 0;
    for (size_t w = 0; w < windows.size(); ++w) {
        lo[w] = static_cast<float>(windows[w].mass - kWindowBelow);
        hi[w] = static_cast<float>(windows[w].mass + kWindowAbove);
        windows[w].read = 0;
        windows[w].endedEarly = false;
        scans = std::max(scans, windows[w].scans);
    }
    const std::vector<double>& mapMass = windows.front().mapMass;
    std::unique_ptr<IScanCursor> cursor = OpenScanCursor(doc);
    if (mapMass.empty() && scans > 0) {
        switch (SumMassWindowsDirect(doc, windows, lo, hi, add, progress, cursor)) {
        case DirectSum::Done:
            return !progress || progress->Step(scans, scans);
        case DirectSum::Stopped:
            return false;
        case DirectSum::NotThisWay:
            break;
        }
    }
    std::vector<ScanPair> pairs;
    int32_t read = 0;
    bool endedEarly = false;
    for (int32_t j = 1; cursor && j <= scans; ++j) {
        if (progress && j % progress::kScanBlock == 0 && !progress->Step(j, scans)) {
            return false;
        }
        const size_t i = static_cast<size_t>(j);
        float minutes = i < windows.front().minutes.size() ? windows.front().minutes[i] : 0.0f;
        if (!cursor->Next(pairs, &minutes)) {
            endedEarly = true; // the scans after it keep no abundance of these masses
            break;
        }
        for (size_t w = 0; w < windows.size(); ++w) {
            sum[w] = add && i < windows[w].abund.size() ? windows[w].abund[i] : 0.0;
        }
        if (windows.size() == 1) {
            // One window (Select Ion, Sum Ions, most lists): the plain loop.
            double one = sum[0];
            const float l = lo[0];
            const float h = hi[0];
            for (size_t p = 0; p < pairs.size(); ++p) {
                const float x = static_cast<float>(p < mapMass.size() ? mapMass[p] : pairs[p].mass);
                if (l <= x && x < h) {
                    one += pairs[p].abundance;
                }
            }
            sum[0] = one;
        } else {
            for (size_t p = 0; p < pairs.size(); ++p) {
                const float x = static_cast<float>(p < mapMass.size() ? mapMass[p] : pairs[p].mass);
                for (size_t w = 0; w < windows.size(); ++w) {
                    if (lo[w] <= x && x < hi[w]) {
                        sum[w] += pairs[p].abundance;
                    }
                }
            }
        }
        for (size_t w = 0; w < windows.size(); ++w) {
            if (i < windows[w].abund.size()) {
                windows[w].abund[i] = SaturateInt32(sum[w]);
            }
            if (!add && i < windows[w].minutes.size()) {
                windows[w].minutes[i] = minutes;
            }
        }
        read = j;
    }
    if (progress && !progress->Step(scans, scans)) {
        return false;
    }
    for (auto& w : windows) {
        w.read = std::min(read, w.scans);
        w.endedEarly = endedEarly && read < w.scans;
    }
    return true;
}

MassWindowPlan PlanMassWindow(const CKelvorinDoc& doc) {
    MassWindowPlan plan;
    plan.scans = std::clamp<int32_t>(
        doc.m_lPoints, 0, static_cast<int32_t>(std::max<size_t>(doc.m_pfTime.size(), 1) - 1));
    if (doc.m_strMethod.find("RTE method") != std::string::npos) {
        plan.scans /= 2;
    }
    // Named ions of a scan file: the map beside the run gives the mass of
    // the pair at each position of a scan.
    if (doc.m_bIonNames && !doc.m_bAiaMS) {
        const std::string mapPath = NameOfDirectoryWith(doc.m_strPathName, ".MAP");
        std::unique_ptr<CFile> map = mapPath.empty() ? nullptr : doc.Files().OpenCompanion(mapPath);
        if (!map) {
            plan.mapMissing = true;
        } else {
            while (static_cast<int>(plan.mapMass.size()) < kMapLines) {
                const auto line = map->ReadString(kMapLineChars);
                if (!line) {
                    break;
                }
                const std::string t = text::Trim(*line);
                const size_t comma = t.find(',');
                if (comma == std::string::npos) {
                    break;
                }
                // "mass,name": a name after the comma leaves the mass
                // before it; a number there is the mass.
                const std::string second = t.substr(comma + 1);
                plan.mapMass.push_back(IsNumberText(second) ? LeadingDecimal(second)
                                                            : LeadingDecimal(t.substr(0, comma)));
            }
        }
    }
    return plan;
}

bool PrepareMassWindows(CKelvorinDoc& doc, const std::vector<double>& masses, IUserInterface* ui) {
    doc.m_preparedMassWindows.clear();
    if (masses.empty() || !doc.m_bMassSpec) {
        return true;
    }
    const MassWindowPlan plan = PlanMassWindow(doc);
    const size_t n = static_cast<size_t>(plan.scans) + 1;
    std::vector<CKelvorinDoc::MassWindowSums> windows(masses.size());
    for (size_t w = 0; w < masses.size(); ++w) {
        windows[w].mass = masses[w];
        windows[w].mapMass = plan.mapMass;
        windows[w].scans = plan.scans;
        windows[w].abund.assign(n, 1);
        windows[w].minutes.assign(n, 0.0f);
        for (size_t i = 1; i < n && i < doc.m_pfTime.size(); ++i) {
            windows[w].minutes[i] = doc.m_pfTime[i];
        }
    }
    CProgress progress(ui, "Extracting the ion chromatogram");
    if (!SumMassWindows(doc, windows, false, &progress)) {
        return false;
    }
    doc.m_preparedMassWindows = std::move(windows);
    return true;
}

std::optional<int64_t> CMSIonView::SumMassWindow(double mass, const std::vector<double>& mapMass,
                                                 bool add, CProgress* progress) {
    const int32_t scans = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_plAbund.size()) - 1);
    CKelvorinDoc::MassWindowSums sums;
    auto& prepared = m_pDoc->m_preparedMassWindows;
    const auto match = std::find_if(prepared.begin(), prepared.end(), [&](const auto& p) {
        return !add && p.mass == mass && p.mapMass == mapMass && p.scans == scans;
    });
    if (match != prepared.end()) {
        sums = std::move(*match);
        prepared.erase(match);
    } else {
        sums.mass = mass;
        sums.mapMass = mapMass;
        sums.scans = scans;
        sums.abund = m_plAbund;
        sums.minutes = m_pfTime;
        std::vector<CKelvorinDoc::MassWindowSums> one(1);
        one[0] = std::move(sums);
        if (!SumMassWindows(*m_pDoc, one, add, progress)) {
            return std::nullopt;
        }
        sums = std::move(one[0]);
    }
    int64_t largest = 0;
    for (int32_t j = 1; j <= sums.read; ++j) {
        const size_t i = static_cast<size_t>(j);
        if (i >= m_plAbund.size() || i >= sums.abund.size()) {
            break;
        }
        if (!add && i < sums.minutes.size()) {
            m_pfTime[i] = sums.minutes[i];
        }
        m_plAbund[i] = sums.abund[i];
        largest = std::max<int64_t>(largest, m_plAbund[i]);
    }
    if (sums.endedEarly) {
        m_pDoc->MessageBox("The scan records of this file end early: " + std::to_string(sums.read) +
                               " of " + std::to_string(scans) + " scans were read.",
                           kAppName, MB_ICONEXCLAMATION);
    }
    return largest;
}

int64_t CMSIonView::DocumentIonAbundance(int16_t k, int32_t s) const {
    const CKelvorinDoc& doc = *m_pDoc;
    const size_t i = static_cast<size_t>(s);
    if (k == kTicIon) {
        return i < doc.m_pdSignal.size() ? SaturateInt32(doc.m_pdSignal[i]) : 0;
    }
    if (k < 0 || k >= CKelvorinDoc::kIonSlotCapacity) {
        return 0;
    }
    const size_t slot = static_cast<size_t>(k);
    if (doc.m_bAiaMS) {
        const auto& column = doc.m_pplIonAbund[slot];
        return i < column.size() ? column[i] : 0;
    }
    const auto& column = doc.m_ppnIonAbund[slot];
    return i < column.size() ? DecodePackedAbundance(column[i]) : 0;
}

void CMSIonView::ExtractIonChromatogram() {
    if (!m_pDoc) {
        return;
    }
    CKelvorinDoc& doc = *m_pDoc;
    m_strDataPath = doc.m_strPathName;
    // The scans the document holds times for.
    m_lPoints = std::clamp<int32_t>(
        doc.m_lPoints, 0, static_cast<int32_t>(std::max<size_t>(doc.m_pfTime.size(), 1) - 1));
    const size_t n = static_cast<size_t>(m_lPoints) + 1;
    m_plAbund.assign(n, 1);
    m_pfTime.assign(n, 0.0f);
    m_pchBaseMark.assign(n, ' ');
    m_pchPeakMark.assign(n, ' ');
    m_plBaseValue.assign(n, 0);
    m_plPeakIndex.assign(n, 0);
    m_pPoints.assign(n, CPoint{});
    int64_t largest = 0;

    if (doc.m_fSelectedMass >= 0.0f) {
        const double mass = doc.m_fSelectedMass;
        const MassWindowPlan plan = PlanMassWindow(doc);
        m_lPoints = plan.scans;
        if (plan.mapMissing) {
            doc.m_bIonNames = 0;
        }
        for (int32_t j = 1; j <= m_lPoints; ++j) {
            m_pfTime[static_cast<size_t>(j)] = doc.m_pfTime[static_cast<size_t>(j)];
        }
        largest = SumMassWindow(mass, plan.mapMass, false).value_or(0);
        m_strIonText = CKelvorinView::FormatScaleNumber(mass, 1);
        if (largest == 0) {
            doc.MessageBox(kIonNotFound, kAppName, MB_ICONINFORMATION | MB_OK);
            m_bShowPeakLabels = 0;
            largest = kEmptyIonTop;
        }
        LoadIonPeaks();
    } else {
        const int16_t k = doc.m_nCurrentIon;
        for (int32_t i = 1; i <= m_lPoints; ++i) {
            const int32_t a = SaturateInt32(static_cast<double>(DocumentIonAbundance(k, i)));
            m_plAbund[static_cast<size_t>(i)] = a;
            m_pfTime[static_cast<size_t>(i)] = doc.m_pfTime[static_cast<size_t>(i)];
            largest = std::max<int64_t>(largest, a);
        }
        if (k == kTicIon) {
            m_strIonText = "TIC";
        } else if (k > 0 && k < CKelvorinDoc::kIonLabelCapacity) {
            m_strIonText = doc.m_pstrIonLabel[static_cast<size_t>(k)];
        } else {
            m_strIonText.clear();
        }
        if (largest == 0) {
            m_bShowPeakLabels = 0;
            largest = kEmptyIonTop;
        }
        if (!LoadIonPeaks()) {
            ReadEmbeddedIonPeaks();
        }
    }

    doc.m_fSelectedMass = -1.0f;
    m_lMaxAbund = SaturateInt32(std::trunc(static_cast<double>(largest) * 1.2));
    m_lFullMaxAbund = m_lMaxAbund;
    m_lAbundFrom = 0;
    m_lAbundTo = m_lMaxAbund;
    m_fTimeFrom = 0.0f;
    m_fTimeTo = LastScanTime();
}

BOOL CMSIonView::LoadIonPeaks() {
    CKelvorinDoc& doc = *m_pDoc;
    m_bNoPeakTable = 1;
    if (doc.m_bAiaMS) {
        // The AIA table holds its times in the file's seconds; the scans are
        // in minutes.
        ClearPeakTable();
        const int rows = std::clamp<int>(
            doc.m_nPeaks, 0, std::min(kPeakRowCapacity, CKelvorinDoc::kPeakTextCapacity));
        for (int r = 0; r < rows; ++r) {
            const size_t i = static_cast<size_t>(r);
            m_pfPeakTime[i] = static_cast<float>(doc.m_pfPeakTime[i] / 60.0);
            m_pstrPeakIon[i] = doc.m_pstrPeakIonText[i];
            m_pstrPeakName[i] = doc.m_pstrPeakName[i];
            m_pfBaseStartTime[i] = static_cast<float>(doc.m_pdBaseStartTime[i] / 60.0);
            m_pfBaseStopTime[i] = static_cast<float>(doc.m_pdBaseStopTime[i] / 60.0);
            m_plBaseStartValue[i] = SaturateInt32(std::trunc(doc.m_pdBaseStartValue[i]));
            m_plBaseStopValue[i] = SaturateInt32(std::trunc(doc.m_pdBaseStopValue[i]));
        }
        m_nPeakRows = static_cast<int16_t>(rows);
        m_bNoPeakTable = 0;
        AssignIonPeaks();
    }

    // A peak file beside the data file replaces the AIA table.
    const std::string directoryFile = NameOfDirectoryWith(m_strDataPath, ".PRC");
    const std::string dataPrc = paths::Join(paths::Directory(m_strDataPath), "data.prc");
    if (ReadPeakCsvFile(dataPrc) || (!directoryFile.empty() && ReadPeakCsvFile(directoryFile))) {
        m_bNoPeakTable = 0;
        AssignIonPeaks();
    }

    if (m_bNoPeakTable) {
        m_bShowBaseline = 0;
        m_bShowRetTime = 0;
        for (const char* extension : {".FRV", ".NEW"}) {
            const std::string report = NameOfDirectoryWith(m_strDataPath, extension);
            if (!report.empty() && ReadPeakReportFile(report)) {
                AssignIonPeaks(); // names and times only: no scan is marked
                return 1;
            }
        }
        m_bShowPeakLabels = 0;
        m_bShowBaseline = 0;
        m_bShowRetTime = 0;
        m_bHasPeakLabels = 0;
        return 0;
    }
    return 1;
}

// A peak file of comma-separated rows under a header line that starts with
// "Ret.,". A file without that header is no peak file: it counts as not
// found and leaves the table as it was, so that the next source is tried.
BOOL CMSIonView::ReadPeakCsvFile(const std::string& path) {
    std::unique_ptr<CFile> file = m_pDoc->Files().OpenCompanion(path);
    if (!file) {
        return 0;
    }
    bool header = false;
    while (auto line = file->ReadString(kPeakLineBuffer)) {
        if (line->compare(0, 5, "Ret.,") == 0) {
            header = true;
            break;
        }
    }
    if (!header) {
        return 0;
    }
    m_nPeakRows = 0;
    while (auto line = file->ReadString(kPeakLineBuffer)) {
        if (IsBlankTableLine(*line) || line->find(',') == std::string::npos) {
            continue;
        }
        if (m_nPeakRows >= kPeakRowCapacity) {
            break;
        }
        StorePeakRow(*line, false);
        ++m_nPeakRows;
    }
    return 1;
}

// A report of fixed columns under two lines that start with "__": the
// retention time in columns 1-7 (2-7 after a blank), the ion in the three
// columns from 11 and the name in the seven from 17. No baselines.
BOOL CMSIonView::ReadPeakReportFile(const std::string& path) {
    std::unique_ptr<CFile> file = m_pDoc->Files().OpenCompanion(path);
    if (!file) {
        return 0;
    }
    int rules = 0;
    while (rules < 2) {
        const auto line = file->ReadString(kPeakLineBuffer);
        if (!line) {
            return 0; // no table under the two rules: not a report
        }
        if (line->compare(0, 2, "__") == 0) {
            ++rules;
        }
    }
    m_nPeakRows = 0;
    while (auto line = file->ReadString(kPeakLineBuffer)) {
        if (line->empty() || (*line)[0] == '-' || text::Trim(*line).empty()) {
            continue;
        }
        if (m_nPeakRows >= kPeakRowCapacity) {
            break;
        }
        const size_t r = static_cast<size_t>(m_nPeakRows);
        const std::string& l = *line;
        const std::string time = l[0] != ' ' ? l.substr(0, 7) : l.substr(1, 6);
        m_pfPeakTime[r] = static_cast<float>(LeadingDecimal(time));
        // The ion field is blank-padded: " 69" is ion 69.
        m_pstrPeakIon[r] = l.size() > 10 ? text::Trim(l.substr(10, 3)) : std::string();
        m_pstrPeakName[r] = l.size() > 16 ? text::Trim(l.substr(16, 7)) : std::string();
        m_pfBaseStartTime[r] = 0.0f;
        m_pfBaseStopTime[r] = 0.0f;
        ++m_nPeakRows;
    }
    return 1;
}

// The peak sections after the scan records of a GC/MS scan file: a line
// with "PRC" after its first character opens one, and its rows run up to a
// line with "MAP" after its first character. Each section is read into the
// table from row 0 and assigned before the next is read.
void CMSIonView::ReadEmbeddedIonPeaks() {
    std::unique_ptr<CFile> file = m_pDoc->Files().Open(m_strDataPath);
    if (!file) {
        return;
    }
    bool inSection = false;
    auto endSection = [this] {
        m_bNoPeakTable = 0;
        m_bShowPeakLabels = 1;
        m_bShowBaseline = 1;
        m_bShowRetTime = 1;
        m_bHasPeakLabels = 1;
        AssignIonPeaks();
    };
    while (auto line = file->ReadString(kPeakLineBuffer)) {
        if (!inSection) {
            if (HasMarkerAfterStart(*line, "PRC")) {
                inSection = true;
                m_nPeakRows = 0;
            }
            continue;
        }
        if (HasMarkerAfterStart(*line, "MAP")) {
            endSection();
            inSection = false;
            continue;
        }
        if (IsBlankTableLine(*line) || line->find(',') == std::string::npos ||
            m_nPeakRows >= kPeakRowCapacity) {
            continue;
        }
        // The same row as a peak file's, its last field read up to its first
        // '.' (the stored abundance carries a decimal point).
        StorePeakRow(*line, true);
        ++m_nPeakRows;
    }
    if (inSection) {
        endSection();
    }
}

void CMSIonView::StorePeakRow(const std::string& line, bool lastFieldToPoint) {
    const size_t r = static_cast<size_t>(m_nPeakRows);
    const std::vector<std::string> f = SplitFields(line);
    // An empty time field keeps the time the row had.
    const std::string time = text::Trim(Field(f, 1));
    if (!time.empty()) {
        m_pfPeakTime[r] = static_cast<float>(LeadingDecimal(time));
    }
    m_pstrPeakIon[r] = text::Trim(Field(f, 2));
    m_pstrPeakName[r] = Field(f, 3);
    m_pfBaseStartTime[r] = static_cast<float>(LeadingDecimal(text::Trim(Field(f, 8))));
    m_pfBaseStopTime[r] = static_cast<float>(LeadingDecimal(text::Trim(Field(f, 9))));
    const auto whole = [](const std::string& field) {
        return static_cast<int32_t>(std::strtol(text::Trim(field).c_str(), nullptr, 10));
    };
    m_plBaseStartValue[r] = whole(Field(f, 10));
    m_plBaseStopValue[r] = whole(lastFieldToPoint ? WholePart(Field(f, 11)) : Field(f, 11));
}

bool CMSIonView::IonMatches(const std::string& rowIon, const std::string& ionText) const {
    const CKelvorinDoc& doc = *m_pDoc;
    // A window whose text is 69.0 shows the peaks of ion 69; named ions
    // (from a map) are compared whole.
    const bool wholeKey = doc.m_bIonNames || ionText.find('.') == std::string::npos;
    const std::string key = wholeKey ? ionText : WholePart(ionText);
    // AIA tables write their ions with three decimals (69.000).
    const bool cutRow = doc.m_bAiaMS || !wholeKey;
    return (cutRow ? WholePart(rowIon) : rowIon) == key;
}

void CMSIonView::AppendIonPeak(int r) {
    if (m_nIonPeaks >= kPeakRowCapacity) {
        return;
    }
    const size_t i = static_cast<size_t>(m_nIonPeaks);
    const size_t row = static_cast<size_t>(r);
    m_pfIonPeakTime[i] = m_pfPeakTime[row];
    m_pstrIonPeakName[i] = m_pstrPeakName[row];
    if (!m_bNoPeakTable) {
        m_pfIonBaseStartTime[i] = m_pfBaseStartTime[row];
        m_pfIonBaseStopTime[i] = m_pfBaseStopTime[row];
        m_plIonBaseStartValue[i] = m_plBaseStartValue[row];
        m_plIonBaseStopValue[i] = m_plBaseStopValue[row];
        m_pstrIonPeakTimeText[i] = CKelvorinView::FormatScaleNumber(m_pfPeakTime[row], 3);
    } else {
        m_pfIonBaseStartTime[i] = 0.0f;
        m_pfIonBaseStopTime[i] = 0.0f;
        m_plIonBaseStartValue[i] = 0;
        m_plIonBaseStopValue[i] = 0;
        m_pstrIonPeakTimeText[i].clear();
    }
    ++m_nIonPeaks;
}

void CMSIonView::SortIonPeaks() {
    const size_t n = static_cast<size_t>(std::max<int16_t>(m_nIonPeaks, 0));
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_pfIonPeakTime[a] < m_pfIonPeakTime[b];
    });
    auto permute = [&order, n](auto& column) {
        auto copy = column;
        for (size_t i = 0; i < n; ++i) {
            column[i] = copy[order[i]];
        }
    };
    permute(m_pfIonPeakTime);
    permute(m_pstrIonPeakName);
    permute(m_pstrIonPeakTimeText);
    permute(m_pfIonBaseStartTime);
    permute(m_pfIonBaseStopTime);
    permute(m_plIonBaseStartValue);
    permute(m_plIonBaseStopValue);
}

void CMSIonView::AssignIonPeaks() {
    m_nIonPeaks = 0;
    const int rows = std::clamp<int>(m_nPeakRows, 0, kPeakRowCapacity);
    for (int r = 0; r < rows; ++r) {
        if (IonMatches(m_pstrPeakIon[static_cast<size_t>(r)], m_strIonText)) {
            AppendIonPeak(r);
        } else {
            m_pfBaseStopTime[static_cast<size_t>(r)] = 0.0f;
        }
    }
    SortIonPeaks();
    if (m_bNoPeakTable) {
        return; // label-only data marks no scan
    }
    MarkIonPeaks();
}

// Walks the scans with three cursors into the sorted peaks: baseline
// starts, retention times and baseline stops. A cursor takes a reference
// time at the scan that matches it, and moves past a time the scans have
// passed without matching it (a peak between two scans, a baseline time of
// 0.0), so one such time never holds up the peaks after it.
void CMSIonView::MarkIonPeaks() {
    std::fill(m_pchBaseMark.begin(), m_pchBaseMark.end(), ' ');
    std::fill(m_pchPeakMark.begin(), m_pchPeakMark.end(), ' ');
    const int n = std::clamp<int>(m_nIonPeaks, 0, kPeakRowCapacity);
    int start = 0;
    int peak = 0;
    int stop = 0;
    const auto passed = [](double t, double reference) { return t - reference >= kSameTime; };
    const auto matches = [](double t, double reference) {
        const double d = t - reference;
        return -kSameTime < d && d < kSameTime;
    };
    const int32_t scans = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_pfTime.size()) - 1);
    for (int32_t i = 1; i <= scans; ++i) {
        const size_t s = static_cast<size_t>(i);
        const double t = m_pfTime[s];
        while (start < n && passed(t, m_pfIonBaseStartTime[static_cast<size_t>(start)])) {
            ++start;
        }
        while (peak < n && passed(t, m_pfIonPeakTime[static_cast<size_t>(peak)])) {
            ++peak;
        }
        while (stop < n && passed(t, m_pfIonBaseStopTime[static_cast<size_t>(stop)])) {
            ++stop;
        }
        if (start < n) {
            const size_t p = static_cast<size_t>(start);
            if (m_pfIonBaseStartTime[p] != 0.0f && matches(t, m_pfIonBaseStartTime[p])) {
                m_pchBaseMark[s] = m_pchBaseMark[s] == 'e' ? 'a' : 's';
                m_plBaseValue[s] = m_plIonBaseStartValue[p];
                ++start;
            }
        }
        if (peak < n) {
            const size_t p = static_cast<size_t>(peak);
            if (matches(t, m_pfIonPeakTime[p])) {
                m_pchPeakMark[s] = m_pstrIonPeakName[p].empty() ? 'r' : 'p';
                m_plPeakIndex[s] = peak;
                ++peak;
            }
        }
        if (stop < n) {
            const size_t p = static_cast<size_t>(stop);
            if (m_pfIonBaseStopTime[p] != 0.0f && matches(t, m_pfIonBaseStopTime[p])) {
                m_pchBaseMark[s] = m_pchBaseMark[s] == 's' ? 'a' : 'e';
                m_plBaseValue[s] = m_plIonBaseStopValue[p];
                ++stop;
            }
        }
    }
}
