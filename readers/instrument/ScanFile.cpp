// GC/MS scan files (type string "2"). Opening reads the header texts and the
// scan directory: the retention time and total ion current of every scan.
// The scan records, with their mass and abundance pairs, are read only when
// the user first asks for the ions; the text after them holds a peak table
// and the ion names, or the names come from a .MAP file beside the run.
#include <algorithm>
#include <cmath>
#include <optional>

#include "document/KelvorinDoc.h"
#include "document/ScanSpacing.h"
#include "readers/BinaryReader.h"
#include "readers/IonsByMass.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/HeaderText.h"
#include "readers/instrument/PeakLines.h"

namespace {

constexpr int64_t kDirectoryEntryBytes = 12;
constexpr int64_t kRecordHeaderBytes = 18;
// Scans are numbered from 1 in the scan-time table.
constexpr int32_t kMaxScans = CKelvorinDoc::kScanTimeCapacity - 1;
// Milliseconds to minutes, and the mass step of the stored masses (mass x
// 20), as the single-precision factors the stored runs were read with.
constexpr float kMillisecondsToMinutes = 1.6666666851961054e-05f;
constexpr float kMassStep = 0.05000000074505806f;

int32_t SaturatedInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The scans that could not be read: more than the scan-time table holds, or
// a directory or scan records that end early.
void ReportIncompleteScans(CKelvorinDoc& doc, const std::string& cause, int64_t read,
                           int64_t stored) {
    doc.MessageBox(cause + ": " + std::to_string(read) + " of " + std::to_string(stored) +
                       " scans were read.",
                   kAppName, MB_ICONEXCLAMATION);
}

// The label of an ion line "mass,name": the text after its first comma (the
// whole line when it has none).
std::string IonLabelOf(const std::string& line) {
    const std::string trimmed = text::Trim(line);
    const size_t comma = trimmed.find(',');
    return comma == std::string::npos ? trimmed : trimmed.substr(comma + 1);
}

// Names ions 1 .. count from the next count lines of file; lines for ions
// beyond the table are read and passed over.
void ReadIonNames(CKelvorinDoc& doc, CFile& file, int count) {
    for (int j = 1; j <= count; ++j) {
        const auto line = file.ReadString(kPeakLineBuffer);
        if (!line) {
            break;
        }
        if (j <= CKelvorinDoc::kMaxIons) {
            doc.m_pstrIonLabel[static_cast<size_t>(j)] = IonLabelOf(*line);
        }
    }
    doc.m_bIonNames = 1;
}

// The text after the scan records: a line with "PRC" after its first
// character opens a peak section, whose rows run up to a line with "MAP"
// after its first character; that line opens the ion names, one line per
// ion. After the names a further "PRC" line may open another peak section.
void ReadScanTextSections(CKelvorinDoc& doc, CFile& file) {
    std::optional<PeakTableFill> peaks;
    auto endPeaks = [&doc, &peaks] {
        doc.m_nNamedPeaks = peaks->Named();
        doc.m_nPeaks = peaks->Rows();
        peaks.reset();
    };
    while (auto line = file.ReadString(kPeakLineBuffer)) {
        if (!peaks) {
            if (HasMarkerAfterStart(*line, "PRC")) {
                peaks.emplace(doc);
                doc.m_nNamedPeaks = 0;
                doc.m_nPeaks = 0;
            }
            continue;
        }
        if (HasMarkerAfterStart(*line, "MAP")) {
            endPeaks();
            ReadIonNames(doc, file, doc.m_nIonsPerScan);
            continue;
        }
        if (IsBlankTableLine(*line) || line->find(',') == std::string::npos) {
            continue;
        }
        peaks->Add(*line);
    }
    if (peaks) {
        endPeaks();
    }
}

} // namespace

BOOL CKelvorinDoc::ReadScanFile() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return TRUE;
    }
    m_bMassSpec = 1;

    const std::string sample = ReadHeaderText(*file, 24, 61, LengthByte::Signed);
    const std::string comment = ReadHeaderText(*file, 86, 61);
    const std::string operatorName = ReadHeaderText(*file, 148, 29);
    const std::string date = ReadHeaderText(*file, 178, 29);
    const std::string method = ReadHeaderText(*file, 228, 19);
    StoreSampleName(*this, sample);
    m_strSampleDesc += comment;
    m_strMethod = method;
    m_strInfo[0] = "Sample:      " + sample;
    m_strInfo[1] = "Method:      " + method;
    m_strInfo[2] = "Date & Time: " + date;
    m_strInfo[3] = "Operator:    " + operatorName;
    m_strInfo[4] = "Comments:    " + comment;
    m_nInfoLines = static_cast<int16_t>(std::min(m_nInfoLines + 5, kInfoLineCapacity));

    auto i32At = [&file](int64_t offset) {
        return file->Seek(offset) ? bin::ReadI32BE(*file).value_or(0) : 0;
    };
    m_lScanDirectoryPos = i32At(260);
    m_lScanRecordPos = i32At(264);
    m_lStoredScanCount = i32At(278);
    m_alScanHeaderValues[0] = i32At(282);
    m_alScanHeaderValues[1] = i32At(286);
    m_alScanHeaderValues[2] = i32At(294);
    m_lIonDataOffset = SaturatedInt32(2 * int64_t{m_lScanRecordPos});

    // Positions are counted in 16-bit words from 1. Only the directory
    // entries that lie inside the file are read, and no more scans than the
    // scan-time table holds; a negative count gives no scans (the ion read
    // reports it).
    const int64_t directory = 2 * int64_t{m_lScanDirectoryPos} - 2;
    const int64_t entries = directory >= 0 && directory <= file->GetLength()
                                ? (file->GetLength() - directory) / kDirectoryEntryBytes
                                : 0;
    const int64_t scans = std::min<int64_t>({std::max(m_lStoredScanCount, 0), kMaxScans, entries});
    m_lPoints = static_cast<int32_t>(scans);
    AllocateSignal(int64_t{m_lPoints} + 1);

    // The first scan record's bytes 8 and 9 hold 1 when the run has no list
    // of selected ions.
    m_bNoIonList = 0;
    if (file->Seek(int64_t{m_lIonDataOffset} - 2 + 8)) {
        m_bNoIonList = bin::ReadU16BE(*file).value_or(0) == 1 ? 1 : 0;
    }

    double largest = 0.0;
    if (m_lPoints > 0 && file->Seek(directory)) {
        for (int32_t i = 1; i <= m_lPoints; ++i) {
            uint8_t entry[kDirectoryEntryBytes];
            if (!bin::ReadExact(*file, entry, sizeof entry)) {
                break; // cannot happen: the count was bounded by the file
            }
            m_pfTime[static_cast<size_t>(i)] =
                static_cast<float>(bin::I32BE(entry + 4)) * kMillisecondsToMinutes;
            const double tic = bin::I32BE(entry + 8);
            m_pdSignal[static_cast<size_t>(i)] = tic;
            if (tic > largest) {
                largest = tic;
            }
        }
    }
    m_dSignalMax = 1.2 * largest;
    file.reset();
    m_lPointsShown = m_lPoints;
    m_dRangeMin = 0.0;
    m_dShownMax = std::trunc(m_dSignalMax);
    m_dRangeMax = m_dSignalMax;
    if (m_lPoints > 0) {
        m_fInterval = ScanSpacingSeconds(m_pfTime, m_lPoints);
        m_fStartTime = m_pfTime[1];
        m_fEndTime = m_pfTime[static_cast<size_t>(m_lPoints)];
    }
    if (m_lStoredScanCount > m_lPoints) {
        ReportIncompleteScans(*this,
                              m_lPoints >= kMaxScans
                                  ? "This run has more scans than the scan table holds"
                                  : "The scan directory of this file ends early",
                              m_lPoints, m_lStoredScanCount);
    }

    // A mass chosen before the file was opened (Select Ion, or "-i" on the
    // command line) is shown in an ion window instead of this one.
    if (m_fSelectedMass > 0.0f) {
        SendToMainFrame(WM_OPEN_ION_WINDOW, 0, 0);
        return FALSE;
    }
    return TRUE;
}

bool CKelvorinDoc::ReadScanIons(const ProgressCheck& check) {
    if (m_lStoredScanCount < 0) {
        MessageBox("num_records < 0", "Error", MB_ICONSTOP);
    }
    const int32_t scans = std::max(m_lPoints, 0);
    for (auto& slot : m_ppnIonAbund) {
        slot.assign(static_cast<size_t>(scans) + 1, 0);
    }
    m_bIonArrays = 1;
    m_bIonsPending = 1;
    m_nIons = 0;

    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    int next = 1;            // the next free ion slot; slots 1 .. next - 1 are in use
    ions::IonsByMass byMass; // slots 1 .. next - 1 by their mass, once the first scan is in
    bool indexed = false;
    int32_t read = 0;
    bool ionsLeftOut = false;
    const bool atRecords = file && file->Seek(int64_t{m_lIonDataOffset} - 2);
    Bytes pairBytes;
    if (atRecords) {
        for (int32_t s = 1; s <= scans; ++s) {
            if (!progress::AtScan(check, s, scans)) {
                return false;
            }
            uint8_t head[kRecordHeaderBytes];
            if (!bin::ReadExact(*file, head, sizeof head)) {
                break;
            }
            const int pairs = bin::U16BE(head + 12);
            if (file->Remaining() < 4 * int64_t{pairs}) {
                break;
            }
            m_pfTime[static_cast<size_t>(s)] =
                static_cast<float>(bin::I32BE(head + 2)) * kMillisecondsToMinutes;
            m_nIonsPerScan = static_cast<int16_t>(std::min(pairs, int{INT16_MAX}));

            // The record's pairs in one read; a file that has shrunk since it
            // was opened ends before them.
            pairBytes.resize(4 * static_cast<size_t>(pairs));
            if (!bin::ReadExact(*file, pairBytes.data(), pairBytes.size())) {
                break;
            }
            for (int j = 1; j <= pairs; ++j) {
                const uint8_t* pair = pairBytes.data() + 4 * static_cast<size_t>(j - 1);
                const float mass = static_cast<float>(bin::U16BE(pair)) * kMassStep;
                const uint16_t abundance = bin::U16BE(pair + 2);
                if (m_bIonsPending) {
                    // The first scan lists the ions in slot order.
                    if (j <= kMaxIons) {
                        m_pfIonMass[static_cast<size_t>(j)] = mass;
                        m_ppnIonAbund[static_cast<size_t>(j)][static_cast<size_t>(s)] = abundance;
                    } else {
                        ionsLeftOut = true;
                    }
                    continue;
                }
                if (j <= kMaxIons) {
                    m_afScanMass[j] = mass;
                }
                // Later scans may list their masses in another order, or a
                // mass the earlier scans did not have (0 at those scans).
                if (!indexed) {
                    // The first scan's ions, looked up from here on (the
                    // first of equal masses is the one found, as in a walk
                    // over the slots).
                    for (int k = 1; k < next; ++k) {
                        if (byMass.Find(m_pfIonMass[static_cast<size_t>(k)]) == 0) {
                            byMass.Add(m_pfIonMass[static_cast<size_t>(k)], k);
                        }
                    }
                    indexed = true;
                }
                int k = byMass.Find(mass);
                if (k == 0) {
                    if (next > kMaxIons) {
                        ionsLeftOut = true;
                        continue;
                    }
                    k = next;
                    m_pfIonMass[static_cast<size_t>(next++)] = mass;
                    byMass.Add(mass, k);
                }
                m_ppnIonAbund[static_cast<size_t>(k)][static_cast<size_t>(s)] = abundance;
            }
            if (m_bIonsPending) {
                m_bIonsPending = 0;
                next = std::min(pairs, int{kMaxIons}) + 1;
            }

            // The record's trailer: its length in words, counting itself.
            const auto trailer = bin::ReadU16BE(*file);
            if (!trailer || !file->SeekRelative(std::max(2 * int64_t{*trailer} - 2, int64_t{0}))) {
                file->Seek(file->GetLength()); // the file ends inside the trailer
                read = s;
                break;
            }
            read = s;
        }
    }
    const bool complete = atRecords && read == scans;

    if (complete) {
        ReadScanTextSections(*this, *file);
    }
    file.reset();

    if (!m_bIonNames) {
        for (const std::string& name : {NameOfDirectoryWith(m_strPathName, ".MAP"),
                                        paths::Join(paths::Directory(m_strPathName), "DATA.MAP")}) {
            if (name.empty()) {
                continue;
            }
            if (std::unique_ptr<CFile> map = Files().OpenCompanion(name)) {
                ReadIonNames(*this, *map, m_nIonsPerScan);
                break;
            }
        }
    }
    // Ions without a name (no names at all, or more ions than name lines)
    // are labelled by their mass.
    for (int k = 1; k < next; ++k) {
        std::string& label = m_pstrIonLabel[static_cast<size_t>(k)];
        if (!m_bIonNames || label.empty()) {
            label = FormatFixed(m_pfIonMass[static_cast<size_t>(k)], 2);
        }
    }
    m_nIons = static_cast<int16_t>(next - 1);

    if (read < scans) {
        ReportIncompleteScans(*this, "The scan records of this file end early", read, scans);
    }
    if (ionsLeftOut) {
        readermsg::ReportIonLimit(*this);
    }
    return true;
}
