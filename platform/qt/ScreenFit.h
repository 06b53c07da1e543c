// Top-level windows that fit the screen they open on: never larger than its
// available area (without panels and docks), never partly off it.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace screenfit {

// The frame rectangle for a window that would like the given frame, moved
// and shrunk into the available area of the screen that holds most of it
// (the primary screen when none does).
QRect FitFrame(const QRect& wanted);
// Gives a top-level window the size it would like, fitted to the screen and
// centred on it, with room for the window manager's frame.
void ResizeToFit(QWidget* window, QSize wanted);

} // namespace screenfit
