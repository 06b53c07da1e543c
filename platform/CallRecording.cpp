/*
 * Turns the calls made on a recorder into a list of DrawCall entries, and gives such a list again
 * to another surface. Each override first records its call and then makes the same call on CDC,
 * which keeps the current pen, font, colours and position up to date for later calls to read.
 * Recording comes first so that DeviceBounds still sees the state from before the call. Replay
 * depends on order: a line or text is drawn with whatever the earlier entries have selected.
 */
#include "platform/CallRecording.h"

#include <algorithm>
#include <utility>

namespace {
DrawCall Call(DrawCall::Kind kind, int x = 0, int y = 0) {
    DrawCall c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    return c;
}
} // namespace

// Asks for bounds only for the three kinds that paint. State calls and MoveTo stay without bounds,
// so MayTouch answers true for them and a filter built on it keeps the pen or colour that a later
// line needs. The call must be filled in before it comes here, as DeviceBounds may read its text,
// size or pen.
void CallRecorder::Record(DrawCall call) {
    if (call.kind == DrawCall::LineTo || call.kind == DrawCall::TextOut ||
        call.kind == DrawCall::PatBlt) {
        call.bounds = DeviceBounds(call);
    }
    m_calls->push_back(std::move(call));
}

int CallRecorder::SetMapMode(int mode) {
    DrawCall c = Call(DrawCall::SetMapMode);
    c.value = mode;
    Record(std::move(c));
    return CDC::SetMapMode(mode);
}

CSize CallRecorder::SetWindowExt(int cx, int cy) {
    Record(Call(DrawCall::SetWindowExt, cx, cy));
    return CDC::SetWindowExt(cx, cy);
}

CPoint CallRecorder::SetWindowOrg(int x, int y) {
    Record(Call(DrawCall::SetWindowOrg, x, y));
    return CDC::SetWindowOrg(x, y);
}

CSize CallRecorder::SetViewportExt(int cx, int cy) {
    Record(Call(DrawCall::SetViewportExt, cx, cy));
    return CDC::SetViewportExt(cx, cy);
}

CPoint CallRecorder::SetViewportOrg(int x, int y) {
    Record(Call(DrawCall::SetViewportOrg, x, y));
    return CDC::SetViewportOrg(x, y);
}

CPen CallRecorder::SelectObject(const CPen& pen) {
    DrawCall c = Call(DrawCall::SelectPen);
    c.pen = pen;
    Record(std::move(c));
    return CDC::SelectObject(pen);
}

CBrush CallRecorder::SelectObject(const CBrush& brush) {
    DrawCall c = Call(DrawCall::SelectBrush);
    c.brush = brush;
    Record(std::move(c));
    return CDC::SelectObject(brush);
}

CFont CallRecorder::SelectObject(const CFont& font) {
    DrawCall c = Call(DrawCall::SelectFont);
    c.font = font;
    Record(std::move(c));
    return CDC::SelectObject(font);
}

int CallRecorder::SetBkMode(int mode) {
    DrawCall c = Call(DrawCall::SetBkMode);
    c.value = mode;
    Record(std::move(c));
    return CDC::SetBkMode(mode);
}

// Replay reads color; value holds the same colour as an int.
COLORREF CallRecorder::SetTextColor(COLORREF color) {
    DrawCall c = Call(DrawCall::SetTextColor);
    c.value = static_cast<int>(color);
    c.color = color;
    Record(std::move(c));
    return CDC::SetTextColor(color);
}

COLORREF CallRecorder::SetBkColor(COLORREF color) {
    DrawCall c = Call(DrawCall::SetBkColor);
    c.color = color;
    Record(std::move(c));
    return CDC::SetBkColor(color);
}

unsigned CallRecorder::SetTextAlign(unsigned flags) {
    DrawCall c = Call(DrawCall::SetTextAlign);
    c.value = static_cast<int>(flags);
    Record(std::move(c));
    return CDC::SetTextAlign(flags);
}

int CallRecorder::SetROP2(int mode) {
    DrawCall c = Call(DrawCall::SetROP2);
    c.value = mode;
    Record(std::move(c));
    return CDC::SetROP2(mode);
}

CPoint CallRecorder::MoveTo(int x, int y) {
    Record(Call(DrawCall::MoveTo, x, y));
    return CDC::MoveTo(x, y);
}

// The pen is copied in for those who read the log; ReplayCall does not select it. The start of the
// line is not stored: it is the position current before this call.
bool CallRecorder::LineTo(int x, int y) {
    DrawCall c = Call(DrawCall::LineTo, x, y);
    c.pen = GetCurrentPen();
    c.color = GetCurrentPen().color;
    Record(std::move(c));
    return CDC::LineTo(x, y);
}

// Alignment travels in value, so that the entry alone tells how the text lies around x, y.
bool CallRecorder::TextOut(int x, int y, const std::string& text) {
    DrawCall c = Call(DrawCall::TextOut, x, y);
    c.text = text;
    c.font = GetCurrentFont();
    c.color = GetTextColor();
    c.value = static_cast<int>(GetTextAlign());
    Record(std::move(c));
    return CDC::TextOut(x, y, text);
}

bool CallRecorder::PatBlt(int x, int y, int width, int height, unsigned long rop) {
    DrawCall c = Call(DrawCall::PatBlt, x, y);
    c.cx = width;
    c.cy = height;
    c.brush = GetCurrentBrush();
    c.value = static_cast<int>(rop);
    Record(std::move(c));
    return CDC::PatBlt(x, y, width, height, rop);
}

// Passes on only the arguments of the call itself. The pen, brush, font or colour noted in a
// drawing entry is left aside, so the selecting entries before it must have been replayed on the
// same surface.
void ReplayCall(const DrawCall& c, CDC& dc) {
    switch (c.kind) {
    case DrawCall::SetMapMode:
        dc.SetMapMode(c.value);
        break;
    case DrawCall::SetWindowExt:
        dc.SetWindowExt(c.x, c.y);
        break;
    case DrawCall::SetWindowOrg:
        dc.SetWindowOrg(c.x, c.y);
        break;
    case DrawCall::SetViewportExt:
        dc.SetViewportExt(c.x, c.y);
        break;
    case DrawCall::SetViewportOrg:
        dc.SetViewportOrg(c.x, c.y);
        break;
    case DrawCall::SelectPen:
        dc.SelectObject(c.pen);
        break;
    case DrawCall::SelectBrush:
        dc.SelectObject(c.brush);
        break;
    case DrawCall::SelectFont:
        dc.SelectObject(c.font);
        break;
    case DrawCall::SetBkMode:
        dc.SetBkMode(c.value);
        break;
    case DrawCall::SetTextColor:
        dc.SetTextColor(c.color);
        break;
    case DrawCall::SetBkColor:
        dc.SetBkColor(c.color);
        break;
    case DrawCall::SetTextAlign:
        dc.SetTextAlign(static_cast<unsigned>(c.value));
        break;
    case DrawCall::SetROP2:
        dc.SetROP2(c.value);
        break;
    case DrawCall::MoveTo:
        dc.MoveTo(c.x, c.y);
        break;
    case DrawCall::LineTo:
        dc.LineTo(c.x, c.y);
        break;
    case DrawCall::TextOut:
        dc.TextOut(c.x, c.y, c.text);
        break;
    case DrawCall::PatBlt:
        dc.PatBlt(c.x, c.y, c.cx, c.cy, static_cast<unsigned long>(c.value));
        break;
    }
}

// The surface must not be a recorder that logs into this same vector: its push_back would
// invalidate the loop.
void ReplayCalls(const std::vector<DrawCall>& calls, CDC& dc) {
    for (const DrawCall& c : calls) {
        ReplayCall(c, dc);
    }
}

bool MayTouch(const DrawCall& call, const CRect& within) {
    if (!call.bounds) {
        return true;
    }
    const CRect& b = *call.bounds;
    // Edges that merely meet do not overlap: bounds from 0 to 10 miss a band from 10 to 20, since
    // 10 < 10 is false.
    return b.left < within.right && within.left < b.right && b.top < within.bottom &&
           within.top < b.bottom;
}
