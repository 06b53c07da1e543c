// The drawing surface: a device context in the manner of the old window
// system, with its anisotropic mapping, pens, brushes, fonts with escapement,
// text alignment and extent, lines, pattern fills and the NOT-XOR raster
// operation used for rubber lines.
//
// CDC keeps the state (mapping, selected objects, colours, modes, current
// position) and does the logical-to-device arithmetic; a concrete surface
// (QPainter on screen and printer, the metafile recorder, the recording
// surface of the tests) implements the primitives below. Drawing code works in
// logical units only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment flags.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned TA_HORZ_MASK = 6;
constexpr unsigned TA_VERT_MASK = 24;

// Raster operations.
constexpr int R2_NOT = 6;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;
constexpr unsigned long PATCOPY = 0x00F00021UL;

// Font weights and pitch-and-family values.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr unsigned char DEFAULT_PITCH = 0;
constexpr unsigned char FIXED_PITCH = 1;
constexpr unsigned char VARIABLE_PITCH = 2;
constexpr unsigned char FF_DONTCARE = 0x00;
constexpr unsigned char FF_ROMAN = 0x10;
constexpr unsigned char FF_SWISS = 0x20;
constexpr unsigned char FF_MODERN = 0x30;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

struct CPen {
    int style = PS_SOLID;
    int width = 1; // logical units; 0 means one device pixel
    COLORREF color = 0;
    friend bool operator==(const CPen&, const CPen&) = default;
};

struct CBrush {
    COLORREF color = RGB(255, 255, 255);
    friend bool operator==(const CBrush&, const CBrush&) = default;
};

// A logical font as CreateFont describes it.
struct CFont {
    int height = 0;      // logical units; > 0 cell height, < 0 character height
    int width = 0;       // 0: the font's own aspect
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int orientation = 0; // tenths of a degree
    int weight = FW_NORMAL;
    unsigned char italic = 0;
    unsigned char underline = 0;
    unsigned char strikeOut = 0;
    unsigned char charSet = 0;
    unsigned char outPrecision = 0;
    unsigned char clipPrecision = 0;
    unsigned char quality = 0;
    unsigned char pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::string faceName;

    // The common form: height, escapement/orientation, weight,
    // pitch-and-family and face name; everything else default.
    static CFont Create(int height, int escapement, int weight, unsigned char pitchAndFamily,
                        const std::string& faceName);
    friend bool operator==(const CFont&, const CFont&) = default;
};

class CDC {
public:
    virtual ~CDC() = default;

    // Every operation is virtual: a recording surface overrides it, calls the
    // base (which keeps the state) and records the call; a pixel surface
    // implements the four primitives at the end.

    // --- Mapping -------------------------------------------------------------
    virtual int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    virtual CSize SetWindowExt(int cx, int cy);
    virtual CPoint SetWindowOrg(int x, int y);
    virtual CSize SetViewportExt(int cx, int cy);
    virtual CPoint SetViewportOrg(int x, int y);
    CSize GetWindowExt() const { return m_windowExt; }
    CPoint GetWindowOrg() const { return m_windowOrg; }
    CSize GetViewportExt() const { return m_viewportExt; }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    // Logical to device and back, by the current mapping (rounded to the
    // nearest unit). In MM_TEXT one logical unit is one device pixel.
    CPoint LPtoDP(CPoint p) const;
    CPoint DPtoLP(CPoint p) const;
    // Device units per logical unit.
    double ScaleX() const;
    double ScaleY() const;

    // --- Device ----------------------------------------------------------------
    virtual int GetDeviceCaps(int index) const = 0;
    // The clipping rectangle in logical units (the whole surface when none is set).
    virtual CRect GetClipBox() const = 0;
    virtual bool IsPrinting() const { return false; }
    // True for a surface that records a metafile.
    virtual bool IsMetafile() const { return false; }

    // --- Objects and modes ---------------------------------------------------
    // Each Select returns the object that was selected before, so that code
    // can select it back, as with the old device context.
    virtual CPen SelectObject(const CPen& pen);
    virtual CBrush SelectObject(const CBrush& brush);
    virtual CFont SelectObject(const CFont& font);
    const CPen& GetCurrentPen() const { return m_pen; }
    const CBrush& GetCurrentBrush() const { return m_brush; }
    const CFont& GetCurrentFont() const { return m_font; }

    virtual int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    virtual COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    virtual COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    virtual unsigned SetTextAlign(unsigned flags);
    unsigned GetTextAlign() const { return m_textAlign; }
    virtual int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }

    // --- Drawing ---------------------------------------------------------------
    virtual CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    // Draws from the current position to (x, y) with the selected pen and the
    // raster operation; (x, y) becomes the current position.
    virtual bool LineTo(int x, int y);
    bool LineTo(CPoint p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_position; }
    // Text at (x, y) by the alignment, in the selected font and text colour.
    virtual bool TextOut(int x, int y, const std::string& text);
    // Text at (x, y), left-aligned, with each tab character moving on to the
    // first tab stop right of the text so far. The stops are logical x
    // positions counted from nTabOrigin; past the last stop a tab counts as
    // one blank. Returns the extent of the whole line.
    CSize TabbedTextOut(int x, int y, const std::string& text, const std::vector<int>& tabStops,
                        int nTabOrigin);
    // Width and height of the text in the selected font, in logical units,
    // as if it were not rotated.
    virtual CSize GetTextExtent(const std::string& text) const;
    // Fills the rectangle with the selected brush (PATCOPY).
    virtual bool PatBlt(int x, int y, int width, int height, unsigned long rop);

protected:
    // Primitives of a pixel surface, in logical coordinates with the state
    // above current.
    virtual void DrawLine(CPoint from, CPoint to) = 0;
    virtual void DrawText(CPoint at, const std::string& text) = 0;
    virtual CSize MeasureText(const std::string& text) const = 0;
    virtual void FillRect(const CRect& rect, COLORREF color) = 0;

private:
    int m_mapMode = MM_TEXT;
    CSize m_windowExt{1, 1};
    CPoint m_windowOrg{0, 0};
    CSize m_viewportExt{1, 1};
    CPoint m_viewportOrg{0, 0};
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    int m_bkMode = OPAQUE;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    int m_rop2 = R2_COPYPEN;
    CPoint m_position{0, 0};
};
