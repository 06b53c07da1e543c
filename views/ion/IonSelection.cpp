#include "views/ion/IonSelection.h"

#include <algorithm>

#include "document/NumberText.h"
#include "platform/Framework.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/ion/MSIonView.h"

// --- The Ion List -------------------------------------------------------------------

void CIonListDlg::FillFrom(const CKelvorinDoc& doc) {
    m_nIonCount = static_cast<int16_t>(std::clamp<int>(doc.m_nIons, 0, kCapacity - 1));
    for (int i = 1; i <= m_nIonCount; ++i) {
        m_astrIonLabel[static_cast<size_t>(i)] = doc.m_pstrIonLabel[static_cast<size_t>(i)];
    }
}

// A selection sort by the labels' numeric values: at each position the
// smallest remaining value, the first in table order among equal values. A
// label that is not a number counts as 0.
void CIonListDlg::SortLabels() {
    const int count = std::clamp<int>(m_nIonCount, 0, kCapacity - 1);
    std::array<std::string, kCapacity> working = m_astrIonLabel;
    for (int p = 1; p <= count; ++p) {
        std::string candidate = kSentinel;
        m_anOrder[static_cast<size_t>(p)] = 0;
        for (int r = 1; r <= count; ++r) {
            if (LeadingDecimal(working[static_cast<size_t>(r)]) < LeadingDecimal(candidate)) {
                candidate = working[static_cast<size_t>(r)];
                m_anOrder[static_cast<size_t>(p)] = static_cast<int16_t>(r);
            }
        }
        m_astrSortedLabel[static_cast<size_t>(p)] = candidate;
        // A label of 10000 or more is never chosen; its position keeps the
        // sentinel and names no ion.
        const int16_t chosen = m_anOrder[static_cast<size_t>(p)];
        if (chosen > 0) {
            working[static_cast<size_t>(chosen)] = kSentinel;
        }
    }
}

bool CIonListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SortLabels();
    if (m_pWindow) {
        m_pWindow->ListResetContent(IDC_IONS);
        for (int p = 1; p <= m_nIonCount; ++p) {
            m_pWindow->ListAddString(IDC_IONS, m_astrSortedLabel[static_cast<size_t>(p)]);
        }
        m_pWindow->ListAddString(IDC_IONS, kTicEntry);
    }
    return true;
}

void CIonListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ION_MASS, m_strIonMass);
    DDV_MaxChars(pDX, IDC_ION_MASS, m_strIonMass, 20);
}

bool CIonListDlg::OnListNotify(int id, int code) {
    if (id != IDC_IONS || !m_pWindow) {
        return false;
    }
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        const int caret = m_pWindow->ListGetCaretIndex(IDC_IONS);
        if (caret >= 0) {
            m_strIonMass = m_pWindow->ListGetText(IDC_IONS, caret);
            m_pWindow->SetItemText(IDC_ION_MASS, m_strIonMass);
        }
        if (code == LBN_DBLCLK) {
            OnOK();
        }
        return true;
    }
    return false;
}

void CIonListDlg::OnOK() {
    if (!m_pWindow) {
        return;
    }
    std::vector<int> positions = m_pWindow->ListGetSelItems(IDC_IONS);
    if (positions.size() > static_cast<size_t>(kCapacity)) {
        positions.resize(kCapacity);
    }
    if (positions.empty()) {
        m_nSelected = 0;
        if (m_pPlatform) {
            m_pPlatform->MessageBox(kNothingChosen, kAppName, MB_ICONEXCLAMATION);
        }
        return;
    }
    m_nSelected = static_cast<int16_t>(positions.size());
    for (size_t j = 0; j < positions.size(); ++j) {
        const int position = positions[j];
        // The entries after the ions ("TIC") name the run's total ion current.
        m_anSelected[j] = position >= 0 && position < m_nIonCount
                              ? m_anOrder[static_cast<size_t>(position) + 1]
                              : CMSIonView::kTicIon;
    }
    CDialog::OnOK();
}

// --- Select Ion ----------------------------------------------------------------------

void CSelectIonDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ION_MASS, m_fIonMass);
    DDV_MinMaxFloat(pDX, IDC_ION_MASS, m_fIonMass, 0.0f, 9999.0f);
}

// --- The commands ----------------------------------------------------------------------

std::string ReadPendingIons(CKelvorinDoc& doc, IUserInterface* ui) {
    if (!doc.m_bIonsPending) {
        return {};
    }
    CWaitCursor wait(ui);
    if (doc.m_bAiaMS) {
        doc.BuildAiaIonTable();
        return "BuildAiaIonTable";
    }
    if (doc.m_bMassSpec) {
        doc.ReadScanIons();
        return "ReadScanIons";
    }
    return {};
}

void ListIons(CView& view, CKelvorinDoc& doc) {
    ReadPendingIons(doc, view.Platform());
    CIonListDlg dlg;
    dlg.FillFrom(doc);
    if (dlg.DoModal(view.Platform()) != IDOK || dlg.m_nSelected < 1) {
        return;
    }
    CWaitCursor wait(view.Platform());
    const int k = std::min<int>(dlg.m_nSelected, CKelvorinDoc::kSelectedIonCapacity);
    for (int j = 0; j < k; ++j) {
        doc.m_anSelectedIons[j] = dlg.m_anSelected[static_cast<size_t>(j)];
    }
    // The last chosen ion opens first; each new window opens the one before
    // it in the list, so the first chosen ends on top.
    doc.m_nPendingIonWindows = static_cast<int16_t>(k - 1);
    doc.m_nCurrentIon = doc.m_anSelectedIons[k - 1];
    doc.SendToMainFrame(WM_OPEN_ION_WINDOW, 0, 0);
}

float SelectIon(CView& view, CKelvorinDoc& doc, float initialMass) {
    CSelectIonDlg dlg;
    dlg.m_fIonMass = initialMass;
    if (dlg.DoModal(view.Platform()) != IDOK) {
        return -1.0f;
    }
    doc.m_fSelectedMass = dlg.m_fIonMass;
    return dlg.m_fIonMass;
}
