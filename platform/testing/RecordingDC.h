// A drawing surface that records every call in logical units, so that view
// drawing can be checked as geometry, without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DrawingSurface.h"

struct DrawCall {
    enum Kind {
        SetMapMode,
        SetWindowExt,
        SetWindowOrg,
        SetViewportExt,
        SetViewportOrg,
        SelectPen,
        SelectBrush,
        SelectFont,
        SetBkMode,
        SetTextColor,
        SetBkColor,
        SetTextAlign,
        SetROP2,
        MoveTo,
        LineTo,
        TextOut,
        PatBlt,
    };
    Kind kind = MoveTo;
    int x = 0, y = 0;   // point, extent or origin; PatBlt: corner
    int cx = 0, cy = 0; // PatBlt: size
    int value = 0;      // mode, alignment, colour
    std::string text;   // TextOut
    CPen pen;           // SelectPen
    CBrush brush;       // SelectBrush
    CFont font;         // SelectFont, and the font current at a TextOut
    COLORREF color = 0; // the text colour at a TextOut, the pen colour at a LineTo
};

class RecordingDC : public CDC {
public:
    // A surface of the given device size (pixels) that says whether it prints.
    // Calls go to log when one is given (so that they outlive the surface).
    explicit RecordingDC(CSize deviceSize = {800, 600}, bool printing = false,
                         bool metafile = false,
                         std::shared_ptr<std::vector<DrawCall>> log = nullptr)
        : m_calls(log ? std::move(log) : std::make_shared<std::vector<DrawCall>>()),
          m_deviceSize(deviceSize), m_printing(printing), m_metafile(metafile) {}

    int SetMapMode(int mode) override;
    CSize SetWindowExt(int cx, int cy) override;
    CPoint SetWindowOrg(int x, int y) override;
    CSize SetViewportExt(int cx, int cy) override;
    CPoint SetViewportOrg(int x, int y) override;
    CPen SelectObject(const CPen& pen) override;
    CBrush SelectObject(const CBrush& brush) override;
    CFont SelectObject(const CFont& font) override;
    int SetBkMode(int mode) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    unsigned SetTextAlign(unsigned flags) override;
    int SetROP2(int mode) override;
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    bool TextOut(int x, int y, const std::string& text) override;
    bool PatBlt(int x, int y, int width, int height, unsigned long rop) override;

    int GetDeviceCaps(int index) const override;
    CRect GetClipBox() const override;
    bool IsPrinting() const override { return m_printing; }
    bool IsMetafile() const override { return m_metafile; }

    const std::vector<DrawCall>& Calls() const { return *m_calls; }
    std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
    std::vector<std::string> Texts() const;
    void Clear() { m_calls->clear(); }

    // Text extent: a fixed-pitch model, each character 0.6 of the font height
    // wide and the full height high (in logical units).
    CSize MeasureText(const std::string& text) const override;

protected:
    void DrawLine(CPoint, CPoint) override {}
    void DrawText(CPoint, const std::string&) override {}
    void FillRect(const CRect&, COLORREF) override {}

private:
    std::shared_ptr<std::vector<DrawCall>> m_calls;
    CSize m_deviceSize;
    bool m_printing;
    bool m_metafile;
};

// Gives recorded calls, one for one, to another surface.
void ReplayCalls(const std::vector<DrawCall>& calls, CDC& dc);
