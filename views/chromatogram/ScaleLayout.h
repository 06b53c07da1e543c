// Where the scale numbers of a plot go when the standard layout has no room
// for them: in a narrow or tiled window, or with six or more digits on the
// abundance axis.
//
// Where the standard layout fits, nothing here changes the picture. Where it
// does not, no number is clipped or drawn over another: the tick step of an
// axis is widened (1, 2, 5 x 10^n) until neighbouring numbers stand apart,
// and on the screen the plot moves right until the widest abundance number
// lies inside the window.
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

// The left edge of the plot on the screen, in pixels, for a client width
// and the widest abundance number (logical units of the standard mapping):
// the standard width / 11 when the number fits to the left of the plot,
// else just enough room for it.
int PlotLeftForScale(const CDC& dc, int clientWidth, int widestText);

// The plot's left edge for a screen drawing of a plot whose abundance axis
// shows a0 .. a0 + range at step (before widening): 0 for the standard
// layout, else the moved edge in pixels. nullopt when the surface does not
// have the screen mapping (a picture drawn with a mapping of its own keeps
// it). The scale font of the client height is used for measuring.
std::optional<int> ScreenPlotLeft(CDC& dc, const CRect& client, bool showScale, double a0,
                                  double range, double step, const TickText& text);

// Sets the screen mapping for a plot starting at left, unless the surface
// has it already.
void MovePlotLeft(CDC& dc, const CRect& client, int left);

// The horizontal viewport extent that keeps the plot's right edge where the
// standard mapping puts it when the plot starts at left.
int PlotExtentX(int clientWidth, int left);

// True when a time number centred at x (logical) stays inside the surface.
bool TimeTextInside(const CDC& dc, int x, const std::string& text);

} // namespace scale
