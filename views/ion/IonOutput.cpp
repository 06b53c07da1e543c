// The ion window's Save Metafile, Copy and Slice Info. The pictures go
// through the output shared with the chromatogram window; the slice file
// holds this window's ion chromatogram, scan by scan.
#include <algorithm>
#include <cmath>
#include <optional>

#include "document/ExportFile.h"
#include "document/SliceFile.h"
#include "views/chromatogram/PictureExport.h"
#include "views/chromatogram/SliceInfoDlg.h"
#include "views/ion/MSIonView.h"

namespace {

constexpr const char* kStartAfterStop =
    "Start retention time should be smaller than the stop retention time.";
constexpr const char* kStopAfterRun =
    "Stop retention time should be smaller or equal to the total run time.";
constexpr const char* kStartBeforeRecording =
    "Start retention time should be larger or equal to the start recording time";
constexpr const char* kNoScanAtStart =
    "No scan was recorded at or before the start retention time; no slice file was written.";
constexpr const char* kNoScanInRange =
    "No scan was recorded after the start retention time up to the stop retention time; no "
    "slice file was written.";

// Whether a scan at time t lies at or before limit. The dialog shows and
// reads its times with six significant digits, so the first and last scan
// times it proposes may come back a rounding step early; a scan within that
// step still counts, or the dialog's own range would lose its end scans.
bool AtOrBefore(float t, float limit) {
    return t <= limit + std::fabs(limit) * 1e-5f;
}

} // namespace

MetafilePicture CMSIonView::ExportPicture() {
    MetafilePicture picture;
    picture.header = kPlaceableHeader;
    picture.anisotropic = true;
    picture.draw = [this](CDC& dc) {
        ExportingScope exporting(m_bExporting);
        DrawIonChromatogram(&dc);
    };
    return picture;
}

void CMSIonView::OnSaveMetafile() {
    if (m_pDoc) {
        SaveMetafileAs(Platform(), m_pDoc->Files(), ExportPicture());
    }
}

void CMSIonView::OnEditCopy() {
    if (m_pDoc) {
        CopyPicture(Platform(), ExportPicture());
    }
}

float CMSIonView::FirstScanTime() const {
    return m_lPoints >= 1 && m_pfTime.size() > 1 ? m_pfTime[1] : 0.0f;
}

bool CMSIonView::SetSliceRange(int nDataPoints, float fromMin, float toMin) {
    if (nDataPoints != 0) {
        m_fSliceFrom = m_fTimeFrom;
        m_fSliceTo = m_fTimeTo;
        return true;
    }
    m_fSliceFrom = fromMin;
    m_fSliceTo = toMin;
    const char* refusal = nullptr;
    if (m_fSliceFrom > m_fSliceTo) {
        refusal = kStartAfterStop;
    } else if (m_fSliceTo - 0.001f > LastScanTime()) {
        refusal = kStopAfterRun;
    } else if (m_fSliceFrom + 0.001f < FirstScanTime()) {
        refusal = kStartBeforeRecording;
    }
    if (refusal) {
        if (IPlatform* p = Platform()) {
            p->MessageBox(refusal, "Error", MB_ICONSTOP);
        } else if (m_pDoc) {
            m_pDoc->MessageBox(refusal, "Error", MB_ICONSTOP);
        }
        return false;
    }
    return true;
}

std::optional<std::string> CMSIonView::SliceFileText(int nDataPoints, int nHeader, int nRecord,
                                                     std::string* refusal) const {
    // iFirst is the last scan at or before the start, iLast the last one at
    // or before the stop; the last scan of the run counts too, so a range
    // that ends at the run's end exports it.
    const int32_t scans = std::min<int32_t>(
        m_lPoints, static_cast<int32_t>(std::min(m_pfTime.size(), m_plAbund.size())) - 1);
    std::optional<int32_t> first, last;
    for (int32_t i = 1; i <= scans; ++i) {
        const float t = m_pfTime[static_cast<size_t>(i)];
        if (AtOrBefore(t, m_fSliceFrom)) {
            first = i;
        } else if (AtOrBefore(t, m_fSliceTo)) {
            last = i;
        }
    }
    if (!first || !last) {
        if (refusal) {
            *refusal = !first ? kNoScanAtStart : kNoScanInRange;
        }
        return std::nullopt;
    }
    std::string text;
    if (nHeader == 0) {
        text = SliceHeader(m_strSampleLine, m_pDoc ? m_pDoc->GetPathName() : std::string(),
                           m_fSliceFrom, m_fSliceTo);
    }
    // Reduced ends one scan before the last one in the window.
    const int32_t end = nDataPoints != 0 ? *last - 1 : *last;
    const bool withTime = nRecord == 1;
    for (int32_t i = *first; i <= end; ++i) {
        const size_t s = static_cast<size_t>(i);
        // The abundance is a whole number written as a number: 1523.000000.
        text += SliceLine(withTime, m_pfTime[s], static_cast<double>(m_plAbund[s]));
    }
    return text;
}

std::optional<std::string> CMSIonView::WriteSliceFile(const std::string& chosenPath,
                                                      int nDataPoints, int nHeader, int nRecord) {
    if (!m_pDoc) {
        return std::nullopt;
    }
    IUserInterface* ui = Platform() ? static_cast<IUserInterface*>(Platform()) : m_pDoc->Ui();
    std::string refusal;
    const std::optional<std::string> text = SliceFileText(nDataPoints, nHeader, nRecord, &refusal);
    if (!text) {
        if (ui) {
            ui->MessageBox(refusal, "Error", MB_ICONSTOP);
        }
        return std::nullopt;
    }
    const std::string path = paths::WithExtensionIfNone(chosenPath, ".slc");
    CWaitCursor wait(ui);
    if (!WriteExportFile(m_pDoc->Files(), ui, path, WithCrLf(*text))) {
        return std::nullopt;
    }
    return path;
}

void CMSIonView::SaveSliceFile(int nDataPoints, int nHeader, int nRecord) {
    IPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    const std::optional<std::string> chosen = platform->GetSaveFileName(kSliceFileFilter, "");
    if (!chosen) {
        return;
    }
    WriteSliceFile(*chosen, nDataPoints, nHeader, nRecord);
}

void CMSIonView::OnSaveSliceInfo() {
    if (!m_pDoc) {
        return;
    }
    CSliceInfoDlg dlg;
    dlg.m_nDataPoints = m_settings.ReadInt(kTextFileSection, kSliceFullKey, 0);
    dlg.m_nHeader = m_settings.ReadInt(kTextFileSection, kSliceHeaderKey, 0);
    dlg.m_nRecord = m_settings.ReadInt(kTextFileSection, kSliceRecordKey, 0);
    dlg.m_fStart = FirstScanTime();
    dlg.m_fStop = LastScanTime();
    if (dlg.DoModal(Platform()) != IDOK) {
        return;
    }
    m_settings.WriteNumber(kTextFileSection, kSliceFullKey, dlg.m_nDataPoints);
    m_settings.WriteNumber(kTextFileSection, kSliceHeaderKey, dlg.m_nHeader);
    m_settings.WriteNumber(kTextFileSection, kSliceRecordKey, dlg.m_nRecord);
    if (!SetSliceRange(dlg.m_nDataPoints, dlg.m_fStart, dlg.m_fStop)) {
        return;
    }
    SaveSliceFile(dlg.m_nDataPoints, dlg.m_nHeader, dlg.m_nRecord);
}
