// Manual integration in the chromatogram window: with the right button held
// the user draws a line across the foot of a peak; on release that line is
// the peak's baseline. The document integrates the samples under it; the
// window shows the area, or the open tablet receives a line with the
// sample, the apex time, the height and the area.
#include "views/chromatogram/ManualIntegration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/chromatogram/KelvorinView.h"

namespace integration {

namespace {

constexpr int kExtent = CKelvorinView::kWindowExtent;
constexpr int kPlot = CKelvorinView::kPlot;

} // namespace

namespace {

// The viewport of the height-up mapping: the plot's bottom-left corner and
// its extent, for the standard place or one its scale numbers moved it to.
struct HeightUpViewport {
    int originX, originY, extentX, extentY;
};

HeightUpViewport ViewportOf(const CRect& client, const CRect& place) {
    const int w = client.Width();
    const int h = client.Height();
    if (place.IsRectEmpty()) {
        return {w / 11, 11 * h / 12, w, h};
    }
    const int bottom =
        place.top +
        static_cast<int>(std::lround(place.Height() * static_cast<double>(kPlot) / kExtent));
    return {place.left, bottom, place.Width(), place.Height()};
}

} // namespace

void PrepareHeightUpDC(CDC& dc, const CRect& client, const CRect& place) {
    const HeightUpViewport v = ViewportOf(client, place);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kExtent, kExtent);
    dc.SetViewportExt(v.extentX, -v.extentY);
    dc.SetViewportOrg(v.originX, v.originY);
}

CPoint HeightUpPoint(CPoint device, const CRect& client, const CRect& place) {
    if (client.Width() == 0 || client.Height() == 0) {
        return {0, 0};
    }
    const HeightUpViewport v = ViewportOf(client, place);
    const double x = (device.x - v.originX) / (static_cast<double>(v.extentX) / kExtent);
    const double y = (device.y - v.originY) / (-static_cast<double>(v.extentY) / kExtent);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

std::string AreaText(int64_t area) {
    return std::to_string(area);
}

std::string TabletLine(const std::string& sample, const std::string& ion, double retMinutes,
                       double height, int64_t area) {
    return sample + "\t" + ion + "\t" + CKelvorinView::FormatScaleNumber(retMinutes, 3) + "\t" +
           CKelvorinView::FormatScaleNumber(height, 1) + "\t" + AreaText(area);
}

bool IsTabletOpen(IPlatform* platform) {
    return FindIntegrationTablet(platform) != nullptr;
}

bool AddToTablet(IPlatform* platform, const std::string& line) {
    CIntegrationTabletDlg* tablet = FindIntegrationTablet(platform);
    if (!tablet) {
        return false;
    }
    tablet->AddLine(line);
    return true;
}

void DrawAreaText(CDC& dc, int x, int apexHeight, int64_t area, COLORREF color,
                  int labelFontHeight) {
    const CFont old =
        dc.SelectObject(CFont::Create(3 * labelFontHeight / 2, 0, FW_NORMAL, FF_MODERN, "Label"));
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    const std::string text = AreaText(area);
    const int textHeight = dc.GetTextExtent(text).cy;
    int y = apexHeight;
    // An apex far above the view (a large y zoom) stands at the top.
    if (int64_t{y} + textHeight > kPlot) {
        y = kPlot - textHeight;
    }
    dc.TextOut(x, y, text);
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(old);
}

} // namespace integration

// --- The chromatogram window's mouse handlers ----------------------------------------------

namespace {

int TruncToInt(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) {
        return 0;
    }
    return static_cast<int>(v);
}

} // namespace

void CKelvorinView::OnRButtonDown(UINT, CPoint point) {
    if (!m_pDoc || m_pDoc->m_bMassSpec) {
        return;
    }
    m_nPressX = static_cast<int16_t>(std::clamp(point.x, -32768, 32767));
    m_ptIntegStart = integration::HeightUpPoint(point, GetClientRect(), m_rectPlot);
    m_ptLineStart = m_ptIntegStart;
    m_ptLineEnd = m_ptIntegStart;
    m_bIntegPressed = true;
    // No end until the mouse moves with the right button alone held: a
    // release before that has no line to integrate under.
    m_bIntegEndSet = false;
}

void CKelvorinView::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_pDoc || m_pDoc->m_bMassSpec || nFlags != MK_RBUTTON || !m_bIntegPressed) {
        return;
    }
    const CPoint at = integration::HeightUpPoint(point, GetClientRect(), m_rectPlot);
    if (std::unique_ptr<CDC> dc = GetDC()) {
        integration::PrepareHeightUpDC(*dc, GetClientRect(), m_rectPlot);
        const int oldRop = dc->SetROP2(R2_NOTXORPEN);
        const CPen oldPen = dc->SelectObject(CPen{PS_SOLID, 1, m_crManualIntegration});
        // Drawing the old line again takes it off the screen.
        dc->MoveTo(m_ptLineStart);
        dc->LineTo(m_ptLineEnd);
        dc->MoveTo(m_ptLineStart);
        dc->LineTo(at);
        dc->SetROP2(oldRop);
        dc->SelectObject(oldPen);
    }
    m_ptIntegEnd = at;
    m_ptLineEnd = at;
    m_bIntegEndSet = true;
}

void CKelvorinView::OnRButtonUp(UINT, CPoint point) {
    const bool pressed = m_bIntegPressed;
    m_bIntegPressed = false;
    if (!m_pDoc || m_pDoc->m_bMassSpec || !pressed || point.x == m_nPressX || !m_bIntegEndSet) {
        return;
    }
    CKelvorinDoc& doc = *m_pDoc;
    const double perPoint = doc.m_fSamplesPerPoint;
    // The sample under a plot x, held inside the int range (a zoom state far
    // from the run, with a line drawn far outside the window).
    const auto sampleAt = [&doc, perPoint](int x) {
        return static_cast<int32_t>(std::clamp<int64_t>(
            int64_t{doc.m_lFirstSample} + TruncToInt(perPoint * x),
            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    m_lIntegFrom = sampleAt(m_ptIntegStart.x);
    m_lIntegTo = sampleAt(m_ptIntegEnd.x);
    // Both ends on one sample: nothing to integrate.
    const double d = doc.m_fInterval / 60.0;
    if (m_lIntegFrom - d < m_lIntegTo && m_lIntegTo < m_lIntegFrom + d) {
        return;
    }

    double baseStart = 0.0;
    double baseEnd = 0.0;
    long apex = 0;
    int apexY = 0;
    const std::optional<int64_t> area =
        doc.IntegratePeak(m_lIntegFrom, m_lIntegTo, m_ptIntegStart.y, m_ptIntegEnd.y, &baseStart,
                          &baseEnd, &apex, &apexY);

    std::unique_ptr<CDC> dc = GetDC();
    if (dc) {
        integration::PrepareHeightUpDC(*dc, GetClientRect(), m_rectPlot);
        DrawIntegrationMarks(*dc);
    }
    if (m_lIntegTo == m_lIntegFrom || !area) {
        // A signal that may not be summed gives no area: no number is shown
        // that was never computed.
        return;
    }

    if (integration::IsTabletOpen(Platform())) {
        const double height =
            doc.m_pdSignal[static_cast<size_t>(apex)] - (baseStart + baseEnd) * 0.5;
        integration::AddToTablet(Platform(), integration::TabletLine(doc.m_strSampleName, "",
                                                                     doc.RetentionMinutes(apex),
                                                                     height, *area));
    } else if (dc && perPoint != 0.0) {
        const int x = TruncToInt((apex - doc.m_lFirstSample) / perPoint);
        integration::DrawAreaText(*dc, x, apexY, *area, m_crManualIntegration,
                                  doc.m_nLabelFontHeight);
    }
}

void CKelvorinView::DrawIntegrationMarks(CDC& dc) {
    const CKelvorinDoc& doc = *m_pDoc;
    // The trace point under each end: the plot x itself when a point holds
    // one sample or more, else scaled to the points drawn.
    auto traceIndex = [&doc](int x) {
        return doc.m_fSamplesPerPoint >= 1.0f
                   ? x
                   : static_cast<int>(static_cast<int64_t>(x) * doc.m_lPointsShown / kPlot);
    };
    auto traceHeight = [&doc](int index) {
        const int points = std::clamp<int>(doc.m_nTracePoints, 0, CKelvorinDoc::kTraceCapacity);
        if (points == 0) {
            return 0;
        }
        return static_cast<int>(
            doc.m_pnTraceY[static_cast<size_t>(std::clamp(index, 0, points - 1))]);
    };
    const CPen old = dc.SelectObject(CPen{PS_SOLID, 1, m_crManualIntegration});
    dc.MoveTo(m_ptIntegStart.x, traceHeight(traceIndex(m_ptIntegStart.x)));
    dc.LineTo(m_ptIntegStart);
    dc.LineTo(m_ptIntegEnd);
    dc.LineTo(m_ptIntegEnd.x, traceHeight(traceIndex(m_ptIntegEnd.x)));
    dc.SelectObject(old);
}
