/*
 * Keeps the drawing state of a device context and converts between logical and device coordinates.
 * The setters and selectors store a new value and hand back the old one, so a caller can restore
 * it afterwards. Mapping is worked out from the stored origins and extents at each call, so a
 * change takes effect on the next conversion. Drawing calls pass logical coordinates on to the
 * primitives of a derived surface, which also measures the text that tab layout depends on.
 */
#include "platform/DrawingSurface.h"

#include <algorithm>
#include <cmath>

CFont CFont::Create(int height, int escapement, int weight, unsigned char pitchAndFamily,
                    const std::string& faceName) {
    CFont f;
    f.height = height;
    f.escapement = escapement;
    // One angle serves both fields, so the characters turn with their baseline.
    f.orientation = escapement;
    f.weight = weight;
    f.pitchAndFamily = pitchAndFamily;
    f.faceName = faceName;
    return f;
}

int CDC::SetMapMode(int mode) {
    const int old = m_mapMode;
    m_mapMode = mode;
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize old = m_windowExt;
    m_windowExt = {cx, cy};
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint old = m_windowOrg;
    m_windowOrg = {x, y};
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize old = m_viewportExt;
    m_viewportExt = {cx, cy};
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint old = m_viewportOrg;
    m_viewportOrg = {x, y};
    return old;
}

double CDC::ScaleX() const {
    // The zero test prevents a division by zero; such an extent maps one to one instead.
    if (m_mapMode != MM_ANISOTROPIC || m_windowExt.cx == 0) {
        return 1.0;
    }
    return static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
}

double CDC::ScaleY() const {
    if (m_mapMode != MM_ANISOTROPIC || m_windowExt.cy == 0) {
        return 1.0;
    }
    return static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
}

CPoint CDC::LPtoDP(CPoint p) const {
    if (m_mapMode != MM_ANISOTROPIC) {
        // Only the origins count here; the stored extents have no effect outside MM_ANISOTROPIC.
        return {p.x - m_windowOrg.x + m_viewportOrg.x, p.y - m_windowOrg.y + m_viewportOrg.y};
    }
    // With window origin 100 and extent 1000, viewport origin 20 and extent 500, x = 300 gives 200
    // * 0.5 + 20 = 120.
    const double x = (p.x - m_windowOrg.x) * ScaleX() + m_viewportOrg.x;
    const double y = (p.y - m_windowOrg.y) * ScaleY() + m_viewportOrg.y;
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

CPoint CDC::DPtoLP(CPoint p) const {
    if (m_mapMode != MM_ANISOTROPIC) {
        return {p.x - m_viewportOrg.x + m_windowOrg.x, p.y - m_viewportOrg.y + m_windowOrg.y};
    }
    const double sx = ScaleX();
    const double sy = ScaleY();
    // A viewport extent of zero makes the scale zero, which has no inverse, so every device point
    // then goes to the window origin.
    const double x = sx != 0 ? (p.x - m_viewportOrg.x) / sx + m_windowOrg.x : m_windowOrg.x;
    const double y = sy != 0 ? (p.y - m_viewportOrg.y) / sy + m_windowOrg.y : m_windowOrg.y;
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

CPen CDC::SelectObject(const CPen& pen) {
    const CPen old = m_pen;
    m_pen = pen;
    return old;
}

CBrush CDC::SelectObject(const CBrush& brush) {
    const CBrush old = m_brush;
    m_brush = brush;
    return old;
}

CFont CDC::SelectObject(const CFont& font) {
    const CFont old = m_font;
    m_font = font;
    return old;
}

int CDC::SetBkMode(int mode) {
    const int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    const COLORREF old = m_textColor;
    m_textColor = color;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF old = m_bkColor;
    m_bkColor = color;
    return old;
}

unsigned CDC::SetTextAlign(unsigned flags) {
    const unsigned old = m_textAlign;
    m_textAlign = flags;
    return old;
}

int CDC::SetROP2(int mode) {
    const int old = m_rop2;
    m_rop2 = mode;
    return old;
}

CPoint CDC::MoveTo(int x, int y) {
    const CPoint old = m_position;
    m_position = {x, y};
    return old;
}

bool CDC::LineTo(int x, int y) {
    // Drawn before the position moves, since the line starts at the old one.
    DrawLine(m_position, {x, y});
    m_position = {x, y};
    return true;
}

bool CDC::TextOut(int x, int y, const std::string& text) {
    DrawText({x, y}, text);
    return true;
}

CSize CDC::TabbedTextOut(int x, int y, const std::string& text, const std::vector<int>& tabStops,
                         int nTabOrigin) {
    int at = x;
    int height = 0;
    size_t begin = 0;
    while (true) {
        const size_t tab = text.find('\t', begin);
        const std::string field =
            text.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin);
        // Leading or adjacent tabs give empty fields, which draw nothing and add no height.
        if (!field.empty()) {
            TextOut(at, y, field);
            const CSize extent = GetTextExtent(field);
            at += extent.cx;
            height = std::max(height, extent.cy);
        }
        if (tab == std::string::npos) {
            break;
        }
        int next = at + GetTextExtent(" ").cx;
        for (int stop : tabStops) {
            // The first match wins, so the stops must ascend. Text ending exactly on a stop moves
            // on: with origin 10 and stops 50 and 100, text ending at 60 goes to 110.
            if (nTabOrigin + stop > at) {
                next = nTabOrigin + stop;
                break;
            }
        }
        at = next;
        begin = tab + 1;
    }
    // The width includes the gap left by a trailing tab; a line of tabs alone has height 0.
    return {at - x, height};
}

CSize CDC::GetTextExtent(const std::string& text) const {
    return MeasureText(text);
}

bool CDC::PatBlt(int x, int y, int width, int height, unsigned long rop) {
    (void)rop;
    FillRect(CRect(x, y, x + width, y + height), m_brush.color);
    return true;
}
