// Child windows arranged as a user arranges them: Cascade keeps every
// window a useful size, and opening a file that is open already brings its
// window back instead of making a second one.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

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

TEST(WindowArrangement, TheMainWindowFitsTheScreenAndComesBackWhereItWasLeft) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTemporaryDir config;
    WindowPlacement left;
    {
        GuiFixture f;
        f.app->m_locations.profilePath = config.filePath("zentrova.ini").toStdString();
        ASSERT_TRUE(f.Start(""));
        QtMainWindow* w = f.Window();
        // However small the screen, the whole window (its status bar too) is on it.
        EXPECT_TRUE(area.contains(w->geometry())) << area.width() << "x" << area.height();
        EXPECT_LE(w->height(), area.height());
        w->resize(520, 410);
        w->move(area.left() + 30, area.top() + 20);
        QApplication::processEvents();
        left = w->GetPlacement();
        w->close();
        ASSERT_TRUE(WaitFor([w] { return !w->isVisible(); }));
    }
    GuiFixture next;
    next.app->m_locations.profilePath = config.filePath("zentrova.ini").toStdString();
    ASSERT_TRUE(next.Start(""));
    QtMainWindow* w = next.Window();
    EXPECT_EQ(w->size(), QSize(520, 410));
    const WindowPlacement back = w->GetPlacement();
    EXPECT_EQ(back.normal.left, left.normal.left);
    EXPECT_EQ(back.normal.top, left.normal.top);
    EXPECT_FALSE(back.maximized);

    // A place stored on a larger screen comes back on this one, whole.
    WindowPlacement huge;
    huge.normal = CRect(3000, 2000, 3000 + 2400, 2000 + 1600);
    w->SetPlacement(huge);
    EXPECT_TRUE(area.contains(w->geometry()));
}

} // namespace

namespace {

// The first column from the left that holds a dark pixel, in the bar's
// left half (the indicators sit on the right).
int FirstInkColumn(const QImage& image) {
    for (int x = 0; x < image.width() / 2; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                return x;
            }
        }
    }
    return -1;
}

TEST(WindowArrangement, TheIdleTextAndThePromptsStartAtOneColumn) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    QStatusBar* bar = w->statusBar();
    QApplication::processEvents();
    ASSERT_EQ(w->MessageText().toStdString(), "Ready");
    const int idle = FirstInkColumn(bar->grab().toImage());
    // A prompt as a hovered menu item or button sends it.
    QStatusTipEvent tip(QStringLiteral("Ready"));
    QApplication::sendEvent(w, &tip);
    QApplication::processEvents();
    EXPECT_EQ(w->MessageText().toStdString(), "Ready");
    const int prompt = FirstInkColumn(bar->grab().toImage());
    QStatusTipEvent other(QStringLiteral("Open an existing document"));
    QApplication::sendEvent(w, &other);
    EXPECT_EQ(w->MessageText().toStdString(), "Open an existing document");
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(w, &none);
    EXPECT_EQ(w->MessageText().toStdString(), "Ready");
    ASSERT_GT(idle, 0);
    ASSERT_GT(prompt, 0);
    EXPECT_EQ(idle, prompt);
}

} // namespace
