/*
 * Answers device queries from the fixed surface size, filters the recorded calls and computes text
 * extents by formula, so that results do not depend on installed fonts.
 */
#include "platform/testing/RecordingDC.h"

#include <cstdlib>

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
    // A mapping that flips an axis gives the corners in reverse order, so they are sorted here.
    r.NormalizeRect();
    return r;
}

std::vector<DrawCall> RecordingDC::CallsOf(DrawCall::Kind kind) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : Calls()) {
        if (c.kind == kind) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> RecordingDC::Texts() const {
    std::vector<std::string> out;
    for (const DrawCall& c : Calls()) {
        if (c.kind == DrawCall::TextOut) {
            out.push_back(c.text);
        }
    }
    return out;
}

CSize RecordingDC::MeasureText(const std::string& text) const {
    // The font height may be negative, so its magnitude counts: 5 bytes at height -20 measure 5 *
    // 20 * 6 / 10 = 60 by 20.
    const int h = std::abs(GetCurrentFont().height);
    return {static_cast<int>(text.size()) * h * 6 / 10, h};
}
