// The plot of an ion chromatogram window: its display points and marks
// (PrepareIonDisplay) and the drawing (DrawIonChromatogram), in the plot
// units of the chromatogram window: a 6000 x 6000 square, y downward, a data
// height h drawn at y = 6000 - h.
#include <algorithm>
#include <cmath>
#include <limits>

#include "readers/BinaryReader.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/PlotText.h"
#include "views/chromatogram/ScaleLayout.h"
#include "views/chromatogram/ViewOptions.h"
#include "views/ion/MSIonView.h"

namespace {

constexpr int kPlot = CMSIonView::kPlot;

// Plot coordinates are 16-bit; a point far outside a deep zoom is held at
// the ends of that range.
int16_t Coordinate(double v) {
    // NaN has to be caught first: clamp would pass it through, and converting it to an integer is
    // undefined.
    if (std::isnan(v)) {
        return 0;
    }
    // Truncation is toward zero, so 6000.9 becomes 6000 and -0.7 becomes 0. The clamp comes before
    // the cast because an out-of-range conversion is undefined; 40000 is held at 32767.
    return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

} // namespace

// Turns the scans in the zoomed window into the points, labels, baseline marks and retention-time
// marks that DrawIonChromatogram later reads. It works from the current offsets and zooms, so a
// change to them shows in the plot only after another call.
void CMSIonView::PrepareIonDisplay() {
    // Scans count from 1 and element 0 is not a scan, so a vector of n + 1 times holds n scans. An
    // empty vector gives -1 and takes the early return below.
    const int32_t n = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_pfTime.size()) - 1);
    const double last = n >= 1 ? m_pfTime[static_cast<size_t>(n)] : 0.0;
    // Cleared first, so that both early returns leave an empty trace.
    m_nDisplayPoints = 0;
    // A run whose last scan has no time, or no full scale, has nothing to
    // place; neither do stale marks of an earlier drawing.
    if (n < 1 || !(last > 0.0) || m_lMaxAbund <= 0 || m_pPoints.size() <= static_cast<size_t>(n)) {
        m_nLabels = 0;
        m_nBaseMarks = 0;
        m_nRetMarks = 0;
        return;
    }
    // Position across the window, 0 at the left edge and 1 at the right. With a last scan at 20
    // minutes, offset 0.25 and zoom 2, a scan at 10 minutes gives (0.5 - 0.25) * 2 = 0.5, drawn at
    // x = 3000.
    const auto relativeX = [&](int32_t j) {
        return (m_pfTime[static_cast<size_t>(j)] / last - m_fXOffset) * m_fXZoom;
    };
    // Height as a fraction of the window, not yet limited to it. With m_lMaxAbund 1000, offset 0
    // and zoom 4, an abundance of 100 gives 0.4, or 2400 plot units; 500 gives 2.0, above the top
    // edge.
    const auto height = [&](double abundance) {
        return (abundance / m_lMaxAbund - m_fYOffset) * m_fYZoom;
    };
    int32_t end = n;
    int32_t before = 1;
    {
        int32_t lastInside = -1;
        int32_t lastBefore = -1;
        // Finds the last scan not beyond the right edge and the last one left of the window.
        // Positions -0.2, -0.1, 0.3, 0.9 and 1.2 give before = 2 and end = 4: the two visible
        // scans with one scan in front of them.
        for (int32_t j = 1; j <= n; ++j) {
            const double x = relativeX(j);
            if (x <= 1.0) {
                lastInside = j;
            }
            if (x < 0.0) {
                lastBefore = j;
            }
        }
        end = lastInside >= 0 ? lastInside : n;
        before = lastBefore >= 0 ? lastBefore : 1;
    }
    // At least two scans are needed. The mark counts are cleared here as well, or the marks of the
    // previous zoom would be drawn over an empty trace.
    if (end <= before) {
        m_nLabels = 0;
        m_nBaseMarks = 0;
        m_nRetMarks = 0;
        return;
    }

    for (int32_t k = 0; k <= end - before; ++k) {
        const int32_t s = before + k;
        // The trace height is held within the frame, so a peak cut off by the zoom runs along the
        // top edge. The x value is limited only to the 16-bit range and is normally negative for a
        // scan before the window.
        const double h = std::clamp(height(m_plAbund[static_cast<size_t>(s)]), 0.0, 1.0);
        m_pPoints[static_cast<size_t>(k)] = {Coordinate(relativeX(s) * kPlot),
                                             static_cast<int>(h * kPlot)};
    }

    // Empties the texts of the previous call and keeps the array's size.
    m_pstrMarkText.assign(m_pstrMarkText.size(), std::string());
    int labels = 0;
    int baseMarks = 0;
    int retMarks = 0;
    if (m_bHasPeakLabels) {
        bool startOpen = false;
        for (int32_t s = before; s <= end; ++s) {
            const size_t i = static_cast<size_t>(s);
            // Display points count from 0 at scan before, while the mark arrays are indexed by
            // scan number.
            const CPoint point = m_pPoints[static_cast<size_t>(s - before)];
            const char base = m_pchBaseMark[i];
            // Pairs baseline starts ('s') with stops ('e'); 'a' ends one baseline and starts the
            // next at the same scan. Marks s, a, e at scans 10, 20 and 30 give slot 0 from 10 to
            // 20 and slot 1 from 20 to 30. A slot is counted only once it is closed, so a baseline
            // whose stop lies past the window is not drawn.
            if (!m_bNoPeakTable && baseMarks < kMarkCapacity) {
                const size_t b = static_cast<size_t>(baseMarks);
                const int16_t y = Coordinate(kPlot * height(m_plBaseValue[i]));
                // The stop is handled before the start. For 'a' this moves baseMarks on to a free
                // slot; in the other order the new start would overwrite the one still waiting for
                // its stop. A stop with no start in the window is ignored.
                if ((base == 'e' || base == 'a') && startOpen) {
                    m_pnBaseStopX[b] = static_cast<int16_t>(point.x);
                    m_pnBaseStopY[b] = y;
                    // The end of the tick is placed 60 units above the trace at this scan.
                    m_pnBaseStopTraceY[b] = Coordinate(point.y + 60.0);
                    startOpen = false;
                    ++baseMarks;
                }
                // The capacity is tested again because closing a baseline at an 'a' may just have
                // used the last slot.
                if ((base == 's' || base == 'a') && baseMarks < kMarkCapacity) {
                    const size_t open = static_cast<size_t>(baseMarks);
                    m_pnBaseStartX[open] = static_cast<int16_t>(point.x);
                    m_pnBaseStartY[open] = y;
                    m_pnBaseStartTraceY[open] = Coordinate(point.y + 60.0);
                    startOpen = true;
                }
            }
            const char peak = m_pchPeakMark[i];
            // Both marks get a retention-time entry, but only 'p' also gets a label.
            if ((peak == 'p' || peak == 'r') && retMarks < kMarkCapacity) {
                const size_t r = static_cast<size_t>(retMarks);
                // Taken from the unlimited height rather than from point.y, which is never
                // negative. A peak below the window's lower edge thus gets a negative y, by which
                // the drawing loops skip it.
                const int16_t y = Coordinate(kPlot * height(m_plAbund[i]));
                m_pnMarkX[r] = static_cast<int16_t>(point.x);
                m_pnMarkY[r] = y;
                // Keeps an index outside the peak rows from reading past the name and time arrays.
                const int peakIndex = std::clamp<int>(m_plPeakIndex[i], 0, kPeakRowCapacity - 1);
                // Labels fill their arrays from slot 1, so the count is raised before storing and
                // equals the last slot used. Retention-time marks count from slot 0.
                if (peak == 'p' && labels + 1 < kMarkCapacity) {
                    ++labels;
                    const size_t l = static_cast<size_t>(labels);
                    m_pnLabelX[l] = static_cast<int16_t>(point.x);
                    m_pnLabelY[l] = y;
                    m_pstrLabelText[l] = m_pstrIonPeakName[static_cast<size_t>(peakIndex)];
                }
                // A named peak whose label is shown needs no time beside it.
                const bool labelled = peak == 'p' && m_bShowPeakLabels;
                m_pstrMarkText[r] = labelled
                                        ? std::string()
                                        : m_pstrIonPeakTimeText[static_cast<size_t>(peakIndex)];
                ++retMarks;
            }
        }
    }
    m_nLabels = static_cast<int16_t>(labels);
    m_nBaseMarks = static_cast<int16_t>(baseMarks);
    m_nRetMarks = static_cast<int16_t>(retMarks);
    // Counts point 0 as well, although the trace is drawn from point 1.
    m_nDisplayPoints = end - before + 1;
}

// Draws what PrepareIonDisplay left behind: texts and marks first, then the trace over them, then
// border and scale. It also stores the label font height in the document.
void CMSIonView::DrawIonChromatogram(CDC* pDC) {
    if (!pDC || !m_pDoc) {
        return;
    }
    CKelvorinDoc& doc = *m_pDoc;
    const CRect client = GetClientRect();
    pDC->SetBkMode(TRANSPARENT);
    // A picture has its own coordinate window, whose origin puts the plot's corner 900 units in
    // and 600 units down. That leaves room for the abundance numbers on the left and the sample
    // line above.
    if (m_bExporting) {
        pDC->SetWindowExt(kWindowExtent, kWindowExtent);
        pDC->SetWindowOrg(-900, -600);
    }
    // Comes before any drawing because it may move the plot within the window; for an export it
    // returns at once.
    FitScaleToScreen(pDC);
    const bool exporting = m_bExporting != 0;
    const int href = ReferenceHeight(*pDC, client.Height(), exporting);
    const int unit = PlotUnitsPerPixel(href);
    const int lineWidth = doc.m_nLineWidth;

    // Read afresh at each drawing, so the stored setting wins over the member; a stored 0 means
    // the default size.
    m_nLabelFontSize = ReadLabelFontSize(m_settings);
    if (m_nLabelFontSize == 0) {
        m_nLabelFontSize = kDefaultLabelFontSize;
    }
    // An exported picture uses labels two sizes smaller, without changing the member or the
    // setting.
    const int labelSize = exporting ? m_nLabelFontSize - 2 : m_nLabelFontSize;
    // Kept for the manual integration texts, whether or not labels are drawn.
    doc.m_nLabelFontHeight = LabelFontHeight(labelSize, href);

    if (doc.m_bShowSampleName) {
        m_hOldFont = pDC->SelectObject(PlotTextFont(20 * unit));
        pDC->SetTextColor(m_crSampleName);
        std::string line = m_strSampleLine;
        if (doc.m_bShowSampleDesc) {
            line += "      " + doc.m_strSampleDesc;
        }
        pDC->SetTextAlign(TA_LEFT | TA_BASELINE);
        // The negative y puts the text's baseline 60 units above the plot. Trimming after the join
        // drops the separating spaces when the description is empty.
        pDC->TextOut(0, -60, text::TrimRight(line));
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->SelectObject(m_hOldFont);
    }

    if (m_bHasPeakLabels) {
        const int labelHeight = doc.m_nLabelFontHeight;
        if (m_bShowPeakLabels == 1 && m_nLabels > 0) {
            m_hOldFont = pDC->SelectObject(LabelFont(labelHeight));
            pDC->SetTextColor(m_crLabel);
            pDC->SetTextAlign(TA_LEFT | TA_TOP);
            // Slots 1 to m_nLabels are in use, so the highest index allowed is kMarkCapacity - 1.
            const int last = std::min<int>(m_nLabels, kMarkCapacity - 1);
            for (int n = 1; n <= last; ++n) {
                const size_t i = static_cast<size_t>(n);
                if (m_pnLabelY[i] < 0) {
                    continue;
                }
                DrawStandingText(*pDC, m_pnLabelX[i], m_pnLabelY[i], m_pstrLabelText[i], exporting,
                                 labelHeight);
            }
            pDC->SelectObject(m_hOldFont);
        }
        if (m_bShowBaseline == 1 && m_nBaseMarks > 0) {
            const CPen old = pDC->SelectObject(CPen{PS_SOLID, lineWidth, m_crBaseline});
            const int marks = std::min<int>(m_nBaseMarks, kMarkCapacity);
            for (int j = 0; j < marks; ++j) {
                const size_t i = static_cast<size_t>(j);
                // The whole baseline is left out when either end is at or below the lower edge, or
                // when it starts at or left of the left edge, as one opened at a scan before the
                // window does.
                if (m_pnBaseStartY[i] <= 0 || m_pnBaseStopY[i] <= 0 || m_pnBaseStartX[i] <= 0) {
                    continue;
                }
                // One stroke: from above the trace down to the baseline's start, along the
                // baseline, and back up to above the trace at its stop.
                pDC->MoveTo(m_pnBaseStartX[i], kPlot - m_pnBaseStartTraceY[i]);
                pDC->LineTo(m_pnBaseStartX[i], kPlot - m_pnBaseStartY[i]);
                pDC->LineTo(m_pnBaseStopX[i], kPlot - m_pnBaseStopY[i]);
                pDC->LineTo(m_pnBaseStopX[i], kPlot - m_pnBaseStopTraceY[i]);
            }
            pDC->SelectObject(old);
        }
        if (m_bShowRetTime == 1 && m_nRetMarks > 0) {
            m_hOldFont = pDC->SelectObject(LabelFont(labelHeight));
            pDC->SetTextColor(m_crRetTime);
            pDC->SetTextAlign(TA_LEFT | TA_TOP);
            const int marks = std::min<int>(m_nRetMarks, kMarkCapacity);
            for (int j = 0; j < marks; ++j) {
                const size_t i = static_cast<size_t>(j);
                // The peak lies below the lower edge of the zoomed window.
                if (m_pnMarkY[i] < 0) {
                    continue;
                }
                DrawStandingText(*pDC, m_pnMarkX[i], m_pnMarkY[i], m_pstrMarkText[i], exporting,
                                 labelHeight);
            }
            pDC->SelectObject(m_hOldFont);
        }
    }

    if (doc.m_bShowFileName) {
        m_hOldFont = pDC->SelectObject(PlotTextFont(10 * unit));
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        // Both lines stand below the plot's lower edge at 6000 and clear of the time numbers,
        // which start at 6025.
        pDC->TextOut(0, 6360, FileLineText(doc.GetPathName()));
        pDC->TextOut(0, 6460, doc.m_strInfo[2]); // the date and time line
        pDC->SelectObject(m_hOldFont);
    }

    {
        // The display point before the window (point 0) is never joined to
        // the trace.
        const CPen old = pDC->SelectObject(CPen{PS_SOLID, lineWidth, m_crTrace});
        const int32_t points =
            std::min<int32_t>(m_nDisplayPoints, static_cast<int32_t>(m_pPoints.size()));
        for (int32_t k = 1; k < points; ++k) {
            const CPoint p = m_pPoints[static_cast<size_t>(k)];
            // Heights grow upward and plot coordinates downward, so a height of 1500 is drawn at y
            // = 4500; values outside the square are held at its edges.
            const int y = p.y > kPlot ? 0 : (p.y < 0 ? kPlot : kPlot - p.y);
            if (k == 1) {
                pDC->MoveTo(p.x, y);
            } else {
                pDC->LineTo(p.x, y);
            }
        }
        pDC->SelectObject(old);
    }

    if (m_bShowIonBorder) {
        DrawIonBorder(pDC);
    }
    // The scale draws only the top and left axes, so the border follows to close the frame even
    // when its own switch is off.
    if (m_bShowIonScale) {
        DrawIonScale(pDC);
        DrawIonBorder(pDC);
    }
}

// Uses the scale's colour at a fixed width of 1, independent of the document's line width.
void CMSIonView::DrawIonBorder(CDC* pDC) {
    if (!pDC) {
        return;
    }
    const CPen old = pDC->SelectObject(CPen{PS_SOLID, 1, m_crScale});
    pDC->MoveTo(0, 0);
    pDC->LineTo(kPlot, 0);
    pDC->LineTo(kPlot, kPlot);
    pDC->LineTo(0, kPlot);
    pDC->LineTo(0, 0);
    pDC->SelectObject(old);
}

namespace {

std::string IonTimeScaleText(double t, double span) {
    // Spans up to 10 minutes show two decimals. Longer ones show whole minutes, with the last
    // character, the trailing point, taken off: "12." becomes "12".
    return span <= 10.0 ? CKelvorinView::FormatScaleNumber(t, 2)
                        : WithoutLastCharacter(CKelvorinView::FormatScaleNumber(t, 0));
}

// Whole abundances; a small range keeps the trailing point.
std::string IonAbundanceScaleText(double a, double range) {
    const std::string number = CKelvorinView::FormatScaleNumber(a, 0);
    return range <= 10.0 ? number : WithoutLastCharacter(number);
}

} // namespace

// Applies to the screen only; printing and export keep the mapping they already have.
void CMSIonView::FitScaleToScreen(CDC* pDC) {
    if (!pDC || !m_pDoc || pDC->IsPrinting() || m_bExporting) {
        return;
    }
    const double a0 = m_lAbundFrom;
    const double range = static_cast<double>(m_lAbundTo) - m_lAbundFrom;
    // The present m_rectPlot goes in and the new place replaces it. With no result, both the
    // rectangle and the mapping stay as they are.
    const std::optional<CRect> place =
        scale::ScreenPlotPlace(*pDC, GetClientRect(), m_rectPlot, m_bShowIonScale != 0, a0, range,
                               CKelvorinView::NiceStep(range / 7),
                               [range](double a) { return IonAbundanceScaleText(a, range); });
    if (place) {
        m_rectPlot = *place;
        scale::ApplyPlotPlace(*pDC, GetClientRect(), m_rectPlot);
    }
}

void CMSIonView::DrawIonScale(CDC* pDC) {
    if (!pDC) {
        return;
    }
    const CRect client = GetClientRect();
    // The scale keeps the client height for a metafile as well.
    const int href = pDC->IsPrinting() ? kPrintReferenceHeight : client.Height();
    const int unit = PlotUnitsPerPixel(href);

    pDC->SetTextColor(m_crScale);
    const CPen oldPen = pDC->SelectObject(CPen{PS_SOLID, 1, m_crScale});
    // m_hOldFont is a single slot shared with DrawIonChromatogram, which puts its font back before
    // calling here; a nested selection would lose the font to restore.
    m_hOldFont = pDC->SelectObject(PlotTextFont(16 * unit));

    const double t0 = m_fTimeFrom;
    const double span = static_cast<double>(m_fTimeTo) - m_fTimeFrom;
    const double a0 = m_lAbundFrom;
    // Converted before subtracting, so that the difference cannot overflow an integer type.
    const double range = static_cast<double>(m_lAbundTo) - m_lAbundFrom;
    // Numbers that would run into each other take a wider step.
    const double timeStep =
        scale::FittingStep(*pDC, t0, span, CKelvorinView::NiceStep(span / 7), true,
                           [span](double t) { return IonTimeScaleText(t, span); });
    const double abundStep =
        scale::FittingStep(*pDC, a0, range, CKelvorinView::NiceStep(range / 7), false,
                           [range](double a) { return IonAbundanceScaleText(a, range); });
    const std::optional<double> t1 = FirstScaleTick(t0, timeStep);
    const std::optional<double> a1 = FirstScaleTick(a0, abundStep);

    pDC->MoveTo(0, 0);
    pDC->LineTo(kPlot, 0);
    pDC->MoveTo(0, 0);
    pDC->LineTo(0, kPlot);

    if (client.Height() != 0 && client.Width() != 0) {
        pDC->SetTextAlign(TA_CENTER | TA_TOP);
        if (t1) {
            int ticks = 0;
            // A tick exactly at the right end is not drawn. With t0 = 2 and span = 8, a tick at 4
            // minutes lands at x = 1500.
            for (double t = *t1; t < t0 + span;) {
                const std::string text = IonTimeScaleText(t, span);
                const int x = TruncToInt((t - t0) / span * 6000.0);
                // Time ticks point up into the plot.
                pDC->MoveTo(x, kPlot);
                pDC->LineTo(x, kPlot - 5 * unit);
                // A number that would be cut at the window's edge is left out.
                if (m_bExporting || scale::TimeTextInside(*pDC, x, text)) {
                    pDC->TextOut(x, 6025, text);
                }
                // A span this short gets a single tick.
                if (span < 0.05) {
                    break;
                }
                const double next = t + timeStep;
                // Ends the loop when the step is zero, NaN or too small to change t, and caps the
                // number of ticks in any case.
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
                const std::string text = IonAbundanceScaleText(a, range);
                // Measured up from the lower edge: with a0 = 0 and range = 1000, an abundance of
                // 250 is drawn at y = 4500. These ticks point outward, and the right-aligned
                // numbers end at x = -15, so longer ones grow to the left.
                const int y = kPlot - TruncToInt((a - a0) / range * 6000.0);
                pDC->MoveTo(-10, y);
                pDC->LineTo(0, y);
                pDC->TextOut(-15, y, text);
                if (range < 0.01) {
                    break;
                }
                const double next = a + abundStep;
                // The same guard as for the time ticks: it stops on a step that does not advance,
                // and at kMaxScaleTicks.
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
