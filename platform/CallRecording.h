// A drawing surface that keeps the calls made on it, in logical units, so
// that they can be given again, one for one, to another surface: the
// window's picture drawn in bands on several threads, and the checks of
// view drawing as geometry. The drawing calls of a recorder that knows its
// device may carry the device pixels they can touch, so that a surface
// that draws only part of the picture passes over the others.
#pragma once

#include <memory>
#include <optional>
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
    // LineTo, TextOut, PatBlt: the device pixels the call may touch, where
    // the recorder knows them.
    std::optional<CRect> bounds;
};

class CallRecorder : public CDC {
public:
    // Calls go to log when one is given (so that they outlive the surface).
    explicit CallRecorder(std::shared_ptr<std::vector<DrawCall>> log = nullptr)
        : m_calls(log ? std::move(log) : std::make_shared<std::vector<DrawCall>>()) {}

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

    const std::vector<DrawCall>& Calls() const { return *m_calls; }
    void Clear() { m_calls->clear(); }

protected:
    // The device pixels that a drawing call may touch, with the state
    // current as it is made (the current position the start of a LineTo);
    // nullopt where this recorder does not know them.
    virtual std::optional<CRect> DeviceBounds(const DrawCall& /*call*/) const {
        return std::nullopt;
    }

    void DrawLine(CPoint, CPoint) override {}
    void DrawText(CPoint, const std::string&) override {}
    void FillRect(const CRect&, COLORREF) override {}

private:
    void Record(DrawCall call);

    std::shared_ptr<std::vector<DrawCall>> m_calls;
};

// Gives a recorded call to another surface.
void ReplayCall(const DrawCall& call, CDC& dc);
// Gives recorded calls, one for one, to another surface.
void ReplayCalls(const std::vector<DrawCall>& calls, CDC& dc);
// For a surface that shows only the device pixels of within: whether the
// call may touch them (a call without bounds may).
bool MayTouch(const DrawCall& call, const CRect& within);
