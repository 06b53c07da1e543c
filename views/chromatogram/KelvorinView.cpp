// Construction, the lazy load at the first paint, and the plot.
//
// Everything is drawn in plot units: the plot area is 0..6000 in x and y
// inside a window of 7200 x 7200, y growing downward, so a height v of the
// display trace (0 at the bottom of the abundance window) is drawn at
// y = 6000 - v. Texts above the plot have negative y, the scale numbers and
// the file line lie below 6000.
#include "views/chromatogram/KelvorinView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "document/NumberText.h"
#include "views/chromatogram/PlotText.h"
#include "views/chromatogram/ScaleLayout.h"
#include "views/chromatogram/ViewOptions.h"

namespace {

std::string TrimRight(std::string text) {
    const size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// The time and abundance windows the scale shows.
struct ScaleWindows {
    double t0 = 0.0;
    double span = 0.0;
    double a0 = 0.0;
    double range = 0.0;
};

ScaleWindows ScaleWindowsOf(const CKelvorinDoc& doc) {
    ScaleWindows w;
    // Time window in minutes; the GC axis counts from sample 0 at time 0.
    if (!doc.m_bMassSpec) {
        w.t0 = static_cast<double>(doc.m_fInterval) * doc.m_lFirstSample / 60.0;
        w.span = static_cast<double>(doc.m_fInterval) * doc.m_lPointsShown / 60.0;
    } else {
        w.t0 = doc.m_fTimeWindowStart;
        w.span = static_cast<double>(doc.m_fEndTime - doc.m_fTimeWindowStart);
    }
    w.a0 = doc.m_dRangeMin;
    w.range = doc.m_dShownMax - doc.m_dRangeMin;
    return w;
}

std::string TimeScaleText(double t, double span) {
    return span <= 10.0 ? CKelvorinView::FormatScaleNumber(t, 2)
                        : WithoutLastCharacter(CKelvorinView::FormatScaleNumber(t, 0));
}

std::string AbundanceScaleText(double a, double range) {
    return range <= 10.0 ? CKelvorinView::FormatScaleNumber(a, 2)
                         : WithoutLastCharacter(CKelvorinView::FormatScaleNumber(a, 0));
}

} // namespace

CKelvorinView::CKelvorinView(const CSettings& settings)
    : m_strUserName(settings.UserName()), m_strIniPath(settings.IniPath()), m_settings(settings) {
    ReadViewColors(m_settings, {&m_crTrace, &m_crBaseline, &m_crRetTime, &m_crLabel, &m_crScale,
                                &m_crSampleName, &m_crBackground, &m_crManualIntegration});
    m_bShowBorder = static_cast<BOOL>(m_settings.ReadInt(kDisplaySection, "Border", 1));
}

CKelvorinView::~CKelvorinView() = default;

void CKelvorinView::OnInitialUpdate() {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    SetWindowText("total ion");
    if (m_pFrame && m_pFrame->m_pWindow) {
        m_pFrame->m_pWindow->Show(true);
    }
    CView::OnInitialUpdate();
}

void CKelvorinView::OnDraw(CDC* pDC) {
    if (!m_pDoc) {
        return;
    }
    // The file is loaded at the first paint; a failed load is not retried.
    // The wait cursor stays up through the first drawing, which follows the
    // load at once, and the arrow comes back when the picture is there.
    std::optional<CWaitCursor> wait;
    if (m_pDoc->GetPathName() != m_strLoadedPath) {
        wait.emplace(Platform());
        m_strLoadedPath = m_pDoc->GetPathName();
        if (!m_pDoc->OpenDataFile()) {
            m_pDoc->OnOpenFailed();
            CloseParentFrame();
            return;
        }
        if (m_pDoc->m_bSolventExclOnOpen && !m_pDoc->m_bMassSpec) {
            ApplySolventExclusion();
        }
    }
    m_pDoc->PrepareDisplayTrace();
    DrawChromatogram(pDC);
}

void CKelvorinView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC) {
        PreparePlotMapping(*pDC, GetClientRect(), pDC->IsPrinting() ? CRect() : m_rectPlot);
    }
}

bool CKelvorinView::OnEraseBkgnd(CDC* pDC) {
    if (!pDC) {
        return false;
    }
    FillBackground(*pDC, m_crBackground);
    return true;
}

bool CKelvorinView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}
void CKelvorinView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CKelvorinView::OnEndPrinting(CDC*, CPrintInfo*) {}

// The printout shows the trace of the last screen drawing: no load and no
// new preparation.
void CKelvorinView::OnPrint(CDC* pDC, CPrintInfo*) {
    DrawChromatogram(pDC);
}

void CKelvorinView::DrawChromatogram(CDC* pDC) {
    if (!pDC || !m_pDoc) {
        return;
    }
    CKelvorinDoc& doc = *m_pDoc;
    const CRect client = GetClientRect();
    if (m_bExporting) {
        // A metafile carries its own mapping: the plot sits 900 units in from
        // the left and 600 down.
        pDC->SetWindowExt(kWindowExtent, kWindowExtent);
        pDC->SetWindowOrg(-900, -600);
    }
    FitScaleToScreen(pDC);
    const int href = ReferenceHeight(*pDC, client.Height(), m_bExporting != 0);
    const int unit = PlotUnitsPerPixel(href);
    pDC->SetBkMode(TRANSPARENT);
    // Any window may have changed the size since this one last drew.
    m_nLabelFontSize = ReadLabelFontSize(m_settings);

    if (doc.m_bShowSampleName) {
        m_hOldFont = pDC->SelectObject(PlotTextFont(20 * unit));
        pDC->SetTextColor(m_crSampleName);
        m_strSampleLine = TrimRight("Sample " + doc.m_strSampleName);
        if (doc.m_bShowSampleDesc) {
            m_strSampleLine = TrimRight(m_strSampleLine + "      " + doc.m_strSampleDesc);
        }
        pDC->SetTextAlign(TA_LEFT | TA_BASELINE);
        pDC->TextOut(0, -60, m_strSampleLine);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->SelectObject(m_hOldFont);
    }

    if (m_nLabelFontSize == 0) {
        m_nLabelFontSize = kDefaultLabelFontSize;
    }
    // A metafile's labels are two sizes smaller. The reduction is kept out of
    // m_nLabelFontSize, which the font commands step from.
    const int labelSize = m_bExporting ? m_nLabelFontSize - 2 : m_nLabelFontSize;
    // Stored whether or not labels are drawn: manual integration sizes its
    // texts by it.
    doc.m_nLabelFontHeight = LabelFontHeight(labelSize, href);

    // Labels and marks belong to a GC peak table only.
    const bool peakElements = doc.m_bHasPeaks && doc.m_bMassSpec == 0;
    const bool exporting = m_bExporting != 0;

    if (peakElements && doc.m_bShowPeakLabels == 1) {
        m_hOldFont = pDC->SelectObject(LabelFont(doc.m_nLabelFontHeight));
        pDC->SetTextColor(m_crLabel);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        const int last = std::min<int>(doc.m_nLabels, CKelvorinDoc::kPeakTextCapacity - 1);
        for (int n = 1; n <= last; ++n) {
            const size_t i = static_cast<size_t>(n);
            if (doc.m_pnLabelY[i] < 0) {
                continue;
            }
            DrawStandingText(*pDC, doc.m_pnLabelX[i], doc.m_pnLabelY[i], doc.m_pstrLabelText[i],
                             exporting, doc.m_nLabelFontHeight);
        }
        pDC->SelectObject(m_hOldFont);
    }

    const int marks = std::clamp<int>(doc.m_nBaseMarks, 0, CKelvorinDoc::kPeakTextCapacity);
    if (peakElements && doc.m_bShowBaseline == 1) {
        // A drop line from the trace at the baseline start, the baseline,
        // and a drop line at its stop.
        const CPen old = pDC->SelectObject(CPen{PS_SOLID, doc.m_nLineWidth, m_crBaseline});
        for (int j = 0; j < marks; ++j) {
            const size_t i = static_cast<size_t>(j);
            pDC->MoveTo(doc.m_pnBaseStartX[i], kPlot - doc.m_pnBaseStartTraceY[i]);
            pDC->LineTo(doc.m_pnBaseStartX[i], kPlot - doc.m_pnBaseStartY[i]);
            pDC->LineTo(doc.m_pnBaseStopX[i], kPlot - doc.m_pnBaseStopY[i]);
            pDC->LineTo(doc.m_pnBaseStopX[i], kPlot - doc.m_pnBaseStopTraceY[i]);
        }
        pDC->SelectObject(old);
    }

    if (peakElements && doc.m_bShowRetTime == 1) {
        m_hOldFont = pDC->SelectObject(LabelFont(doc.m_nLabelFontHeight));
        pDC->SetTextColor(m_crRetTime);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        for (int j = 0; j < marks; ++j) {
            const size_t i = static_cast<size_t>(j);
            if (doc.m_pnMarkY[i] < 0) {
                continue;
            }
            DrawStandingText(*pDC, doc.m_pnMarkX[i], doc.m_pnMarkY[i], doc.m_pstrMarkText[i],
                             exporting, doc.m_nLabelFontHeight);
        }
        pDC->SelectObject(m_hOldFont);
    }

    if (doc.m_bShowFileName) {
        m_hOldFont = pDC->SelectObject(PlotTextFont(10 * unit));
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->TextOut(0, 6360, FileLineText(doc.GetPathName()));
        pDC->TextOut(0, 6460, doc.m_strInfo[2]); // the date and time line
        pDC->SelectObject(m_hOldFont);
    }

    {
        const CPen old = pDC->SelectObject(CPen{PS_SOLID, doc.m_nLineWidth, m_crTrace});
        const int points = std::clamp<int>(doc.m_nTracePoints, 0, CKelvorinDoc::kTraceCapacity);
        for (int k = 0; k < points; ++k) {
            const size_t i = static_cast<size_t>(k);
            // A point above the window is drawn on its top edge; one below it
            // is not clipped.
            const int y = doc.m_pnTraceY[i] > kPlot ? 0 : kPlot - doc.m_pnTraceY[i];
            if (k == 0) {
                pDC->MoveTo(doc.m_pnTraceX[i], y);
            } else {
                pDC->LineTo(doc.m_pnTraceX[i], y);
            }
        }
        pDC->SelectObject(old);
    }

    if (m_bShowBorder) {
        DrawFrame(pDC, kPlot, kPlot);
    }
    if (doc.m_bShowScale) {
        DrawScale(pDC);
        DrawFrame(pDC, kPlot, kPlot);
    }
    // The wait cursor of a load ends with its scope in OnDraw, which gives
    // the arrow back.
}

void CKelvorinView::FitScaleToScreen(CDC* pDC) {
    if (!pDC || !m_pDoc || pDC->IsPrinting() || m_bExporting) {
        return;
    }
    const ScaleWindows w = ScaleWindowsOf(*m_pDoc);
    const auto text = [range = w.range](double a) { return AbundanceScaleText(a, range); };
    const std::optional<CRect> place =
        scale::ScreenPlotPlace(*pDC, GetClientRect(), m_rectPlot, m_pDoc->m_bShowScale != 0, w.a0,
                               w.range, NiceStep(w.range / 7), text);
    if (place) {
        m_rectPlot = *place;
        scale::ApplyPlotPlace(*pDC, GetClientRect(), m_rectPlot);
    }
}

void CKelvorinView::DrawFrame(CDC* pDC, int cx, int cy) {
    if (!pDC) {
        return;
    }
    const CPen old = pDC->SelectObject(CPen{PS_SOLID, 1, m_crScale});
    pDC->MoveTo(0, 0);
    pDC->LineTo(cx, 0);
    pDC->LineTo(cx, cy);
    pDC->LineTo(0, cy);
    pDC->LineTo(0, 0);
    pDC->SelectObject(old);
}

void CKelvorinView::DrawScale(CDC* pDC) {
    if (!pDC || !m_pDoc) {
        return;
    }
    const CKelvorinDoc& doc = *m_pDoc;
    const CRect client = GetClientRect();
    // The scale keeps the client height for a metafile as well.
    const int href = pDC->IsPrinting() ? kPrintReferenceHeight : client.Height();
    const int unit = PlotUnitsPerPixel(href);

    pDC->SetTextColor(m_crScale);
    // Named copies rather than a structured binding: lambdas below capture
    // them, which clang 14 (the fuzzing build) does not allow for bindings.
    const ScaleWindows windows = ScaleWindowsOf(doc);
    const double t0 = windows.t0;
    const double span = windows.span;
    const double a0 = windows.a0;
    const double range = windows.range;

    const CPen oldPen = pDC->SelectObject(CPen{PS_SOLID, 1, m_crScale});
    m_hOldFont = pDC->SelectObject(PlotTextFont(16 * unit));
    // Numbers that would run into each other take a wider step.
    const double timeStep = scale::FittingStep(*pDC, t0, span, NiceStep(span / 7), true,
                                               [span](double t) { return TimeScaleText(t, span); });
    const double abundStep =
        scale::FittingStep(*pDC, a0, range, NiceStep(range / 7), false,
                           [range](double a) { return AbundanceScaleText(a, range); });
    // A zero, negative or non-finite span has no step: that axis gets no ticks.
    const std::optional<double> t1 = FirstScaleTick(t0, timeStep);
    const std::optional<double> a1 = FirstScaleTick(a0, abundStep);
    pDC->MoveTo(0, 0);
    pDC->LineTo(kPlot, 0);
    pDC->MoveTo(0, 0);
    pDC->LineTo(0, kPlot);

    // Without client area (a zero-size window) only the axis lines are drawn.
    if (href > 0 && client.Width() != 0) {
        pDC->SetTextAlign(TA_CENTER | TA_TOP);
        if (t1) {
            int ticks = 0;
            for (double t = *t1; t < t0 + span;) {
                const std::string text = TimeScaleText(t, span);
                const int x = TruncToInt((t - t0) / span * 6000.0);
                pDC->MoveTo(x, kPlot);
                pDC->LineTo(x, kPlot + 5 * unit);
                // A number that would be cut at the window's edge is left out.
                if (m_bExporting || scale::TimeTextInside(*pDC, x, text)) {
                    pDC->TextOut(x, 6025, text);
                }
                if (span < 0.05) {
                    break;
                }
                const double next = t + timeStep;
                if (!(next > t) || ++ticks >= kMaxScaleTicks) {
                    break;
                }
                t = next;
            }
        }

        pDC->SetTextAlign(TA_RIGHT | TA_BASELINE);
        if (a1) {
            int ticks = 0;
            for (double a = *a1; a < a0 + range;) {
                const std::string text = AbundanceScaleText(a, range);
                const int y = kPlot - TruncToInt((a - a0) / range * 6000.0);
                pDC->MoveTo(-10, y);
                pDC->LineTo(0, y);
                pDC->TextOut(-15, y, text);
                if (range < doc.m_dSignalMax * 0.00001) {
                    break;
                }
                const double next = a + abundStep;
                if (!(next > a) || ++ticks >= kMaxScaleTicks) {
                    break;
                }
                a = next;
            }
        }
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
    }
    pDC->SelectObject(m_hOldFont);
    pDC->SelectObject(oldPen);
}

std::string CKelvorinView::FormatScaleNumber(double value, int nDigits) {
    const FcvtDigits digits = Fcvt(value, nDigits);
    return (digits.negative ? "-" : "") + FixedPointText(digits);
}

double CKelvorinView::NiceStep(double step) {
    // Rounds to one significant digit, the digit taken from a mantissa in
    // [1, 10) below 1 and in [0.5, 5) above. Without a positive finite step
    // the loops would never end; 0 tells the scale to draw no ticks.
    if (!(step > 0.0) || !std::isfinite(step)) {
        return 0.0;
    }
    int n = 0;
    if (step < 1.0) {
        while (step < 1.0) {
            step *= 10.0;
            ++n;
        }
        double c = std::trunc(step + 0.5);
        for (int i = 0; i < n; ++i) {
            c /= 10.0;
        }
        return c;
    }
    while (step >= 5.0) {
        step /= 10.0;
        ++n;
    }
    double c = std::trunc(step + 0.5);
    for (int i = 0; i < n; ++i) {
        c *= 10.0;
    }
    return c;
}
