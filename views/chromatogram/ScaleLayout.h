// Where the scale numbers of a plot go when the standard layout has no room
// for them: in a narrow or tiled window, or with six or more digits on the
// abundance axis.
//
// Where the standard layout fits, nothing here changes the picture. Where it
// does not, no number is clipped or drawn over another: the tick step of an
// axis is widened (1, 2, 5 x 10^n) until neighbouring numbers stand apart,
// and on the screen the plot moves in from the window's edges until the
// widest abundance number and the time numbers lie inside the window.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/DrawingSurface.h"

namespace scale {

// The text of the number at a tick.
using TickText = std::function<std::string(double)>;

// The step at which the numbers of an axis, drawn in the surface's current
// font, do not run into one another: step itself where they already stand
// apart, else the next step of 1, 2 or 5 x 10^n that lets them. Along the
// time axis (horizontal) the widths count, along the abundance axis the
// heights. start and span are the axis window.
double FittingStep(const CDC& dc, double start, double span, double step, bool horizontal,
                   const TickText& text);

// The widest of the numbers of an axis at step, in logical units.
int WidestTickText(const CDC& dc, double start, double span, double step, const TickText& text);

// Where a plot sits on the screen: the viewport origin (left, top) and
// extent (Width(), Height()) of its 7200-unit window. The empty rectangle
// stands for the standard place, origin (W / 11, H / 12), extent W x H.
CRect StandardPlace(const CRect& client);
CRect PlaceOrStandard(const CRect& client, const CRect& place);

// The place for a screen drawing of a plot whose abundance axis shows
// a0 .. a0 + range at step (before widening): the empty rectangle where the
// standard place has room for every number, else a plot moved right (for
// the widest abundance number), down (for the top one) or up from the
// bottom (for the time numbers), its right edge kept. nullopt when the
// surface does not have the mapping of current (a picture drawn with a
// mapping of its own keeps it). Measured in the scale font of the client
// height.
std::optional<CRect> ScreenPlotPlace(CDC& dc, const CRect& client, const CRect& current,
                                     bool showScale, double a0, double range, double step,
                                     const TickText& text);

// Sets the screen mapping of a place, unless the surface has it already.
void ApplyPlotPlace(CDC& dc, const CRect& client, const CRect& place);

// True when a time number centred at x (logical) stays inside the surface.
bool TimeTextInside(const CDC& dc, int x, const std::string& text);

} // namespace scale
