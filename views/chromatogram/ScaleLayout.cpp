#include "views/chromatogram/ScaleLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "views/chromatogram/PlotText.h"

namespace scale {

namespace {

constexpr double kTimeNumberGapPixels = 2.0;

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
    // Numbers side by side need a gap between them, or "10", "20", "30"
    // read as one number: two pixels more than their advances, so little
    // that wherever the standard layout has room it keeps its steps.
    const int space =
        horizontal && std::fabs(dc.ScaleX()) > 0.0
            ? static_cast<int>(std::ceil(kTimeNumberGapPixels / std::fabs(dc.ScaleX())))
            : 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        const CSize extent = dc.GetTextExtent(text(ticks[i]));
        if (horizontal) {
            // Centred numbers: half of each reaches toward the other.
            largest = std::max(largest, (previous + extent.cx + 1) / 2 + space);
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

CRect StandardPlace(const CRect& client) {
    return CRect(client.Width() / 11, client.Height() / 12, client.Width() / 11 + client.Width(),
                 client.Height() / 12 + client.Height());
}

CRect PlaceOrStandard(const CRect& client, const CRect& place) {
    return place.IsRectEmpty() ? StandardPlace(client) : place;
}

namespace {

bool SamePlace(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The place of a plot whose edges in pixels are left, top (the plot's top)
// and bottom (the plot's bottom), its right edge where the standard layout
// puts it.
CRect PlaceFor(const CRect& client, int left, int top, int bottom) {
    const int w = client.Width();
    const double right = w / 11 + w * 6000.0 / 7200.0;
    const int extentX =
        std::max(1, static_cast<int>(std::lround((right - left) * 7200.0 / 6000.0)));
    const int extentY =
        std::max(1, static_cast<int>(std::lround((bottom - top) * 7200.0 / 6000.0)));
    return CRect(left, top, left + extentX, top + extentY);
}

} // namespace

std::optional<CRect> ScreenPlotPlace(CDC& dc, const CRect& client, const CRect& current,
                                     bool showScale, double a0, double range, double step,
                                     const TickText& text) {
    const CRect now = PlaceOrStandard(client, current);
    const bool screenMapping =
        !dc.IsPrinting() && dc.GetMapMode() == MM_ANISOTROPIC &&
        dc.GetViewportOrg().x == now.left && dc.GetViewportOrg().y == now.top &&
        dc.GetViewportExt().cx == now.Width() && dc.GetViewportExt().cy == now.Height();
    if (!screenMapping) {
        return std::nullopt;
    }
    const int w = client.Width();
    const int h = client.Height();
    if (!showScale || h <= 0 || w <= 0) {
        return CRect();
    }
    const CFont old = dc.SelectObject(PlotTextFont(16 * PlotUnitsPerPixel(h)));
    // Measured under the place being tried, from the standard one on: a
    // smaller plot changes the logical units a number spans, so the edges
    // are found again until the numbers fit (a few rounds at most). The
    // plot keeps at least half the window each way.
    const CRect standard = StandardPlace(client);
    const int standardBottom = standard.top + static_cast<int>(standard.Height() * 6000.0 / 7200.0);
    int left = standard.left;
    int top = standard.top;
    int bottom = standardBottom;
    CRect place = standard;
    for (int round = 0; round < 6; ++round) {
        ApplyPlotPlace(dc, client, place);
        const double sx = std::fabs(dc.ScaleX());
        const double sy = std::fabs(dc.ScaleY());
        const double fitting = FittingStep(dc, a0, range, step, false, text);
        // Left: the widest abundance number stands right-aligned 15 units
        // left of the axis.
        const int widest = WidestTickText(dc, a0, range, fitting, text);
        const int neededLeft = static_cast<int>(std::ceil((widest + 15) * sx)) + 1;
        // Below: the time numbers hang from 25 units under the plot.
        const int textHeight = std::abs(dc.GetTextExtent("0").cy);
        const int neededBelow = static_cast<int>(std::ceil((25 + textHeight) * sy)) + 1;
        // Above: the top abundance number rises from its tick by its height.
        int neededTop = 0;
        const std::optional<double> first = FirstScaleTick(a0, fitting);
        if (first && range > 0.0) {
            double highest = *first;
            while (highest + fitting < a0 + range && highest + fitting > highest) {
                highest += fitting;
            }
            const double y = 6000.0 - (highest - a0) / range * 6000.0;
            neededTop = static_cast<int>(std::ceil((textHeight - y) * sy)) + 1;
        }
        const int nextLeft = std::min(std::max(left, neededLeft), w / 2);
        const int nextTop = std::min(std::max(top, neededTop), h / 4);
        const int nextBottom = std::max(std::min(bottom, h - neededBelow), nextTop + h / 2);
        if (nextLeft == left && nextTop == top && nextBottom == bottom) {
            break;
        }
        left = nextLeft;
        top = nextTop;
        bottom = nextBottom;
        place = PlaceFor(client, left, top, bottom);
    }
    dc.SelectObject(old);
    return SamePlace(place, standard) ? CRect() : place;
}

void ApplyPlotPlace(CDC& dc, const CRect& client, const CRect& place) {
    const CRect p = PlaceOrStandard(client, place);
    if (dc.GetViewportOrg().x != p.left || dc.GetViewportOrg().y != p.top ||
        dc.GetViewportExt().cx != p.Width() || dc.GetViewportExt().cy != p.Height()) {
        PreparePlotMapping(dc, client, place);
    }
}

bool TimeTextInside(const CDC& dc, int x, const std::string& text) {
    const CRect surface = dc.GetClipBox();
    const int half = (dc.GetTextExtent(text).cx + 1) / 2;
    return x - half >= surface.left && x + half <= surface.right;
}

} // namespace scale
