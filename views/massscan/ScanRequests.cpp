/*
 * Turns a click into a time, and a time into a scan number kept on the document for the spectrum
 * windows to pick up.
 */
#include "views/massscan/ScanRequests.h"

#include "readers/scans/ScanAccess.h"
#include "views/chromatogram/ZoomSupport.h"

double TimeAtPoint(const CView& view, CPoint point, double timeFrom, double timeTo,
                   const CRect& place) {
    const CRect client = view.GetClientRect();
    if (client.Width() <= 0) {
        return timeFrom;
    }
    const double x = zoom::PlotX(point.x, client.Width(), place);
    // Linear and not clamped here: in a window of 10 to 20 minutes, x at a quarter of kPlot gives
    // 12.5, and a negative x gives a time before 10.
    return timeFrom + x / CKelvorinView::kPlot * (timeTo - timeFrom);
}

void RequestSpectrumAt(CKelvorinDoc& doc, double minutes, bool background) {
    const int32_t scan = NearestScan(doc, minutes);
    // A result below 1 leaves the document as it was and opens nothing.
    if (scan < 1) {
        return;
    }
    if (background) {
        doc.m_lBackgroundScan = scan;
        doc.UpdateAllViews(nullptr);
        return;
    }
    // Store the scan before sending, because the message itself carries no scan number.
    doc.m_lSpectrumScan = scan;
    doc.SendToMainFrame(WM_OPEN_SPECTRUM_WINDOW, 0, 0);
}
