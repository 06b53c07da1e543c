// CTitleChildWnd: the child frame of every document window. Its caption is
// the data file's full path; when several windows show the same document,
// each caption adds ":" and the text of its view ("total ion" or the ion).
#pragma once

#include "platform/Framework.h"

class CTitleChildWnd : public CMDIChildWnd {
public:
    void OnUpdateFrameTitle(bool bAddToTitle) override;
    // The caption that the title update gives this frame now ("" without a
    // document).
    std::string FrameTitle() const;
};
