// The texts of a chromatogram plot, shared by the chromatogram and ion
// windows: the reference height from which every font height follows, the
// fonts, the file line and the upright name labels.
//
// Font heights are given in plot units (the plot is 6000 units high), derived
// from a reference height in pixels so that a text keeps its size in pixels
// whatever the window, the printer page or the metafile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/DrawingSurface.h"

// The reference heights of the printed page and of a metafile picture.
constexpr int kPrintReferenceHeight = 857;
constexpr int kMetafileReferenceHeight = 375;

// The reference height of a drawing: the client height on the screen, 375
// for a metafile, 857 when printing or previewing (that test comes last and
// wins).
int ReferenceHeight(const CDC& dc, int clientHeight, bool exporting);
// Plot units per reference pixel, 6000 / href by integer division. A window
// without client area has no height to derive fonts from; its texts take the
// metafile's reference height instead of dividing by zero.
int PlotUnitsPerPixel(int href);
// The label font height in plot units: size / href x 6000, in floating point,
// truncated (size 12 in a 400-pixel window gives 180). A zero href is
// replaced as in PlotUnitsPerPixel.
int16_t LabelFontHeight(int size, int href);

// The upright text font of the sample line, the file line and the scale.
CFont PlotTextFont(int height);
// The label font: the same face turned 90 degrees, so the text runs upward.
CFont LabelFont(int height);

// The file line: "File: " and the file's name, preceded by its directory and
// a '/' when the directory is a data directory (its name ends in ".d" or ".D").
std::string FileLineText(const std::string& path);

// Draws a name label or retention-time text standing on its anchor (x, y on
// the 0..6000 scale, 0 at the bottom). A text that would rise past the top
// of the plot is drawn from the bottom instead and y becomes 0; the caller
// keeps the moved anchor. The text is centred on x by half the width of
// "II", or by a third of the font height in a metafile (which has no device
// to measure text against).
void DrawStandingText(CDC& dc, int16_t x, int16_t& y, const std::string& text, bool exporting,
                      int labelFontHeight);

// The first tick of a scale axis strictly above the window start,
// (trunc(start / step) + 1) x step with a 32-bit quotient; nullopt when the
// step is not a positive finite number or the quotient does not fit, in
// which case that axis gets no ticks.
std::optional<double> FirstScaleTick(double start, double step);
// A scale never needs more ticks than this; the bound only stops a loop
// whose step no longer advances in floating point.
constexpr int kMaxScaleTicks = 1000;

// The mapping of every chromatogram picture: a 7200 x 7200 logical window;
// on paper a 4:3 plot as wide as the page (as high as it where the paper is
// too short for that), on the screen the client area, the plot's origin
// 1/11 in from the left and 1/12 (on paper 1/16 of the width) down. On the
// screen a place that is not empty replaces the standard one (ScaleLayout.h).
void PreparePlotMapping(CDC& dc, const CRect& client, const CRect& place = CRect());
// Fills the surface's clip box with the background colour.
void FillBackground(CDC& dc, COLORREF colour);
// A scale number with no decimals loses its trailing point: "12." -> "12".
std::string WithoutLastCharacter(std::string text);
// Truncates toward zero; values outside the int range give 0.
int TruncToInt(double v);
