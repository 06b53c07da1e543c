// Construction, the lazy load at the first paint, and the plot.
#include "views/chromatogram/KelvorinView.h"

CKelvorinView::CKelvorinView(const CSettings& settings)
    : m_strUserName(settings.UserName()), m_strIniPath(settings.IniPath()), m_settings(settings) {}

CKelvorinView::~CKelvorinView() = default;

void CKelvorinView::OnInitialUpdate() {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    SetWindowText("total ion");
    CView::OnInitialUpdate();
}

void CKelvorinView::OnDraw(CDC* pDC) {
    if (!m_pDoc) {
        return;
    }
    // The file is loaded at the first paint; a failed load is not retried.
    if (m_pDoc->GetPathName() != m_strLoadedPath) {
        CWaitCursor wait(Platform());
        m_strLoadedPath = m_pDoc->GetPathName();
        if (!m_pDoc->OpenDataFile()) {
            CloseParentFrame();
            return;
        }
        if (m_pDoc->m_bSolventExclOnOpen && !m_pDoc->m_bMassSpec) {
            ApplySolventExclusion();
        }
    }
    m_pDoc->PrepareDisplayTrace();
    DrawChromatogram(pDC);
}

// Not yet written: the plot.
void CKelvorinView::OnPrepareDC(CDC*, CPrintInfo*) {}
bool CKelvorinView::OnEraseBkgnd(CDC*) { return false; }
bool CKelvorinView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CKelvorinView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CKelvorinView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CKelvorinView::OnPrint(CDC* pDC, CPrintInfo*) { DrawChromatogram(pDC); }
void CKelvorinView::DrawChromatogram(CDC*) {}
void CKelvorinView::DrawScale(CDC*) {}
void CKelvorinView::DrawFrame(CDC*, int, int) {}
std::string CKelvorinView::FormatScaleNumber(double, int) { return {}; }
double CKelvorinView::NiceStep(double step) { return step; }
