// Child windows arranged as a user arranges them: Cascade keeps every
// window a useful size, and opening a file that is open already brings its
// window back instead of making a second one.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "GuiFixture.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtViewWidget.h"

namespace {

TEST(WindowArrangement, CascadeGivesEveryWindowTheNewWindowSizeOneStepApart) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    w->resize(1000, 760);
    for (const char* name : {"A.CDF", "B.CDF", "C.CDF"}) {
        ASSERT_NE(f.app->OpenDocumentFile(WriteRunFile(f.dir, name)), nullptr);
    }
    QList<QMdiSubWindow*> windows = w->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    const QSize newWindow = windows[2]->size();
    ASSERT_GE(newWindow.width(), 420);
    ASSERT_GE(newWindow.height(), 300);
    // Tiled first, then one maximised: Cascade puts them all back.
    w->RunCommand(ID_WINDOW_TILE_VERT);
    windows[1]->showMaximized();
    QApplication::processEvents();
    w->RunCommand(ID_WINDOW_CASCADE);
    QApplication::processEvents();

    const QList<QMdiSubWindow*> stacked = w->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    const QSize area = w->MdiArea()->viewport()->size();
    int step = 0;
    for (int i = 0; i < stacked.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect g = stacked[i]->geometry();
        EXPECT_FALSE(stacked[i]->isMaximized());
        // Not a bare title bar: the size a new window gets.
        EXPECT_EQ(g.size(), newWindow);
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(g));
        EXPECT_EQ(g.left(), g.top());
        if (i == 1) {
            step = g.top() - stacked[0]->geometry().top();
            EXPECT_GT(step, 10);
        } else if (i > 1) {
            EXPECT_EQ(g.top() - stacked[i - 1]->geometry().top(), step);
        }
        // Each view shows a real picture, not a sliver.
        EXPECT_GT(static_cast<QtChildFrame*>(stacked[i])->ViewWidget()->height(), 200);
    }
    // The window that was in front stays in front.
    EXPECT_EQ(w->MdiArea()->activeSubWindow(), stacked.back());
}

TEST(WindowArrangement, OpeningAnOpenFileAgainActivatesItsWindow) {
    GuiFixture f;
    const std::string a = WriteRunFile(f.dir, "A.CDF");
    const std::string b = WriteRunFile(f.dir, "B.CDF");
    ASSERT_TRUE(f.Start(a));
    QtMainWindow* w = f.Window();
    ASSERT_NE(f.app->OpenDocumentFile(b), nullptr);
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 2);
    ASSERT_EQ(w->ActiveChildFrame()->windowTitle().toStdString(), b);
    // The first window was minimised in the meantime.
    QMdiSubWindow* first = w->MdiArea()->subWindowList(QMdiArea::CreationOrder)[0];
    first->showMinimized();
    QApplication::processEvents();
    EXPECT_NE(f.app->OpenDocumentFile(a), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(w->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(w->ActiveChildFrame(), first);
    EXPECT_FALSE(first->isMinimized());
    // No two windows share a caption.
    EXPECT_NE(w->MdiArea()->subWindowList()[0]->windowTitle(),
              w->MdiArea()->subWindowList()[1]->windowTitle());
}

} // namespace
