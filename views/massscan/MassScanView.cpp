/*
 * Shows one scan's mass spectrum as vertical bars, less a background scan when the document names
 * one. ShowScan is the centre: it reads the scan, subtracts the background, settles the visible
 * range, rebuilds the texts and asks for a repaint, and the keys and scan commands lead to it.
 * DrawSpectrum then works from the members it left, for screen, paper and metafile alike. The
 * visible range is two masses and a top abundance; a box zoom saves the former range in m_history
 * and a double click takes it back. The background number belongs to the document, so a window
 * keeps a copy and compares it when drawing.
 */
#include "views/massscan/MassScanView.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "readers/BinaryReader.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/PictureExport.h"
#include "views/chromatogram/PlotText.h"
#include "views/chromatogram/ViewOptions.h"
#include "views/chromatogram/ZoomSupport.h"

namespace {

constexpr int kPlot = CMassSpectrumView::kPlot;
constexpr UINT kVkLeft = 0x25;
constexpr UINT kVkRight = 0x27;

using V = CMassSpectrumView;
// Full, Copy and Save Metafile have no update handler; the other three have one because they
// depend on the scan number or on a background being set.
const CommandEntry<CMassSpectrumView> kCommands[] = {
    {ID_VIEW_FULL, &V::OnViewFull, nullptr},
    {ID_EDIT_COPY, &V::OnEditCopy, nullptr},
    {ID_SAVE_METAFILE, &V::OnSaveMetafile, nullptr},
    {ID_SPECTRUM_PREVIOUS_SCAN, &V::OnPreviousScan, &V::OnUpdatePreviousScan},
    {ID_SPECTRUM_NEXT_SCAN, &V::OnNextScan, &V::OnUpdateNextScan},
    {ID_SPECTRUM_CLEAR_BACKGROUND, &V::OnClearBackground, &V::OnUpdateClearBackground},
};

std::string Minutes(double minutes) {
    return CKelvorinView::FormatScaleNumber(minutes, 3) + " min";
}

std::string WholeNumber(double v) {
    return WithoutLastCharacter(CKelvorinView::FormatScaleNumber(v, 0));
}

} // namespace

CMassSpectrumView::CMassSpectrumView(const CSettings& settings) : m_settings(settings) {
    // The colours are filled by position in a list of eight, so the three that a spectrum does not
    // draw still need a place to go.
    COLORREF baseline = 0, retTime = 0, manual = 0;
    ReadViewColors(m_settings, {&m_crTrace, &baseline, &retTime, &m_crLabel, &m_crScale,
                                &m_crSampleName, &m_crBackground, &manual});
}

CMassSpectrumView::~CMassSpectrumView() = default;

bool CMassSpectrumView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI);
}

void CMassSpectrumView::OnInitialUpdate() {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    // The scan to show must be in m_lSpectrumScan before the window opens; from then on the window
    // steps its own m_lScan.
    ShowScan(m_pDoc ? m_pDoc->m_lSpectrumScan : 0);
}

void CMassSpectrumView::ShowScan(int32_t scan) {
    if (!m_pDoc) {
        return;
    }
    CWaitCursor wait(Platform());
    m_lScan = scan;
    // Copied even when the scan turns out to be unreadable. OnDraw compares this copy with the
    // document's number and would otherwise reload at every drawing.
    m_lBackgroundScan = m_pDoc->m_lBackgroundScan;
    const std::optional<ScanSpectrum> read = ReadScanSpectrum(*m_pDoc, scan);
    m_bReadable = read.has_value();
    // A scan that cannot be read leaves an empty spectrum, so the bars of the previous scan do not
    // stay under the new number.
    m_spectrum = read.value_or(ScanSpectrum{});
    // Background 0 means none. The background scan itself is shown unsubtracted, as taking it from
    // itself would leave nothing to see.
    if (m_bReadable && m_lBackgroundScan > 0 && m_lBackgroundScan != scan) {
        if (const auto background = ReadScanSpectrum(*m_pDoc, m_lBackgroundScan)) {
            SubtractBackground(m_spectrum, *background);
        }
    }
    // An empty history means the window is not zoomed, so the mass range may follow the new scan.
    if (m_history.empty()) {
        FullWindow();
    } else {
        // A zoomed window keeps its masses; the top follows the new scan.
        double largest = 0.0;
        for (const ScanPair& p : m_spectrum.pairs) {
            if (p.mass >= m_dMassFrom && p.mass <= m_dMassTo) {
                largest = std::max(largest, p.abundance);
            }
        }
        m_dAbundTop = largest > 0.0 ? largest * 1.1 : 1.0;
    }
    UpdateTitle();
    Invalidate(true);
}

void CMassSpectrumView::FullWindow() {
    // With the history gone, a double click has no zoom to step back to, and ShowScan treats the
    // window as unzoomed.
    m_history.clear();
    double lo = 0.0, hi = 0.0, largest = 0.0;
    for (size_t i = 0; i < m_spectrum.pairs.size(); ++i) {
        const ScanPair& p = m_spectrum.pairs[i];
        // The first pair seeds both limits, so the pairs need not be sorted and the starting 0.0
        // does not pull the lower limit down.
        lo = i == 0 ? p.mass : std::min(lo, p.mass);
        hi = i == 0 ? p.mass : std::max(hi, p.mass);
        largest = std::max(largest, p.abundance);
    }
    // Whole masses around the scan's range, with room at both ends for the
    // outermost bars.
    m_dMassFrom = m_spectrum.pairs.empty() ? 0.0 : std::max(0.0, std::floor(lo) - 1.0);
    m_dMassTo = m_spectrum.pairs.empty() ? 100.0 : std::ceil(hi) + 1.0;
    // The tenth added leaves room for labels: a largest abundance of 2000 gives a top of 2200, and
    // its bar reaches 5454 of 6000 units. The 1.0 keeps the divisor above zero when no abundance
    // is positive.
    m_dAbundTop = largest > 0.0 ? largest * 1.1 : 1.0;
}

void CMassSpectrumView::UpdateTitle() {
    if (!m_pDoc) {
        return;
    }
    m_strTitle = "spectrum scan " + std::to_string(m_lScan);
    // Two texts grow side by side here: the title for the window caption and the detail for the
    // line above the plot.
    std::string detail;
    if (m_bReadable) {
        detail = "Scan " + std::to_string(m_lScan) + "  " + Minutes(m_spectrum.minutes) + "  TIC " +
                 WholeNumber(m_spectrum.total);
        m_strTitle += " (" + Minutes(m_spectrum.minutes) + ")";
    } else {
        detail = "Scan " + std::to_string(m_lScan) + " cannot be read from the data file";
    }
    if (m_lBackgroundScan > 0 && m_lBackgroundScan != m_lScan) {
        m_strTitle += " - background scan " + std::to_string(m_lBackgroundScan);
        detail += "  (background scan " + std::to_string(m_lBackgroundScan) + " subtracted)";
    }
    m_strSampleLine = text::TrimRight("Sample " + m_pDoc->m_strSampleName) + "    " + detail;
    SetWindowText(m_strTitle);
}

void CMassSpectrumView::OnDraw(CDC* pDC) {
    if (!m_pDoc) {
        return;
    }
    // A background set from another window since the last drawing.
    if (m_pDoc->m_lBackgroundScan != m_lBackgroundScan) {
        // ShowScan takes over the document's number, so the test is false next time. The repaint
        // it asks for therefore does not lead to another reload.
        ShowScan(m_lScan);
    }
    DrawSpectrum(pDC);
}

void CMassSpectrumView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC) {
        PreparePlotMapping(*pDC, GetClientRect());
    }
}

bool CMassSpectrumView::OnEraseBkgnd(CDC* pDC) {
    if (!pDC) {
        return false;
    }
    FillBackground(*pDC, m_crBackground);
    return true;
}

void CMassSpectrumView::OnPrint(CDC* pDC, CPrintInfo*) {
    DrawSpectrum(pDC);
}

// Returns indices into the pairs, strongest first, with equal abundances kept in pair order by the
// stable sort. Bars outside the visible masses do not compete, so zooming in brings out labels for
// smaller peaks.
std::vector<size_t> CMassSpectrumView::LabelledPeaks() const {
    std::vector<size_t> inside;
    for (size_t i = 0; i < m_spectrum.pairs.size(); ++i) {
        const ScanPair& p = m_spectrum.pairs[i];
        if (p.mass >= m_dMassFrom && p.mass <= m_dMassTo && p.abundance > 0.0) {
            inside.push_back(i);
        }
    }
    std::stable_sort(inside.begin(), inside.end(), [this](size_t a, size_t b) {
        return m_spectrum.pairs[a].abundance > m_spectrum.pairs[b].abundance;
    });
    if (inside.size() > static_cast<size_t>(kLabelledPeaks)) {
        inside.resize(kLabelledPeaks);
    }
    return inside;
}

void CMassSpectrumView::DrawSpectrum(CDC* pDC) {
    if (!pDC || !m_pDoc) {
        return;
    }
    const CRect client = GetClientRect();
    if (m_bExporting) {
        // A metafile carries its own mapping: the plot sits 900 units in from
        // the left and 600 down, as in the chromatogram window's pictures.
        pDC->SetWindowExt(7200, 7200);
        pDC->SetWindowOrg(-900, -600);
    }
    const int href = ReferenceHeight(*pDC, client.Height(), m_bExporting != 0);
    // Font sizes and the mass tick lengths are multiples of unit, while the plot itself keeps its
    // fixed 0 to 6000 coordinates.
    const int unit = PlotUnitsPerPixel(href);
    pDC->SetBkMode(TRANSPARENT);

    // The scan line above the plot; a picture's fonts are larger for its
    // size, and the line is longer than a chromatogram's sample line.
    CFont old = pDC->SelectObject(PlotTextFont((m_bExporting ? 14 : 20) * unit));
    pDC->SetTextColor(m_crSampleName);
    pDC->SetTextAlign(TA_LEFT | TA_BASELINE);
    pDC->TextOut(0, -60, m_strSampleLine);
    pDC->SelectObject(old);

    const double span = m_dMassTo - m_dMassFrom;
    // Plot x runs from 0 at m_dMassFrom to 6000 at m_dMassTo: with a range of 49 to 301, mass 175
    // falls at 3000. There is no clamp, so callers pass visible masses.
    const auto xOf = [&](double mass) { return TruncToInt((mass - m_dMassFrom) / span * kPlot); };
    const auto heightOf = [&](double abundance) {
        // The clamp ends a bar at the frame when a zoom has set the top below its abundance.
        // Heights count upward, while plot y grows downward, hence the kPlot minus height in the
        // drawing calls.
        return TruncToInt(std::clamp(abundance / m_dAbundTop, 0.0, 1.0) * kPlot);
    };
    if (span > 0.0 && m_dAbundTop > 0.0) {
        const CPen oldPen = pDC->SelectObject(CPen{PS_SOLID, m_pDoc->m_nLineWidth, m_crTrace});
        for (const ScanPair& p : m_spectrum.pairs) {
            // Written as a negated comparison, the last test passes over a NaN as well as zero and
            // negative abundances.
            if (p.mass < m_dMassFrom || p.mass > m_dMassTo || !(p.abundance > 0.0)) {
                continue;
            }
            const int x = xOf(p.mass);
            pDC->MoveTo(x, kPlot);
            pDC->LineTo(x, kPlot - heightOf(p.abundance));
        }
        pDC->SelectObject(oldPen);

        old = pDC->SelectObject(PlotTextFont(12 * unit));
        pDC->SetTextColor(m_crLabel);
        pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
        // A second pass after the bars, so that no bar is drawn across a label already written.
        for (size_t i : LabelledPeaks()) {
            const ScanPair& p = m_spectrum.pairs[i];
            pDC->TextOut(xOf(p.mass), kPlot - heightOf(p.abundance) - 20,
                         CKelvorinView::FormatScaleNumber(p.mass, 1));
        }
        pDC->SelectObject(old);
    }

    // The frame and the scale: m/z along the bottom, abundance up the left.
    const CPen oldPen = pDC->SelectObject(CPen{PS_SOLID, 1, m_crScale});
    pDC->MoveTo(0, 0);
    pDC->LineTo(kPlot, 0);
    pDC->LineTo(kPlot, kPlot);
    pDC->LineTo(0, kPlot);
    pDC->LineTo(0, 0);
    old = pDC->SelectObject(PlotTextFont(16 * unit));
    pDC->SetTextColor(m_crScale);
    if (client.Height() != 0 && client.Width() != 0) {
        const double massStep = CKelvorinView::NiceStep(span / 7);
        const std::optional<double> m1 = FirstScaleTick(m_dMassFrom, massStep);
        pDC->SetTextAlign(TA_CENTER | TA_TOP);
        int ticks = 0;
        // Without a first tick the value_or merely gives m a start, and the m1 test ends the loop
        // at once. The tick limit stops it even where the step is too small to change m.
        for (double m = m1.value_or(m_dMassTo); m1 && m < m_dMassTo && ticks < kMaxScaleTicks;
             m += massStep, ++ticks) {
            const int x = xOf(m);
            pDC->MoveTo(x, kPlot);
            pDC->LineTo(x, kPlot + 5 * unit);
            pDC->TextOut(x, 6025, WholeNumber(m));
        }
        const double abundStep = CKelvorinView::NiceStep(m_dAbundTop / 7);
        const std::optional<double> a1 = FirstScaleTick(0.0, abundStep);
        pDC->SetTextAlign(TA_RIGHT | TA_BASELINE);
        ticks = 0;
        for (double a = a1.value_or(m_dAbundTop); a1 && a < m_dAbundTop && ticks < kMaxScaleTicks;
             a += abundStep, ++ticks) {
            const int y = kPlot - heightOf(a);
            pDC->MoveTo(-10, y);
            pDC->LineTo(0, y);
            // Under a top as low as 1.0, whole numbers would give neighbouring ticks the same
            // text, so tops up to 10 get two decimals.
            pDC->TextOut(-15, y,
                         m_dAbundTop <= 10.0 ? CKelvorinView::FormatScaleNumber(a, 2)
                                             : WholeNumber(a));
        }
        pDC->SetTextAlign(TA_CENTER | TA_TOP);
        pDC->TextOut(kPlot / 2, 6200, "m/z");
    }
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SelectObject(old);
    pDC->SelectObject(oldPen);
}

// A box zooms into its masses and up to its top.
void CMassSpectrumView::OnLButtonDown(UINT, CPoint point) {
    if (!m_pDoc) {
        return;
    }
    CRectTracker& tracker = m_pDoc->m_tracker;
    if (!tracker.TrackRubberBand(this, point, true)) {
        return;
    }
    CRect band;
    tracker.GetTrueRect(&band);
    const CRect client = GetClientRect();
    // A drag counts as a click when it is small in both directions; a wide, flat box still zooms.
    // The size test comes before the conversions below, which take the client's width and height.
    if ((band.Width() <= zoom::kClickPixels && band.Height() <= zoom::kClickPixels) ||
        client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    // The box is cut to the plot, so a drag that starts or ends in the margin zooms to the edge.
    // Its lower side is not used, because the abundance scale starts at 0.
    const double x1 = std::max(zoom::PlotX(band.left, client.Width()), 0.0);
    const double x2 = std::min(zoom::PlotX(band.right, client.Width()), double{kPlot});
    const double uTop = std::min(zoom::PlotU(band.top, client.Height()), double{kPlot});
    // True for a box wholly beside the plot, where the cut limits cross or meet, and for one
    // wholly below the base line.
    if (!(x2 > x1) || !(uTop > 0.0)) {
        return;
    }
    const double span = m_dMassTo - m_dMassFrom;
    // With 49 to 301 and a top of 2200 on view, a box from x 1500 to 3000 and up to height 3000
    // gives 112 to 175 and a top of 1100.
    const Window next{m_dMassFrom + x1 / kPlot * span, m_dMassFrom + x2 / kPlot * span,
                      m_dAbundTop * uTop / kPlot};
    // Narrower than a tenth of a mass unit there is nothing more to see.
    if (next.massTo - next.massFrom < 0.1 || !(next.abundTop > 0.0)) {
        return;
    }
    // A full history drops its oldest range, so after more than kZoomLevels zooms the double
    // clicks no longer lead back to the first one; OnViewFull still shows the whole scan.
    if (m_history.size() >= static_cast<size_t>(kZoomLevels)) {
        m_history.erase(m_history.begin());
    }
    m_history.push_back({m_dMassFrom, m_dMassTo, m_dAbundTop});
    m_dMassFrom = next.massFrom;
    m_dMassTo = next.massTo;
    m_dAbundTop = next.abundTop;
    Invalidate(true);
}

void CMassSpectrumView::OnLButtonDblClk(UINT, CPoint point) {
    if (!GetClientRect().PtInRect(point) || m_history.empty()) {
        return;
    }
    // Copied before the pop, which destroys the entry.
    const Window back = m_history.back();
    m_history.pop_back();
    m_dMassFrom = back.massFrom;
    m_dMassTo = back.massTo;
    m_dAbundTop = back.abundTop;
    Invalidate(true);
}

// The keys use the command handlers, whose own limits on the scan number therefore hold here too.
void CMassSpectrumView::OnKeyDown(UINT nChar) {
    if (nChar == kVkLeft) {
        OnPreviousScan();
    } else if (nChar == kVkRight) {
        OnNextScan();
    }
}

void CMassSpectrumView::OnViewFull() {
    FullWindow();
    Invalidate(true);
}

void CMassSpectrumView::OnPreviousScan() {
    if (m_lScan > 1) {
        ShowScan(m_lScan - 1);
    }
}

void CMassSpectrumView::OnUpdatePreviousScan(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_lScan > 1);
}

void CMassSpectrumView::OnNextScan() {
    // Scan numbers run from 1 to m_lPoints inclusive: in a run of 1200 scans, 1199 still steps to
    // 1200 and there it stops.
    if (m_pDoc && m_lScan < m_pDoc->m_lPoints) {
        ShowScan(m_lScan + 1);
    }
}

void CMassSpectrumView::OnUpdateNextScan(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_lScan < m_pDoc->m_lPoints);
}

void CMassSpectrumView::OnClearBackground() {
    if (m_pDoc) {
        // The window's own copy is left alone on purpose of the comparison in OnDraw: the
        // difference makes the windows concerned reload their scan. The null sender includes this
        // window in the update, which it needs for its own repaint.
        m_pDoc->m_lBackgroundScan = 0;
        m_pDoc->UpdateAllViews(nullptr);
    }
}

void CMassSpectrumView::OnUpdateClearBackground(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->m_lBackgroundScan > 0);
}

MetafilePicture CMassSpectrumView::ExportPicture() {
    MetafilePicture picture;
    picture.header = CKelvorinView::kPlaceableHeader;
    picture.anisotropic = false; // the drawing records its own window
    // The drawing runs when the picture is played, not here, and it captures this, so the view
    // must outlive the picture. m_bExporting has to be set around DrawSpectrum, which then records
    // its own window extent and origin and picks the picture's font size.
    picture.draw = [this](CDC& dc) {
        ExportingScope exporting(m_bExporting);
        DrawSpectrum(&dc);
    };
    return picture;
}

void CMassSpectrumView::OnSaveMetafile() {
    if (m_pDoc) {
        SaveMetafileAs(Platform(), m_pDoc->Files(), ExportPicture());
    }
}

void CMassSpectrumView::OnEditCopy() {
    if (m_pDoc) {
        CopyPicture(Platform(), ExportPicture());
    }
}
