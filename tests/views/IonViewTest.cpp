#include <gtest/gtest.h>

#include "fixtures/DocumentFixture.h"
#include "views/ion/MSIonView.h"

namespace {

// An ion window on a GC/MS run says that it cannot show the ion yet, in the
// middle of the window, instead of standing empty.
TEST(IonView, SaysItCannotShowTheIonYet) {
    DocumentFixture fixture;
    auto doc = fixture.MakeDocument("/data/RUN1.D/DATA.MS");
    CMSIonView view(doc->Settings());
    TestViewWindow window({0, 0, 400, 300});
    view.m_pWindow = &window;
    doc->AddView(&view);
    view.OnInitialUpdate();

    RecordingDC dc({400, 300});
    view.OnDraw(&dc);
    const auto texts = dc.CallsOf(DrawCall::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, CMSIonView::kNotYetShown);
    EXPECT_EQ(texts[0].x, 200);
    EXPECT_EQ(texts[0].y, 150);
    EXPECT_EQ(static_cast<unsigned>(texts[0].value), TA_CENTER | TA_TOP);
    doc->RemoveView(&view);
}

} // namespace
