#include "views/ion/MSIonView.h"

#include "platform/DrawingSurface.h"

CMSIonView::CMSIonView(const CSettings& settings)
    : m_strUserName(settings.UserName()), m_strIniPath(settings.IniPath()), m_settings(settings) {}

CMSIonView::~CMSIonView() = default;

void CMSIonView::OnInitialUpdate() {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    CView::OnInitialUpdate();
}

// Until the ion chromatogram is extracted and drawn here, the window says
// so rather than standing empty.
void CMSIonView::OnDraw(CDC* pDC) {
    if (!pDC) {
        return;
    }
    const CRect client = GetClientRect();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    const unsigned oldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);
    pDC->TextOut(client.Width() / 2, client.Height() / 2, kNotYetShown);
    pDC->SetTextAlign(oldAlign);
}
