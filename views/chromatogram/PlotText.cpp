#include "views/chromatogram/PlotText.h"

#include "views/chromatogram/ScaleLayout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPlot = 6000;
// The face name names no installed font; the family picks a fixed-pitch one.
constexpr const char* kFaceName = "Label";
} // namespace

int ReferenceHeight(const CDC& dc, int clientHeight, bool exporting) {
    int href = clientHeight;
    if (exporting) {
        href = kMetafileReferenceHeight;
    }
    if (dc.IsPrinting()) {
        href = kPrintReferenceHeight;
    }
    return href;
}

int PlotUnitsPerPixel(int href) {
    return kPlot / (href > 0 ? href : kMetafileReferenceHeight);
}

int16_t LabelFontHeight(int size, int href) {
    const int h = href > 0 ? href : kMetafileReferenceHeight;
    const double height = static_cast<double>(size) / h * 6000.0;
    if (!(height > -32768.0 && height < 32768.0)) {
        return 0;
    }
    return static_cast<int16_t>(height);
}

CFont PlotTextFont(int height) {
    return CFont::Create(height, 0, FW_NORMAL, FF_MODERN, kFaceName);
}

CFont LabelFont(int height) {
    return CFont::Create(height, 900, FW_NORMAL, FF_MODERN, kFaceName);
}

std::string FileLineText(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const bool dataDirectory =
        dir.size() >= 2 && dir[dir.size() - 2] == '.' && (dir.back() == 'd' || dir.back() == 'D');
    if (!dataDirectory) {
        return "File: " + file;
    }
    const size_t parent = dir.rfind('/');
    const std::string dirName = parent == std::string::npos ? dir : dir.substr(parent + 1);
    return "File: " + dirName + "/" + file;
}

void DrawStandingText(CDC& dc, int16_t x, int16_t& y, const std::string& text, bool exporting,
                      int labelFontHeight) {
    // Upright, a character of a fixed-pitch face is about half as wide as
    // the font is high: the text rises about length x height / 2.
    const int h = dc.GetTextExtent("x").cy;
    const int length = static_cast<int>(text.size());
    if (y > kPlot - (length * h) / 2) {
        y = 0;
    }
    const int dx = exporting ? labelFontHeight / 3 : dc.GetTextExtent("II").cx / 2;
    // The text starts 18 units above its anchor.
    dc.TextOut(x - dx, 5982 - y, text);
}

std::optional<double> FirstScaleTick(double start, double step) {
    if (!(step > 0.0) || !std::isfinite(step)) {
        return std::nullopt;
    }
    const double quotient = start / step;
    if (!(quotient > -2147483648.0 && quotient < 2147483647.0)) {
        return std::nullopt;
    }
    return (static_cast<double>(static_cast<int32_t>(quotient)) + 1.0) * step;
}

void PreparePlotMapping(CDC& dc, const CRect& client, const CRect& place) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(7200, 7200);
    if (dc.IsPrinting()) {
        // On paper shorter than 3/4 of its width (A4 landscape is 0.707)
        // a picture as wide as the page would run off the bottom, taking the
        // file line with it, so there the page height decides the width.
        int horz = dc.GetDeviceCaps(HORZRES);
        const int vert = dc.GetDeviceCaps(VERTRES);
        if (vert > 0 && vert < 3 * horz / 4) {
            horz = vert * 4 / 3;
        }
        dc.SetViewportExt(horz, 3 * horz / 4);
        dc.SetViewportOrg(horz / 11, horz / 16);
    } else {
        // On the screen the plot stretches with the window, unless its
        // scale numbers needed it moved in from the edges.
        const CRect p = scale::PlaceOrStandard(client, place);
        dc.SetViewportExt(p.Width(), p.Height());
        dc.SetViewportOrg(p.left, p.top);
    }
}

void FillBackground(CDC& dc, COLORREF colour) {
    const CBrush old = dc.SelectObject(CBrush{colour});
    const CRect box = dc.GetClipBox();
    dc.PatBlt(box.left, box.top, box.Width(), box.Height(), PATCOPY);
    dc.SelectObject(old);
}

std::string WithoutLastCharacter(std::string text) {
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

int TruncToInt(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) {
        return 0;
    }
    return static_cast<int>(v);
}
