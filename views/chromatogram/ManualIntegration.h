// Manual integration, the parts that both kinds of window share: the mapping
// in which a drawn baseline is read (plot units, height upward), the tablet
// line, the area text and where the result goes (the tablet when it is open,
// the window otherwise).
#pragma once

#include <cstdint>
#include <string>

#include "platform/DrawingSurface.h"

class IPlatform;

namespace integration {

// The mapping of a window's client area in which x is the plot x (0..6000)
// and y the height above the time axis on the 0..6000 scale: window extent
// 7200 x 7200, viewport extent (width, -height), origin at (width / 11,
// 11 x height / 12) (integer divisions, as the plot's own mapping). A plot
// that its scale numbers moved (the view's m_rectPlot, not empty) has its
// corner and extent instead.
void PrepareHeightUpDC(CDC& dc, const CRect& client, const CRect& place = CRect());
// A client point in that mapping (rounded as the device context rounds);
// (0, 0) for a window without client area.
CPoint HeightUpPoint(CPoint device, const CRect& client, const CRect& place = CRect());

// One tablet line: "sample\tion\tret\theight\tarea". The time (minutes) has
// 3 decimals, the height 1; the area is a signed whole number.
std::string TabletLine(const std::string& sample, const std::string& ion, double retMinutes,
                       double height, int64_t area);
// The area as the window and the tablet show it: negative when the drawn
// baseline lies above the trace.
std::string AreaText(int64_t area);

// Adds the line to the open integration tablet; false (nothing done) when
// no tablet is open.
bool AddToTablet(IPlatform* platform, const std::string& line);
bool IsTabletOpen(IPlatform* platform);

// Writes the area on the window at (x, apexHeight) in a height-up mapping:
// centred on x, standing on its baseline, lowered so that it stays inside
// the plot; font 3/2 of the label font height.
void DrawAreaText(CDC& dc, int x, int apexHeight, int64_t area, COLORREF color,
                  int labelFontHeight);

} // namespace integration
