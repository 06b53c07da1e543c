// Manual integration as a user does it, in the real main window: the
// Integration Tablet command opens the tablet, a drag with the right button
// across the foot of a peak of the example run adds its line, Copy puts the
// tablet on the clipboard, Close gives the command back, and with the tablet
// closed the area is written on the chromatogram.
//
// The mouse goes through the window system's path (the top-level window
// first, then the widget), as a real pointer does.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <cmath>

#include "GuiFixture.h"
#include "document/KelvorinDoc.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtViewWidget.h"
#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/ManualIntegration.h"
#include "views/ion/IonIntegration.h"
#include "views/ion/IonSelection.h"
#include "views/ion/MSIonView.h"

namespace {

struct Chromatogram {
    QtViewWidget* widget = nullptr;
    CKelvorinView* view = nullptr;
    CKelvorinDoc* doc = nullptr;
};

bool Painted(const Chromatogram& c) {
    return c.widget && c.doc && c.doc->HasSignal() && !c.widget->NeedsDrawing() &&
           !c.widget->Picture().isNull();
}

Chromatogram StartWithExample(GuiFixture& f) {
    EXPECT_TRUE(QDir(f.dir.path()).mkpath("config"));
    EXPECT_TRUE(f.Start(ZENTROVA_SOURCE_DIR "/examples/EXAMPLE1.CDF"));
    QtMainWindow* w = f.Window();
    w->resize(1000, 760);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    if (QMdiSubWindow* child = w->MdiArea()->currentSubWindow()) {
        child->showMaximized();
    }
    Chromatogram c;
    if (QtChildFrame* child = w->ActiveChildFrame()) {
        c.widget = child->ViewWidget();
        c.view = c.widget ? dynamic_cast<CKelvorinView*>(c.widget->View()) : nullptr;
        c.doc = c.view ? c.view->GetDocument() : nullptr;
    }
    EXPECT_TRUE(WaitFor([&c] { return Painted(c); }));
    return c;
}

// The right button at a point of the view, as the window system gives it.
void RightMouse(QtViewWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* top = view->window()->windowHandle();
    const QPoint p = view->mapTo(view->window(), at);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
    QTest::lastMouseTimestamp += 1000;
    qt_handleMouseEvent(top, p, top->mapToGlobal(p), buttons, button, type, modifiers,
                        static_cast<int>(QTest::lastMouseTimestamp));
    QApplication::processEvents();
}

void RightDrag(QtViewWidget* view, QPoint from, QPoint to) {
    RightMouse(view, QEvent::MouseButtonPress, from, Qt::RightButton);
    const QPoint middle((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    RightMouse(view, QEvent::MouseMove, middle, Qt::RightButton);
    RightMouse(view, QEvent::MouseMove, to, Qt::RightButton);
    RightMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The pixel of a sample on the time axis (height 0) of a full view.
QPoint OnTheAxis(const Chromatogram& c, int32_t sample) {
    const int w = c.widget->width();
    const int h = c.widget->height();
    const double x = sample / static_cast<double>(c.doc->m_fSamplesPerPoint);
    return {w / 11 + static_cast<int>(std::lround(x * w / 7200.0)), h - h / 12};
}

QtDialog* TabletWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QtDialog*>(w);
            d && d->isVisible() && d->windowTitle() == QLatin1String("Integration Tablet")) {
            return d;
        }
    }
    return nullptr;
}

QStringList TabletLines(QtDialog* tablet) {
    QStringList lines;
    auto* list =
        qobject_cast<QListWidget*>(tablet->Control(CIntegrationTabletDlg::IDC_TABLET_LIST));
    for (int i = 0; list && i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

bool CommandEnabled(GuiFixture& f, UINT id) {
    CCmdUI ui(id);
    f.app->RouteCommand(id, &ui);
    return ui.m_bEnabled;
}

TEST(IntegrationWindow, ARightDragWithTheTabletOpenAddsTheLineAndCopyTakesIt) {
    GuiFixture f;
    Chromatogram c = StartWithExample(f);
    ASSERT_TRUE(Painted(c));
    CKelvorinDoc& d = *c.doc;
    ASSERT_GE(d.m_nPeaks, 2);

    EXPECT_TRUE(CommandEnabled(f, ID_VIEW_INTEGRATION_TABLET));
    f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, nullptr);
    QtDialog* tablet = TabletWindow();
    ASSERT_NE(tablet, nullptr);
    EXPECT_TRUE(tablet->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tablet->parentWidget(), nullptr);
    EXPECT_FALSE(CommandEnabled(f, ID_VIEW_INTEGRATION_TABLET));

    // Across the foot of the run's second peak, its baseline times from the
    // file's own peak table, along the time axis.
    const int32_t from = static_cast<int32_t>(d.SampleAtRetention(d.m_pdBaseStartTime[1]));
    const int32_t to = static_cast<int32_t>(d.SampleAtRetention(d.m_pdBaseStopTime[1]));
    const QImage before = c.widget->Picture();
    RightDrag(c.widget, OnTheAxis(c, from), OnTheAxis(c, to));
    // The line and its marks are drawn on the window.
    EXPECT_NE(c.widget->Picture(), before);

    const QStringList lines = TabletLines(tablet);
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0].toStdString(), d.m_strSampleName);
    EXPECT_EQ(fields[1], QString());
    // The peak table's own retention time for that peak, within a sample.
    EXPECT_NEAR(fields[2].toDouble(), d.m_pfPeakTime[1] / 60.0, 0.0035 + d.m_fInterval / 60.0);
    // The ends came from pixels: the samples under them are those of the
    // press and the last move, within a pixel's worth.
    const auto p = d.IntegrateSamples(c.view->m_lIntegFrom, c.view->m_lIntegTo, 0.0, 0.0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(c.view->m_lIntegFrom, from, d.m_fSamplesPerPoint * 7200.0 / c.widget->width() + 1);
    EXPECT_NEAR(c.view->m_lIntegTo, to, d.m_fSamplesPerPoint * 7200.0 / c.widget->width() + 1);
    EXPECT_GT(p->area, 0);
    EXPECT_EQ(fields[4].toLongLong(), p->area);
    EXPECT_NEAR(fields[3].toDouble(), p->apexValue, 0.06); // the line lies at 0

    // Copy: the heading and the line, as plain text.
    QTest::mouseClick(qobject_cast<QPushButton*>(tablet->Control(CIntegrationTabletDlg::IDC_COPY)),
                      Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Sample\t(Ion)\tRet.\tHeight\tArea\n") + lines[0] + "\n");

    // Close gives the command back; the tablet is gone.
    QTest::mouseClick(qobject_cast<QPushButton*>(tablet->Control(IDCANCEL)), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return TabletWindow() == nullptr; }));
    EXPECT_EQ(f.app->m_bTabletOpen, 0);
    EXPECT_TRUE(CommandEnabled(f, ID_VIEW_INTEGRATION_TABLET));
    EXPECT_EQ(FindIntegrationTablet(&f.platform), nullptr);
    EXPECT_TRUE(f.answers.m_texts.empty());
}

TEST(IntegrationWindow, WithTheTabletClosedTheAreaIsWrittenOnTheChromatogram) {
    GuiFixture f;
    Chromatogram c = StartWithExample(f);
    ASSERT_TRUE(Painted(c));
    CKelvorinDoc& d = *c.doc;
    const int32_t from = static_cast<int32_t>(d.SampleAtRetention(d.m_pdBaseStartTime[1]));
    const int32_t to = static_cast<int32_t>(d.SampleAtRetention(d.m_pdBaseStopTime[1]));
    const QImage before = c.widget->Picture();
    RightDrag(c.widget, OnTheAxis(c, from), OnTheAxis(c, to));
    const QImage after = c.widget->Picture();

    // Pixels in the manual integration colour appear above the peak's apex,
    // where its area stands.
    const QColor colour(static_cast<int>(GetRValue(c.view->m_crManualIntegration)),
                        static_cast<int>(GetGValue(c.view->m_crManualIntegration)),
                        static_cast<int>(GetBValue(c.view->m_crManualIntegration)));
    const QPoint foot = OnTheAxis(c, from);
    const QPoint end = OnTheAxis(c, to);
    int coloured = 0;
    for (int x = foot.x() - 30; x <= end.x() + 30; ++x) {
        for (int y = 0; y < foot.y() - 5; ++y) {
            if (after.pixelColor(x, y) == colour && before.pixelColor(x, y) != colour) {
                ++coloured;
            }
        }
    }
    EXPECT_GT(coloured, 10);
    // A repaint takes the marks and the text away again.
    c.view->Invalidate();
    ASSERT_TRUE(WaitFor([&c] { return Painted(c); }));
    EXPECT_EQ(c.widget->Picture(), before);
}

TEST(IntegrationWindow, TheTabletsListGrowsWithItsWindow) {
    GuiFixture f;
    StartWithExample(f);
    f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, nullptr);
    QtDialog* tablet = TabletWindow();
    ASSERT_NE(tablet, nullptr);
    QWidget* list = tablet->Control(CIntegrationTabletDlg::IDC_TABLET_LIST);
    QWidget* copy = tablet->Control(CIntegrationTabletDlg::IDC_COPY);
    QWidget* close = tablet->Control(IDCANCEL);
    ASSERT_TRUE(list && copy && close);
    const QRect listBefore = list->geometry();
    const QRect copyBefore = copy->geometry();
    const QRect closeBefore = close->geometry();

    tablet->resize(tablet->size() + QSize(200, 120));
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), QRect(listBefore.topLeft(), listBefore.size() + QSize(200, 120)));
    EXPECT_EQ(copy->geometry(), copyBefore.translated(0, 120));
    EXPECT_EQ(close->geometry(), closeBefore.translated(200, 120));
    // It cannot be made smaller than its controls need.
    tablet->resize(50, 50);
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), listBefore);
}

TEST(IntegrationWindow, AnIonWindowAddsItsLineWithItsIon) {
    GuiFixture f;
    ASSERT_TRUE(QDir(f.dir.path()).mkpath("config"));
    ASSERT_TRUE(f.Start(ZENTROVA_SOURCE_DIR "/examples/EXAMPLE_SIM.CDF"));
    QtMainWindow* w = f.Window();
    w->resize(1000, 760);
    QtChildFrame* gc = w->ActiveChildFrame();
    ASSERT_NE(gc, nullptr);
    auto* tic = dynamic_cast<CKelvorinView*>(gc->ViewWidget()->View());
    ASSERT_NE(tic, nullptr);
    ASSERT_TRUE(WaitFor([tic] { return tic->GetDocument() && tic->GetDocument()->HasSignal(); }));
    CKelvorinDoc& d = *tic->GetDocument();

    // An ion window on ion 4 (mass 91) of the run, as List Ions opens one
    // once it has read the ion table.
    ReadPendingIons(d, &f.platform);
    d.m_fSelectedMass = -1.0f;
    d.m_nCurrentIon = 4;
    ASSERT_EQ(f.app->MainFrame()->SendMessage(WM_OPEN_ION_WINDOW, 0, 0), 1);
    QtViewWidget* widget = nullptr;
    CMSIonView* ion = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        QtChildFrame* top = w->ActiveChildFrame();
        widget = top ? top->ViewWidget() : nullptr;
        ion = widget ? dynamic_cast<CMSIonView*>(widget->View()) : nullptr;
        return ion && ion->m_bFirstDraw == 0 && !widget->NeedsDrawing();
    }));
    f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, nullptr);
    QtDialog* tablet = TabletWindow();
    ASSERT_NE(tablet, nullptr);

    // Across the run's first peak, 2.45 to 2.65 minutes, along the time axis.
    const int width = widget->width();
    const int height = widget->height();
    auto pixelOf = [&](double minutes) {
        const double x = (minutes / ion->LastScanTime() - ion->m_fXOffset) * ion->m_fXZoom * 6000.0;
        return QPoint(width / 11 + static_cast<int>(std::lround(x * width / 7200.0)),
                      11 * height / 12);
    };
    RightDrag(widget, pixelOf(2.45), pixelOf(2.65));

    const QStringList lines = TabletLines(tablet);
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0].toStdString(), d.m_strSampleName);
    EXPECT_EQ(fields[1], QStringLiteral("91.00"));
    EXPECT_GT(fields[2].toDouble(), 2.45);
    EXPECT_LT(fields[2].toDouble(), 2.65);
    // The scans between the times under the press and the last move.
    const auto p = IntegrateIonScans(
        ion->m_pfTime, ion->m_plAbund, ion->m_lPoints, ion->TimeAtPlotX(ion->m_ptIntegStart.x),
        ion->TimeAtPlotX(ion->m_ptIntegEnd.x), ion->AbundanceAtHeight(ion->m_ptIntegStart.y),
        ion->AbundanceAtHeight(ion->m_ptIntegEnd.y), ion->SecondsPerScan());
    ASSERT_TRUE(p);
    EXPECT_GT(p->area, 0);
    EXPECT_EQ(fields[4].toLongLong(), p->area);
    EXPECT_TRUE(f.answers.m_texts.empty());
}

} // namespace
