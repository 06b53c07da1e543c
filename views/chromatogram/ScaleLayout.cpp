#include "views/chromatogram/ScaleLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "views/chromatogram/PlotText.h"

namespace scale {

namespace {

// The ticks an axis draws at step: from the first tick above the window
// start up to its end, as the scale loops visit them.
std::vector<double> Ticks(double start, double span, double step) {
    std::vector<double> ticks;
    const std::optional<double> first = FirstScaleTick(start, step);
    if (!first) {
        return ticks;
    }
    for (double t = *first; t < start + span && ticks.size() < kMaxScaleTicks;) {
        ticks.push_back(t);
        const double next = t + step;
        if (!(next > t)) {
            break;
        }
        t = next;
    }
    return ticks;
}

// The next step of the 1-2-5 series above step.
double WiderStep(double step) {
    const double decade = std::pow(10.0, std::floor(std::log10(step)));
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0}) {
        if (m * decade > step * (1.0 + 1e-9)) {
            return m * decade;
        }
    }
    return step * 2.0;
}

bool NumbersStandApart(const CDC& dc, double start, double span, double step, bool horizontal,
                       const TickText& text) {
    const std::vector<double> ticks = Ticks(start, span, step);
    if (ticks.size() < 2) {
        return true;
    }
    // The distance between neighbouring ticks in logical units; every step
    // is the same, so the widest pair decides.
    const double distance = step / span * 6000.0;
    int largest = 0;
    int previous = horizontal ? dc.GetTextExtent(text(ticks[0])).cx : 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        const CSize extent = dc.GetTextExtent(text(ticks[i]));
        if (horizontal) {
            // Centred numbers: half of each reaches toward the other.
            largest = std::max(largest, (previous + extent.cx + 1) / 2);
            previous = extent.cx;
        } else {
            largest = std::max(largest, std::abs(extent.cy));
        }
    }
    return distance >= largest;
}

} // namespace

double FittingStep(const CDC& dc, double start, double span, double step, bool horizontal,
                   const TickText& text) {
    if (!(step > 0.0) || !(span > 0.0) || !std::isfinite(step) || !std::isfinite(span)) {
        return step;
    }
    double fitting = step;
    // Seven ticks at most to begin with; a few widenings reach one number.
    for (int tries = 0; tries < 12; ++tries) {
        if (NumbersStandApart(dc, start, span, fitting, horizontal, text)) {
            return fitting;
        }
        fitting = WiderStep(fitting);
    }
    return fitting;
}

int WidestTickText(const CDC& dc, double start, double span, double step, const TickText& text) {
    int widest = 0;
    if (!(span > 0.0)) {
        return widest;
    }
    for (double t : Ticks(start, span, step)) {
        widest = std::max(widest, dc.GetTextExtent(text(t)).cx);
    }
    return widest;
}

int PlotLeftForScale(const CDC& dc, int clientWidth, int widestText) {
    const int standard = clientWidth / 11;
    // The number stands right-aligned 15 units left of the axis.
    const double needed = std::ceil((widestText + 15) * std::fabs(dc.ScaleX()));
    if (needed <= standard) {
        return standard;
    }
    // Never more than half the window: a plot must remain.
    return std::min(static_cast<int>(needed) + 2, clientWidth / 2);
}

std::optional<int> ScreenPlotLeft(CDC& dc, const CRect& client, bool showScale, double a0,
                                  double range, double step, const TickText& text) {
    const bool screenMapping = !dc.IsPrinting() && dc.GetMapMode() == MM_ANISOTROPIC &&
                               dc.GetViewportExt().cy == client.Height() &&
                               dc.GetViewportOrg().y == client.Height() / 12;
    if (!screenMapping) {
        return std::nullopt;
    }
    if (!showScale || client.Height() <= 0 || client.Width() <= 0) {
        return 0;
    }
    const CFont old = dc.SelectObject(PlotTextFont(16 * PlotUnitsPerPixel(client.Height())));
    // Measured under the mapping being tried, from the standard one on: a
    // narrower plot changes the logical units a number spans, so the edge
    // is found again until the number fits (a few rounds at most).
    const int standard = client.Width() / 11;
    int left = standard;
    for (int round = 0; round < 6; ++round) {
        MovePlotLeft(dc, client, left);
        const double fitting = FittingStep(dc, a0, range, step, false, text);
        const int needed =
            PlotLeftForScale(dc, client.Width(), WidestTickText(dc, a0, range, fitting, text));
        if (needed <= left) {
            break;
        }
        left = needed;
    }
    dc.SelectObject(old);
    return left <= standard ? 0 : left;
}

void MovePlotLeft(CDC& dc, const CRect& client, int left) {
    const int origin = std::max(left, client.Width() / 11);
    if (dc.GetViewportOrg().x != origin ||
        dc.GetViewportExt().cx != PlotExtentX(client.Width(), origin)) {
        PreparePlotMapping(dc, client, origin);
    }
}

int PlotExtentX(int clientWidth, int left) {
    const int standard = clientWidth / 11;
    if (left <= standard) {
        return clientWidth;
    }
    // The plot (6000 of the 7200 units) ends where the standard one ends.
    const double right = standard + clientWidth * 6000.0 / 7200.0;
    return std::max(1, static_cast<int>(std::lround((right - left) * 7200.0 / 6000.0)));
}

bool TimeTextInside(const CDC& dc, int x, const std::string& text) {
    const CRect surface = dc.GetClipBox();
    const int half = (dc.GetTextExtent(text).cx + 1) / 2;
    return x - half >= surface.left && x + half <= surface.right;
}

} // namespace scale
