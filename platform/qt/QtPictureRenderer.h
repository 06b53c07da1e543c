// Renders a drawing as a PNG image, an SVG document or a PDF page through
// QtPainterDC: the clipboard's other formats and the command line's render.
#pragma once

#include "platform/Picture.h"

class QtPictureRenderer : public IPictureRenderer {
public:
    std::optional<Bytes> Render(const PictureRequest& request, std::string* error) override;

    // A renderer for a program without a window (the command-line tool):
    // it starts Qt's offscreen platform on first use when no Qt application
    // is running, so fonts can be measured and drawn.
    static QtPictureRenderer& Headless();

private:
    bool m_headless = false;
};
