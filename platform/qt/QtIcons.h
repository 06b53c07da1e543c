// The application's pictures, drawn in code: the toolbar buttons (bitmap 2,
// one picture per command), the application icon (2) and the About box's
// second icon (112).
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/Types.h"
#include "platform/UserInterface.h"

namespace qticons {
// The toolbar picture of a command; a null icon for a command without one.
QIcon ToolbarIcon(UINT commandId);
// Icon resources 2 (the application) and 112; a null pixmap for others.
QPixmap ResourceIcon(int number, int size = 32);
QIcon ApplicationIcon();
} // namespace qticons
