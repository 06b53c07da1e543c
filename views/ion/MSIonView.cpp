#include "views/ion/MSIonView.h"

CMSIonView::CMSIonView(const CSettings& settings)
    : m_strUserName(settings.UserName()), m_strIniPath(settings.IniPath()), m_settings(settings) {}

CMSIonView::~CMSIonView() = default;

void CMSIonView::OnInitialUpdate() {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    CView::OnInitialUpdate();
}

void CMSIonView::OnDraw(CDC*) {}
