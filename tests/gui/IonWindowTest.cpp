// Ion windows in the real viewer: List Ions on the example selected-ion run
// opens one window per chosen ion, in the chain that leaves the first chosen
// ion's window on top.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "GuiFixture.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtViewWidget.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/ion/MSIonView.h"

namespace {

const char* const kExampleSim = ZENTROVA_SOURCE_DIR "/examples/EXAMPLE_SIM.CDF";

// The windows open in the reverse of the chosen order, 128 before 71, so that the first chosen ion
// comes up last and lies on top.
TEST(IonWindow, ListIonsOpensAWindowPerChosenIonWithTheFirstOnTop) {
    GuiFixture f;
    ASSERT_TRUE(QDir(f.dir.path()).mkpath("config"));
    ASSERT_TRUE(f.Start(kExampleSim));
    QtMainWindow* w = f.Window();
    w->resize(1000, 760);
    QtChildFrame* gc = w->ActiveChildFrame();
    ASSERT_NE(gc, nullptr);
    auto* view = dynamic_cast<CKelvorinView*>(gc->ViewWidget()->View());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        WaitFor([view] { return view->GetDocument() && view->GetDocument()->HasSignal(); }));

    // The Ion List: 57, 71, 85, 91, 128, 142 and TIC; choose 71 and 128.
    std::vector<std::string> listed;
    // This has to be set up before OnViewListIons, which returns only after the dialog closes. The
    // function runs inside the dialog's event loop, so listed is filled by the time it is
    // compared.
    WhenModalShows([&listed](QWidget* modal) {
        QPointer<QtDialog> dialog = qobject_cast<QtDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Ion List");
        auto* list = qobject_cast<QListWidget*>(dialog->Control(1035));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            listed.push_back(list->item(i)->text().toStdString());
        }
        // Rows count from 0, so row 1 is 71.00 and row 4 is 128.00.
        list->item(1)->setSelected(true);
        list->item(4)->setSelected(true);
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(IDOK)), Qt::LeftButton);
    });
    view->OnViewListIons();
    EXPECT_EQ(listed, (std::vector<std::string>{"57.00", "71.00", "85.00", "91.00", "128.00",
                                                "142.00", "TIC"}));
    // Three windows: the total ion chromatogram and one for each of the two chosen ions.
    ASSERT_TRUE(WaitFor([w] { return w->MdiArea()->subWindowList().size() == 3; }, 5000));
    // Each window draws once it is shown, which opens the next.
    ASSERT_TRUE(WaitFor([w] {
        // There may be no active child for a moment while windows change. Only the end of the
        // title is compared, as it begins with the file's path.
        QtChildFrame* top = w->ActiveChildFrame();
        return top && top->windowTitle().endsWith("ion mass 71.00");
    }));
    std::vector<std::string> titles;
    // Creation order, unlike the stacking order, shows which ion window was opened first.
    for (QMdiSubWindow* sub : w->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        titles.push_back(sub->windowTitle().toStdString());
    }
    // The titles carry the cleaned path, so a source directory such as "/a/b/.." must be reduced
    // to "/a" before comparing.
    const std::string path = QDir::cleanPath(kExampleSim).toStdString();
    EXPECT_EQ(titles, (std::vector<std::string>{path + ":total ion", path + ":ion mass 128.00",
                                                path + ":ion mass 71.00"}));
    auto* top = dynamic_cast<CMSIonView*>(w->ActiveChildFrame()->ViewWidget()->View());
    ASSERT_NE(top, nullptr);
    // The ion text and the largest abundance are looked at only after the first drawing is done.
    EXPECT_TRUE(WaitFor([top] { return top->m_bFirstDraw == 0; }));
    EXPECT_EQ(top->m_strIonText, "71.00");
    EXPECT_GT(top->m_lMaxAbund, 12);
    EXPECT_TRUE(f.answers.m_texts.empty());
}

} // namespace
