#include "views/chromatogram/IntegrationTabletDlg.h"

#include <algorithm>
#include <cstdint>

#include "platform/DrawingSurface.h"
#include "platform/Framework.h"

namespace {

// The printout keeps the tablet's layout - tab stops at 250, 300, 450 and 600
// from an origin of 100, a line every 45 - in units of 1/120 inch, the
// printer resolution that layout was made for: a 10-point font fits its
// narrowest column (the ion) and its line spacing, whatever the printer's
// own resolution.
constexpr int kPrintUnitsPerInch = 120;
const std::vector<int> kPrintTabStops = {250, 300, 450, 600};
constexpr int kPrintTabOrigin = 100;
constexpr int kPrintLineSpacing = 45;
constexpr int kPrintFontHeight = -(10 * kPrintUnitsPerInch / 72);

} // namespace

CIntegrationTabletDlg* CIntegrationTabletDlg::Open(IPlatform* platform,
                                                   std::function<void()> onClosed) {
    auto* tablet = new CIntegrationTabletDlg;
    tablet->m_onClosed = std::move(onClosed);
    if (!tablet->Create(platform)) {
        tablet->m_onClosed = nullptr;
        delete tablet;
        return nullptr;
    }
    return tablet;
}

bool CIntegrationTabletDlg::OnCommand(int id) {
    switch (id) {
    case IDC_DELETE:
        OnDelete();
        return true;
    case IDC_COPY:
        OnCopy();
        return true;
    case IDC_PRINT:
        OnPrint();
        return true;
    default:
        return false;
    }
}

void CIntegrationTabletDlg::NotifyClosed() {
    std::function<void()> closed = std::move(m_onClosed);
    m_onClosed = nullptr;
    if (closed) {
        closed();
    }
}

void CIntegrationTabletDlg::OnCancel() {
    NotifyClosed();
    // The window may go at once, and this object with it.
    EndDialog(IDCANCEL);
}

void CIntegrationTabletDlg::OnDestroy() {
    NotifyClosed();
    delete this;
}

void CIntegrationTabletDlg::AddLine(const std::string& line) {
    if (m_pWindow) {
        m_pWindow->ListAddString(IDC_TABLET_LIST, line);
    }
}

std::vector<std::string> CIntegrationTabletDlg::Lines() const {
    std::vector<std::string> lines;
    if (!m_pWindow) {
        return lines;
    }
    const int count = m_pWindow->ListGetCount(IDC_TABLET_LIST);
    for (int i = 0; i < count; ++i) {
        lines.push_back(m_pWindow->ListGetText(IDC_TABLET_LIST, i));
    }
    return lines;
}

void CIntegrationTabletDlg::OnDelete() {
    if (!m_pWindow) {
        return;
    }
    const std::vector<int> selected = m_pWindow->ListGetSelItems(IDC_TABLET_LIST);
    if (selected.empty()) {
        m_pWindow->ListResetContent(IDC_TABLET_LIST);
        return;
    }
    // From the last, so that the indices still to go stay where they are.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        m_pWindow->ListDeleteString(IDC_TABLET_LIST, *it);
    }
}

std::string CIntegrationTabletDlg::BuildTabletText() const {
    // The whole tablet, however many lines it holds and however long they
    // are: a copy that silently lost lines would be worse than none.
    std::string text = std::string(kHeading) + "\n";
    for (const std::string& line : Lines()) {
        text += line;
        text += '\n';
    }
    return text;
}

void CIntegrationTabletDlg::OnCopy() {
    if (!m_pPlatform) {
        return;
    }
    const std::string text = BuildTabletText();
    m_pPlatform->SetClipboard(nullptr, &text);
}

bool CIntegrationTabletDlg::DrawPrintout(CDC& dc, int page) const {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kPrintUnitsPerInch, kPrintUnitsPerInch);
    const int dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    dc.SetViewportExt(dpiX, dpiY);
    // The lines below the heading that the page holds (at least one, so
    // that every line is printed on some page).
    const int64_t pageHeight = int64_t{dc.GetDeviceCaps(VERTRES)} * kPrintUnitsPerInch / dpiY;
    const int perPage =
        static_cast<int>(std::clamp<int64_t>(pageHeight / kPrintLineSpacing - 1, 1, 100000));

    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const CFont old = dc.SelectObject(
        CFont::Create(kPrintFontHeight, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ""));
    // Every page starts with the heading.
    dc.TabbedTextOut(0, 0, kHeading, kPrintTabStops, kPrintTabOrigin);
    const std::vector<std::string> lines = Lines();
    const size_t first = static_cast<size_t>(std::max(page - 1, 0)) * static_cast<size_t>(perPage);
    const size_t end = std::min(lines.size(), first + static_cast<size_t>(perPage));
    int y = 0;
    for (size_t k = first; k < end; ++k) {
        y += kPrintLineSpacing;
        dc.TabbedTextOut(0, y, lines[k], kPrintTabStops, kPrintTabOrigin);
    }
    dc.SelectObject(old);
    return end < lines.size();
}

void CIntegrationTabletDlg::OnPrint() {
    if (!m_pPlatform) {
        return;
    }
    m_pPlatform->PrintDocument(kPrintDocName,
                               [this](CDC& dc, int page) { return DrawPrintout(dc, page); });
}

CIntegrationTabletDlg* FindIntegrationTablet(IPlatform* platform) {
    if (!platform) {
        return nullptr;
    }
    return dynamic_cast<CIntegrationTabletDlg*>(
        platform->FindModelessDialog(CIntegrationTabletDlg::kCaption));
}
