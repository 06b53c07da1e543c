// The chromatogram window's Save Metafile, Copy and Slice Info.
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/PictureExport.h"
#include "views/chromatogram/SliceInfoDlg.h"
#include "views/chromatogram/ZoomSupport.h"

namespace {

constexpr const char* kRetentionTimeInputError = "Retention Time Input Error";

} // namespace

MetafilePicture CKelvorinView::ExportPicture() {
    MetafilePicture picture;
    picture.header = kPlaceableHeader;
    picture.anisotropic = false; // the drawing records its own window
    picture.draw = [this](CDC& dc) {
        ExportingScope exporting(m_bExporting);
        DrawChromatogram(&dc);
    };
    return picture;
}

void CKelvorinView::OnSaveMetafile() {
    if (!m_pDoc) {
        return;
    }
    SaveMetafileAs(Platform(), m_pDoc->Files(), ExportPicture());
}

void CKelvorinView::OnEditCopy() {
    if (!m_pDoc) {
        return;
    }
    CopyPicture(Platform(), ExportPicture());
}

void CKelvorinView::OnUpdateSaveSliceInfo(CCmdUI* pCmdUI) {
    // A GC/MS run's total ion current has scans, not samples at an interval.
    pCmdUI->Enable(m_pDoc && !m_pDoc->m_bMassSpec);
}

float CKelvorinView::DefaultSliceStop() const {
    if (!m_pDoc) {
        return 0.0f;
    }
    return static_cast<float>(m_pDoc->m_lPoints / 60) * m_pDoc->m_fInterval;
}

bool CKelvorinView::SetSliceRange(int nDataPoints, float startMin, float stopMin) {
    if (!m_pDoc) {
        return false;
    }
    CKelvorinDoc& d = *m_pDoc;
    const float firstTime = d.m_pfTime.size() > 1 ? d.m_pfTime[1] : 0.0f;
    if (nDataPoints != 0) {
        d.m_fSliceStartSec = d.m_fInterval * static_cast<float>(d.m_lFirstSample) + 60 * firstTime;
        d.m_fSliceStopSec =
            d.m_fInterval * static_cast<float>(d.m_lPointsShown) + d.m_fSliceStartSec;
        return true;
    }
    d.m_fSliceStartSec = 60 * startMin;
    d.m_fSliceStopSec = 60 * stopMin;
    // The end of the run. The dialog proposes it as the stop when the run has
    // a whole number of minutes' worth of 60 samples, and 60 x (n / 60 x
    // interval) may then round a few single-precision steps above n x
    // interval: a stop within that rounding is the end of the run, not after.
    const double runSec = static_cast<double>(d.m_fInterval * static_cast<float>(d.m_lPoints));
    const bool afterRun = static_cast<double>(d.m_fSliceStopSec) > runSec * (1.0 + 1e-6);
    // The same moment for start and stop is one sample, and allowed.
    if (!(d.m_fSliceStartSec <= d.m_fSliceStopSec) || afterRun ||
        d.m_fSliceStartSec < 60 * firstTime) {
        zoom::ShowMessage(*this, kRetentionTimeInputError, "Error", MB_ICONSTOP);
        return false;
    }
    return true;
}

void CKelvorinView::OnSaveSliceInfo() {
    if (!m_pDoc) {
        return;
    }
    CSliceInfoDlg dlg;
    dlg.m_nDataPoints = m_settings.ReadInt(kTextFileSection, kSliceFullKey, 0);
    dlg.m_nHeader = m_settings.ReadInt(kTextFileSection, kSliceHeaderKey, 0);
    dlg.m_nRecord = m_settings.ReadInt(kTextFileSection, kSliceRecordKey, 0);
    dlg.m_fStart = 0.0f;
    dlg.m_fStop = DefaultSliceStop();
    if (dlg.DoModal(Platform()) != IDOK) {
        return;
    }
    // The choices are kept even when the range is then refused.
    m_settings.WriteNumber(kTextFileSection, kSliceFullKey, dlg.m_nDataPoints);
    m_settings.WriteNumber(kTextFileSection, kSliceHeaderKey, dlg.m_nHeader);
    m_settings.WriteNumber(kTextFileSection, kSliceRecordKey, dlg.m_nRecord);
    if (!SetSliceRange(dlg.m_nDataPoints, dlg.m_fStart, dlg.m_fStop)) {
        return;
    }
    m_pDoc->SaveSliceFile(dlg.m_nDataPoints, dlg.m_nHeader, dlg.m_nRecord);
}
