// CMSIonView: a GC/MS ion chromatogram window on the same document as its
// chromatogram window. Its extraction, plot and commands come with the ion
// windows; until then it shows an empty window.
#pragma once

#include "document/KelvorinDoc.h"
#include "platform/Framework.h"

class CMSIonView : public CView {
public:
    explicit CMSIonView(const CSettings& settings);
    ~CMSIonView() override;

    CKelvorinDoc* GetDocument() const { return m_pDoc; }
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // What the window shows while ion chromatograms cannot be drawn yet.
    static constexpr const char* kNotYetShown =
        "Ion chromatograms cannot be shown in this version of Zentrova.";

    CKelvorinDoc* m_pDoc = nullptr;
    std::string m_strUserName;
    std::string m_strIniPath;
    CSettings m_settings;
};
