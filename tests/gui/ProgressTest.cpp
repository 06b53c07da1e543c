// Long work on the desktop: the wait cursor at once, the progress bar in the
// status bar once the work has run for a moment, the windows kept alive, Esc
// to stop, and "Cancelled" left in the status bar.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "GuiFixture.h"

namespace {

TEST(Progress, TheBarComesAfterAMomentAndEscCancels) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    ASSERT_NE(w, nullptr);
    QElapsedTimer clock;
    clock.start(); // before the work's own clock: never ahead of ours
    {
        CProgress progress(&f.platform, "Working");
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        int64_t done = 0;
        const int64_t total = 1000;
        while (clock.elapsed() < QtPlatform::kProgressDelay - 50) {
            ASSERT_TRUE(progress.Step(++done % total, total));
            EXPECT_FALSE(w->IsProgressShown());
            QThread::msleep(5);
        }
        // A click on the window's close button while the work runs does not
        // take the window away.
        QCoreApplication::postEvent(w, new QCloseEvent);
        done = 400;
        while (!w->IsProgressShown() && clock.elapsed() < 5000) {
            ASSERT_TRUE(progress.Step(done, total));
            QThread::msleep(5);
        }
        ASSERT_TRUE(w->IsProgressShown());
        EXPECT_EQ(w->ProgressValue(), 400);
        EXPECT_EQ(w->MessageText().toStdString(), "Working (Esc to cancel)");
        EXPECT_TRUE(w->isVisible());

        QCoreApplication::postEvent(
            w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        bool goOn = true;
        for (int i = 0; i < 1000 && goOn; ++i) {
            goOn = progress.Step(500, total);
            QThread::msleep(5);
        }
        EXPECT_FALSE(goOn);
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_FALSE(progress.Step(600, total)); // stays stopped
    }
    EXPECT_FALSE(w->IsProgressShown());
    EXPECT_EQ(w->MessageText().toStdString(), QtPlatform::kCancelledMessage);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(f.answers.m_texts.empty());
}

// Work that ends before the moment shows no bar and leaves the status bar
// as it was; Esc pressed after the work belongs to the windows again.
TEST(Progress, ShortWorkShowsNoBar) {
    GuiFixture f;
    ASSERT_TRUE(f.Start(""));
    QtMainWindow* w = f.Window();
    {
        CProgress progress(&f.platform, "Working");
        EXPECT_TRUE(progress.Step(1, 2));
        EXPECT_TRUE(progress.Step(2, 2));
    }
    EXPECT_FALSE(w->IsProgressShown());
    EXPECT_EQ(w->MessageText().toStdString(), "Ready");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    WaitFor([] { return false; }, 50);
    CProgress next(&f.platform, "Working");
    EXPECT_TRUE(next.Step(1, 2));
}

} // namespace
