#include "platform/testing/RecordingDC.h"

#include <cstdlib>

namespace {
DrawCall Call(DrawCall::Kind kind, int x = 0, int y = 0) {
    DrawCall c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    return c;
}
} // namespace

int RecordingDC::SetMapMode(int mode) {
    DrawCall c = Call(DrawCall::SetMapMode);
    c.value = mode;
    m_calls->push_back(c);
    return CDC::SetMapMode(mode);
}

CSize RecordingDC::SetWindowExt(int cx, int cy) {
    m_calls->push_back(Call(DrawCall::SetWindowExt, cx, cy));
    return CDC::SetWindowExt(cx, cy);
}

CPoint RecordingDC::SetWindowOrg(int x, int y) {
    m_calls->push_back(Call(DrawCall::SetWindowOrg, x, y));
    return CDC::SetWindowOrg(x, y);
}

CSize RecordingDC::SetViewportExt(int cx, int cy) {
    m_calls->push_back(Call(DrawCall::SetViewportExt, cx, cy));
    return CDC::SetViewportExt(cx, cy);
}

CPoint RecordingDC::SetViewportOrg(int x, int y) {
    m_calls->push_back(Call(DrawCall::SetViewportOrg, x, y));
    return CDC::SetViewportOrg(x, y);
}

CPen RecordingDC::SelectObject(const CPen& pen) {
    DrawCall c = Call(DrawCall::SelectPen);
    c.pen = pen;
    m_calls->push_back(c);
    return CDC::SelectObject(pen);
}

CBrush RecordingDC::SelectObject(const CBrush& brush) {
    DrawCall c = Call(DrawCall::SelectBrush);
    c.brush = brush;
    m_calls->push_back(c);
    return CDC::SelectObject(brush);
}

CFont RecordingDC::SelectObject(const CFont& font) {
    DrawCall c = Call(DrawCall::SelectFont);
    c.font = font;
    m_calls->push_back(c);
    return CDC::SelectObject(font);
}

int RecordingDC::SetBkMode(int mode) {
    DrawCall c = Call(DrawCall::SetBkMode);
    c.value = mode;
    m_calls->push_back(c);
    return CDC::SetBkMode(mode);
}

COLORREF RecordingDC::SetTextColor(COLORREF color) {
    DrawCall c = Call(DrawCall::SetTextColor);
    c.value = static_cast<int>(color);
    c.color = color;
    m_calls->push_back(c);
    return CDC::SetTextColor(color);
}

COLORREF RecordingDC::SetBkColor(COLORREF color) {
    DrawCall c = Call(DrawCall::SetBkColor);
    c.color = color;
    m_calls->push_back(c);
    return CDC::SetBkColor(color);
}

unsigned RecordingDC::SetTextAlign(unsigned flags) {
    DrawCall c = Call(DrawCall::SetTextAlign);
    c.value = static_cast<int>(flags);
    m_calls->push_back(c);
    return CDC::SetTextAlign(flags);
}

int RecordingDC::SetROP2(int mode) {
    DrawCall c = Call(DrawCall::SetROP2);
    c.value = mode;
    m_calls->push_back(c);
    return CDC::SetROP2(mode);
}

CPoint RecordingDC::MoveTo(int x, int y) {
    m_calls->push_back(Call(DrawCall::MoveTo, x, y));
    return CDC::MoveTo(x, y);
}

bool RecordingDC::LineTo(int x, int y) {
    DrawCall c = Call(DrawCall::LineTo, x, y);
    c.pen = GetCurrentPen();
    c.color = GetCurrentPen().color;
    m_calls->push_back(c);
    return CDC::LineTo(x, y);
}

bool RecordingDC::TextOut(int x, int y, const std::string& text) {
    DrawCall c = Call(DrawCall::TextOut, x, y);
    c.text = text;
    c.font = GetCurrentFont();
    c.color = GetTextColor();
    c.value = static_cast<int>(GetTextAlign());
    m_calls->push_back(c);
    return CDC::TextOut(x, y, text);
}

bool RecordingDC::PatBlt(int x, int y, int width, int height, unsigned long rop) {
    DrawCall c = Call(DrawCall::PatBlt, x, y);
    c.cx = width;
    c.cy = height;
    c.brush = GetCurrentBrush();
    c.value = static_cast<int>(rop);
    m_calls->push_back(c);
    return CDC::PatBlt(x, y, width, height, rop);
}

int RecordingDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return m_deviceSize.cx;
    case VERTRES:
        return m_deviceSize.cy;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

CRect RecordingDC::GetClipBox() const {
    const CPoint a = DPtoLP({0, 0});
    const CPoint b = DPtoLP({m_deviceSize.cx, m_deviceSize.cy});
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    return r;
}

std::vector<DrawCall> RecordingDC::CallsOf(DrawCall::Kind kind) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : *m_calls) {
        if (c.kind == kind) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> RecordingDC::Texts() const {
    std::vector<std::string> out;
    for (const DrawCall& c : *m_calls) {
        if (c.kind == DrawCall::TextOut) {
            out.push_back(c.text);
        }
    }
    return out;
}

CSize RecordingDC::MeasureText(const std::string& text) const {
    const int h = std::abs(GetCurrentFont().height);
    return {static_cast<int>(text.size()) * h * 6 / 10, h};
}

void ReplayCalls(const std::vector<DrawCall>& calls, CDC& dc) {
    for (const DrawCall& c : calls) {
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
}
