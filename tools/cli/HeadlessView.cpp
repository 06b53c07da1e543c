/*
 * Puts a chromatogram view on a session's loaded document with no screen behind it, and turns
 * option texts into numbers and time ranges. The constructor attaches the view to the document and
 * the destructor detaches it, so the session has to outlive the object.
 */
#include "tools/cli/HeadlessView.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
IPictureRenderer* g_renderer = nullptr;
} // namespace

void SetPictureRenderer(IPictureRenderer* renderer) {
    g_renderer = renderer;
}

IPictureRenderer* PictureRenderer() {
    return g_renderer;
}

HeadlessView::HeadlessView(DocumentSession& session, CSize client)
    : m_doc(session.Document()), m_window(client), m_view(session.Settings()) {
    // The view keeps a pointer to m_window, which is declared before m_view and so is destroyed
    // after it.
    m_view.m_pWindow = &m_window;
    m_doc.AddView(&m_view);
    m_view.OnInitialUpdate();
    // The session has loaded the file: the first paint does not load again.
    m_view.m_strLoadedPath = m_doc.GetPathName();
    if (m_doc.m_bSolventExclOnOpen && !m_doc.m_bMassSpec) {
        m_view.ApplySolventExclusion();
    }
    m_doc.PrepareDisplayTrace();
}

HeadlessView::~HeadlessView() {
    m_doc.RemoveView(&m_view);
}

void HeadlessView::Paint(CDC& dc) {
    m_view.OnEraseBkgnd(&dc);
    m_view.OnPrepareDC(&dc);
    m_view.OnDraw(&dc);
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod never clears errno, so an old error would reject a good number. "1e999" fails on
    // errno, "12x" on the character left at end.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::pair<float, float>> ParseTimeRange(const std::string& text) {
    // The first colon splits: "1:2:3" leaves "2:3" as the second number, which fails, and "5:"
    // leaves an empty one, which fails too.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<double> from = ParseNumber(text.substr(0, colon));
    const std::optional<double> to = ParseNumber(text.substr(colon + 1));
    if (!from || !to) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<float>(*from), static_cast<float>(*to));
}
