// A window's picture drawn on the machine's cores. The view draws once, on
// the calling thread, into a list of calls, measured as the picture's own
// surface measures them; the list is then drawn in vertical bands of the
// picture at once, each band on a thread by a surface of its own clipped to
// it, which passes over the calls that cannot touch it. The pixels are
// those of the picture drawn at once.
#pragma once

#include <QImage>
#include <functional>

#include "platform/DrawingSurface.h"

// Draws on a window's picture (an image of the screen's format) as the
// window's surface draws, with smoothed lines: draw is given the surface,
// on the calling thread, and lays out the picture (the mapping, then the
// drawing). In bands where the machine has more than one core and the
// image is at the screen's own resolution (a pixel ratio of 1); bands 0
// lets the cores choose (and a picture of few texts and lines is drawn from
// its calls on the calling thread), 1 draws at once.
void DrawWindowPicture(QImage& picture, const std::function<void(CDC&)>& draw, int bands = 0);
