#include "views/chromatogram/IntegrationTabletDlg.h"

#include "platform/DrawingSurface.h"
#include "platform/Framework.h"

namespace {

// The printout is laid out in 1/300 inch, the printer resolution its tab
// stops and line spacing were chosen for, whatever the printer's own.
constexpr int kPrintUnitsPerInch = 300;
const std::vector<int> kPrintTabStops = {250, 300, 450, 600};
constexpr int kPrintTabOrigin = 100;
constexpr int kPrintLineSpacing = 45;
// A 9-point font (character height, in print units) fits that spacing.
constexpr int kPrintFontHeight = -(9 * kPrintUnitsPerInch / 72);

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

void CIntegrationTabletDlg::DrawPrintout(CDC& dc) const {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kPrintUnitsPerInch, kPrintUnitsPerInch);
    dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const CFont old = dc.SelectObject(
        CFont::Create(kPrintFontHeight, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ""));
    dc.TabbedTextOut(0, 0, kHeading, kPrintTabStops, kPrintTabOrigin);
    int y = 0;
    for (const std::string& line : Lines()) {
        y += kPrintLineSpacing;
        dc.TabbedTextOut(0, y, line, kPrintTabStops, kPrintTabOrigin);
    }
    dc.SelectObject(old);
}

void CIntegrationTabletDlg::OnPrint() {
    if (!m_pPlatform) {
        return;
    }
    m_pPlatform->PrintPage(kPrintDocName, [this](CDC& dc) { DrawPrintout(dc); });
}

CIntegrationTabletDlg* FindIntegrationTablet(IPlatform* platform) {
    if (!platform) {
        return nullptr;
    }
    return dynamic_cast<CIntegrationTabletDlg*>(
        platform->FindModelessDialog(CIntegrationTabletDlg::kCaption));
}
