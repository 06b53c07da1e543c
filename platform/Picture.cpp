/*
 * Lets each axis scale on its own so the header's frame fills the surface before the picture's
 * drawing function runs.
 */
#include "platform/Picture.h"

void DrawPlaceablePicture(CDC& dc, const MetafilePicture& picture, CSize pixels) {
    const PlaceableHeader& h = picture.header;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(pixels.cx, pixels.cy);
    dc.SetWindowOrg(h.left, h.top);
    dc.SetWindowExt(h.right - h.left, h.bottom - h.top);
    if (picture.draw) {
        picture.draw(dc);
    }
}
