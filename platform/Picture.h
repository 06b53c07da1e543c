// Pictures that leave the program: the clipboard picture of a view, and
// renderings of a drawing as PNG, SVG or PDF.
//
// The metafile bytes are ours (platform/wmf); the other formats need a
// painting engine, which the platform provides (platform/qt). Code above the
// platform hands over a drawing function and the size to declare.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/DrawingSurface.h"
#include "platform/Files.h"
#include "platform/wmf/PlaceableMetafile.h"

// The clipboard picture: the placeable metafile file, and the drawing it was
// recorded from, so that a platform can offer the same picture in other
// formats at the declared size (hundredths of a millimetre).
struct ClipboardPicture {
    Bytes metafile;
    MetafilePicture picture;
    int widthHundredthsMm = 12000;
    int heightHundredthsMm = 9000;
};

enum class PictureFormat { Png, Svg, Pdf };

struct PictureRequest {
    PictureFormat format = PictureFormat::Png;
    CSize pixels{1000, 750};          // the drawing surface, in device pixels
    double pixelsPerMm = 96.0 / 25.4; // declares the size: pixels / pixelsPerMm millimetres
    // Filled before drawing where given; otherwise the picture has no
    // background (PNG: transparent).
    std::optional<COLORREF> background;
    // Draws on a surface of `pixels` device pixels in the MM_TEXT mapping.
    std::function<void(CDC&)> draw;
};

class IPictureRenderer {
public:
    virtual ~IPictureRenderer() = default;
    // The file's bytes, or nullopt with the reason in *error.
    virtual std::optional<Bytes> Render(const PictureRequest& request, std::string* error) = 0;
};

// Draws a metafile picture on a surface of `pixels` device pixels the way a
// player shows a placeable metafile: the header's frame stretched over the
// surface (the drawing's own window records then apply).
void DrawPlaceablePicture(CDC& dc, const MetafilePicture& picture, CSize pixels);
