// The document's own commands: the Sample Info Box and the print and
// metafile line width. The document is in the command route of both kinds of
// window, so these work the same in chromatogram and ion windows.
#include <algorithm>

#include "document/KelvorinDoc.h"
#include "document/SampleInfoDlg.h"

bool CSampleInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int16_t i = 0; i < m_nLines && m_pLines; ++i) {
        m_pWindow->ListAddString(IDC_INFO_LIST, m_pLines[i]);
    }
    return true;
}

namespace {

struct LineWidthCommand {
    UINT id;
    int16_t width;
};

constexpr LineWidthCommand kLineWidthCommands[] = {
    {ID_LINE_WIDTH_1, 1}, {ID_LINE_WIDTH_2, 2}, {ID_LINE_WIDTH_3, 3},
    {ID_LINE_WIDTH_4, 4}, {ID_LINE_WIDTH_5, 5},
};

} // namespace

bool CKelvorinDoc::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    if (nID == ID_VIEW_SAMPLE_INFO_BOX) {
        if (!pCmdUI) {
            OnViewSampleInfoBox();
        }
        return true;
    }
    for (const LineWidthCommand& c : kLineWidthCommands) {
        if (c.id == nID) {
            if (pCmdUI) {
                OnUpdateLineWidth(pCmdUI, c.width);
            } else {
                SetLineWidth(c.width);
            }
            return true;
        }
    }
    return false;
}

void CKelvorinDoc::OnViewSampleInfoBox() {
    // A reader that counted more lines than the document holds must not send
    // the dialog reading past them.
    const int16_t lines = std::clamp<int16_t>(m_nInfoLines, 0, kInfoLineCapacity);
    CSampleInfoDlg dlg(lines, m_strInfo.data());
    dlg.DoModal(m_context.platform);
}

void CKelvorinDoc::SetLineWidth(int16_t width) {
    m_nLineWidth = width;
    m_settings.WriteInt("Metafile", "Line Width", width);
    // Nothing is redrawn: the width is used by the next print or metafile.
}

void CKelvorinDoc::OnUpdateLineWidth(CCmdUI* pCmdUI, int16_t width) {
    // The check mark follows the settings file, read now, with the default 1
    // (while the document itself starts from 2 when the key is absent).
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(m_settings.ReadInt("Metafile", "Line Width", 1) == width ? 1 : 0);
}
