// Zooming a chromatogram window as a user does it, in the real main window:
// a box dragged with the left button over a peak, a double-click back, Esc
// during a drag, Full and Time Range from their keys, and the solvent
// exclusion that a load applies when the option asks for it.
//
// The mouse goes through the window system's path (press on the top-level
// window, Qt finds the widget and detects double-clicks), as a real pointer
// does. A press on the view starts the rubber band's own event loop, so the
// moves and the release of a drag are given from a timer that runs inside it.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "GuiFixture.h"
#include "document/KelvorinDoc.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtViewWidget.h"
#include "views/chromatogram/KelvorinView.h"

namespace {

const char* const kExample1 = ZENTROVA_SOURCE_DIR "/examples/EXAMPLE1.CDF";
const char* const kExampleSim = ZENTROVA_SOURCE_DIR "/examples/EXAMPLE_SIM.CDF";

// One chromatogram window: its widget, its view and the document it shows.
struct Chromatogram {
    QtViewWidget* widget = nullptr;
    CKelvorinView* view = nullptr;
    CKelvorinDoc* doc = nullptr;
};

Chromatogram ActiveChromatogram(QtMainWindow* window) {
    Chromatogram c;
    QtChildFrame* child = window->ActiveChildFrame();
    if (!child) {
        return c;
    }
    c.widget = child->ViewWidget();
    c.view = c.widget ? dynamic_cast<CKelvorinView*>(c.widget->View()) : nullptr;
    c.doc = c.view ? c.view->GetDocument() : nullptr;
    return c;
}

// The window has loaded its file and shows a drawing of the present state.
bool Painted(const Chromatogram& c) {
    return c.widget && c.doc && c.doc->HasSignal() && !c.widget->NeedsDrawing() &&
           !c.widget->Picture().isNull();
}

// The main window at a fixed size, active (accelerators need it), with the
// file opened on the command line in a maximised child.
Chromatogram StartWith(GuiFixture& f, const std::string& path) {
    // The settings file's folder, as a user's configuration folder exists.
    EXPECT_TRUE(QDir(f.dir.path()).mkpath("config"));
    EXPECT_TRUE(f.Start(path));
    QtMainWindow* w = f.Window();
    w->resize(1000, 760);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    if (QMdiSubWindow* child = w->MdiArea()->currentSubWindow()) {
        child->showMaximized();
    }
    Chromatogram c = ActiveChromatogram(w);
    EXPECT_TRUE(WaitFor([&c] { return Painted(c); }));
    return c;
}

QWindow* TopWindow(QWidget* w) {
    return w->window()->windowHandle();
}

// The left button at a point of the view, given to the top-level window as
// the window system gives it.
void Mouse(QtViewWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           int timestamp) {
    QWindow* top = TopWindow(view);
    const QPoint p = view->mapTo(view->window(), at);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(top, p, top->mapToGlobal(p), buttons, button, type, Qt::NoModifier,
                        timestamp);
}

// Gestures lie a second apart, so that only DoubleClick makes a double-click.
int NextGesture() {
    QTest::lastMouseTimestamp += 1000;
    return QTest::lastMouseTimestamp;
}

// Gives up a band that is still open after a while, so a gesture that never
// ends fails the test instead of hanging it.
void Watchdog(QtViewWidget* view, const char* what) {
    QTimer::singleShot(3000, view, [view, what] {
        if (view->IsBusy()) {
            ADD_FAILURE() << what << ": the rubber band was still being dragged";
            QTest::keyClick(TopWindow(view), Qt::Key_Escape);
        }
    });
}

// Presses the left button at from, moves to to and releases there, in the
// view's own pixels. Given a key, presses it with Ctrl, then Esc, before
// letting go. The press starts the band's event loop, which a timer feeds.
void DragBox(QtViewWidget* view, QPoint from, QPoint to, Qt::Key ctrlKey = Qt::Key_unknown) {
    const bool escape = ctrlKey != Qt::Key_unknown;
    const int t = NextGesture();
    QTimer::singleShot(0, view, [view, from, to, t, escape, ctrlKey] {
        Mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, t + 10);
        Mouse(view, QEvent::MouseMove, to, Qt::LeftButton, t + 20);
        if (escape) {
            QTest::keyClick(TopWindow(view), ctrlKey, Qt::ControlModifier);
            QTest::keyClick(TopWindow(view), Qt::Key_Escape);
        } else {
            Mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton, t + 30);
        }
    });
    Watchdog(view, escape ? "drag with Esc" : "drag");
    Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, t);
    if (escape) {
        Mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton, t + 40);
    }
    QApplication::processEvents();
}

// Two clicks at one place in quick succession, which Qt makes a
// double-click. The first press is a click on the view (its band ends with
// the release); the second must reach the view as a double-click.
void DoubleClick(QtViewWidget* view, QPoint at) {
    const int t = NextGesture();
    QTimer::singleShot(0, view, [view, at, t] {
        Mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton, t + 10);
    });
    Watchdog(view, "double-click");
    Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, t);
    Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, t + 100);
    Mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton, t + 110);
    QApplication::processEvents();
}

// The plot mapping of the window: 7200 units across the client area, the
// axes' crossing at (W / 11, H / 12) from the top left, u upward.
double PlotX(int px, int w) {
    return 7200.0 / w * (px - w / 11);
}
double PlotU(int py, int h) {
    return 7200.0 / h * (h - h / 12 - py);
}
int PixelX(double x, int w) {
    return w / 11 + static_cast<int>(std::lround(x * w / 7200.0));
}
int PixelY(double u, int h) {
    return h - h / 12 - static_cast<int>(std::lround(u * h / 7200.0));
}

struct ZoomState {
    int32_t firstSample;
    int32_t pointsShown;
    float yOffset;
    float yScale;
    double rangeMin;
    double shownMax;
    double rangeMax;
};

ZoomState StateOf(const CKelvorinDoc& d) {
    return {d.m_lFirstSample, d.m_lPointsShown, d.m_fYZoomOffset, d.m_fYZoomScale,
            d.m_dRangeMin,    d.m_dShownMax,    d.m_dRangeMax};
}

void ExpectSameState(const ZoomState& a, const ZoomState& b) {
    EXPECT_EQ(a.firstSample, b.firstSample);
    EXPECT_EQ(a.pointsShown, b.pointsShown);
    EXPECT_EQ(a.yOffset, b.yOffset);
    EXPECT_EQ(a.yScale, b.yScale);
    EXPECT_EQ(a.rangeMin, b.rangeMin);
    EXPECT_EQ(a.shownMax, b.shownMax);
    EXPECT_EQ(a.rangeMax, b.rangeMax);
}

// The largest sample in [from, to) and its index.
std::pair<size_t, double> LargestSample(const CKelvorinDoc& d, size_t from, size_t to) {
    to = std::min(to, d.m_pdSignal.size());
    size_t at = from;
    for (size_t i = from; i < to; ++i) {
        if (d.m_pdSignal[i] > d.m_pdSignal[at]) {
            at = i;
        }
    }
    return {at, at < to ? d.m_pdSignal[at] : 0.0};
}

// Runs act on the next modal dialog once it shows; one left open is
// cancelled after a while so that a failing test does not wait for ever.
void WhenDialogShown(std::function<void(QtDialog*)> act) {
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(WaitFor(
            [] { return qobject_cast<QtDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        QPointer<QtDialog> dialog = qobject_cast<QtDialog*>(QApplication::activeModalWidget());
        QTimer::singleShot(3000, dialog, [dialog] {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(IDCANCEL);
        });
        act(dialog);
    });
}

void Type(QtDialog* dialog, int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(ZoomWindow, ABoxOverAPeakZoomsEveryWindowAndADoubleClickStepsBack) {
    GuiFixture f;
    Chromatogram c = StartWith(f, kExample1);
    ASSERT_TRUE(Painted(c));
    CKelvorinDoc& d = *c.doc;
    ASSERT_EQ(d.m_lPointsShown, d.m_lPoints);
    ASSERT_EQ(c.view->m_nZoomDepth, 0);

    // A second window on the same document, side by side with the first.
    CMDIChildWnd* second = f.app->m_pGcTemplate->CreateNewFrame(&d);
    ASSERT_NE(second, nullptr);
    f.app->m_pGcTemplate->InitialUpdateFrame(second, &d, true);
    f.Window()->MDITile(false);
    Chromatogram other = ActiveChromatogram(f.Window());
    ASSERT_NE(other.widget, c.widget);
    ASSERT_EQ(other.doc, &d);
    ASSERT_TRUE(WaitFor([&] { return Painted(c) && Painted(other); }));
    const ZoomState full = StateOf(d);
    const QImage firstBefore = c.widget->Picture();
    const QImage otherBefore = other.widget->Picture();

    // The highest peak of the run's second half, where the solvent is gone.
    const auto [peak, top] = LargestSample(d, d.m_pdSignal.size() / 2, d.m_pdSignal.size());
    ASSERT_GT(top, 0.0);
    const int w = c.widget->width();
    const int h = c.widget->height();
    const double r = d.m_fSamplesPerPoint;
    ASSERT_GT(r, 0.0);
    const double peakX = static_cast<double>(peak) / r;
    const double peakU = top / d.m_dTraceRangeMax * 6000.0;
    // From above the peak's top at its left to low on its right.
    const QPoint from(PixelX(peakX, w) - 25, PixelY(peakU, h) - 15);
    const QPoint to(PixelX(peakX, w) + 25, PixelY(0.0, h) - 8);
    ASSERT_GT(to.y() - from.y(), 10);

    DragBox(c.widget, from, to);
    EXPECT_EQ(c.view->m_nZoomDepth, 1);
    EXPECT_EQ(other.view->m_nZoomDepth, 0); // the history is the window's own
    const double x1 = PlotX(from.x(), w);
    const double x2 = PlotX(to.x(), w);
    const double uTop = PlotU(from.y(), h);
    const double uBottom = PlotU(to.y(), h);
    EXPECT_NEAR(d.m_lFirstSample, std::trunc(r * x1), 1.0);
    EXPECT_NEAR(d.m_lPointsShown, std::trunc(r * (x2 - x1)), 1.0);
    EXPECT_NEAR(d.m_fYZoomScale, 6000.0 / (uTop - uBottom), 1e-3);
    EXPECT_NEAR(d.m_fYZoomOffset, uBottom / 6000.0, 1e-5);
    EXPECT_NEAR(d.m_dRangeMin, uBottom / 6000.0 * d.m_dRangeMax, 1e-4 * d.m_dRangeMax);
    EXPECT_NEAR(d.m_dShownMax, uTop / 6000.0 * d.m_dRangeMax, 1e-4 * d.m_dRangeMax);
    EXPECT_EQ(d.m_dRangeMax, full.rangeMax);
    // The peak is inside the new window, its top below the window's top.
    EXPECT_LE(d.m_lFirstSample, static_cast<int32_t>(peak));
    EXPECT_GT(d.m_lFirstSample + d.m_lPointsShown, static_cast<int32_t>(peak));
    EXPECT_GT(d.m_dShownMax, top);
    EXPECT_LT(d.m_dRangeMin, top);

    // Both windows draw the new window.
    ASSERT_TRUE(WaitFor([&] { return Painted(c) && Painted(other); }));
    EXPECT_NE(c.widget->Picture(), firstBefore);
    EXPECT_NE(other.widget->Picture(), otherBefore);
    EXPECT_TRUE(f.answers.m_texts.empty());

    // A double-click in the window goes back: the same state, the same pictures.
    DoubleClick(c.widget, from);
    EXPECT_EQ(c.view->m_nZoomDepth, 0);
    ExpectSameState(StateOf(d), full);
    ASSERT_TRUE(WaitFor([&] { return Painted(c) && Painted(other); }));
    EXPECT_EQ(c.widget->Picture(), firstBefore);
    EXPECT_EQ(other.widget->Picture(), otherBefore);
    EXPECT_TRUE(f.answers.m_texts.empty());
}

// The read-out names what is under the pointer also when the picture
// changes under a pointer that stays where it is, as after a double-click.
TEST(ZoomWindow, TheReadOutFollowsAZoomSteppedBackUnderAStillPointer) {
    GuiFixture f;
    Chromatogram c = StartWith(f, kExample1);
    ASSERT_TRUE(Painted(c));
    const int w = c.widget->width();
    const int h = c.widget->height();
    const QPoint at(PixelX(3600.0, w), PixelY(3000.0, h));
    const auto pointAt = [&c](QPoint p) {
        QCursor::setPos(c.widget->mapToGlobal(p));
        Mouse(c.widget, QEvent::MouseMove, p, Qt::NoButton, NextGesture());
        QApplication::processEvents();
    };
    pointAt(at);
    ASSERT_TRUE(c.widget->underMouse());
    const QString full = f.Window()->ReadoutText();
    ASSERT_FALSE(full.isEmpty());

    // A box over the right half of the run, then the pointer back where it was.
    DragBox(c.widget, QPoint(PixelX(4800.0, w), PixelY(6500.0, h)),
            QPoint(PixelX(6500.0, w), PixelY(100.0, h)));
    ASSERT_EQ(c.view->m_nZoomDepth, 1);
    ASSERT_TRUE(WaitFor([&] { return Painted(c); }));
    pointAt(at);
    const QString zoomed = f.Window()->ReadoutText();
    ASSERT_NE(zoomed, full);

    // The double-click's clicks move nothing; the new picture changes the time.
    QCursor::setPos(c.widget->mapToGlobal(at));
    DoubleClick(c.widget, at);
    ASSERT_EQ(c.view->m_nZoomDepth, 0);
    ASSERT_TRUE(WaitFor([&] { return Painted(c); }));
    EXPECT_EQ(f.Window()->ReadoutText().toStdString(), full.toStdString());
}

TEST(ZoomWindow, EscDuringADragCancelsItAndAClickDoesNotZoom) {
    GuiFixture f;
    Chromatogram c = StartWith(f, kExample1);
    ASSERT_TRUE(Painted(c));
    const ZoomState full = StateOf(*c.doc);
    DragBox(c.widget, QPoint(300, 200), QPoint(500, 400));
    ASSERT_EQ(c.view->m_nZoomDepth, 1);
    EXPECT_LT(c.doc->m_lPointsShown, full.pointsShown);
    const ZoomState zoomed = StateOf(*c.doc);

    // While the band is dragged the keys belong to it: Ctrl+F does not show
    // the whole run, Esc ends the band without a zoom.
    DragBox(c.widget, QPoint(200, 150), QPoint(400, 400), Qt::Key_F);
    EXPECT_FALSE(c.widget->IsBusy());
    EXPECT_EQ(c.view->m_nZoomDepth, 1);
    ExpectSameState(StateOf(*c.doc), zoomed);
    // 10 x 10 pixels is a click.
    DragBox(c.widget, QPoint(300, 300), QPoint(310, 310));
    EXPECT_EQ(c.view->m_nZoomDepth, 1);
    ExpectSameState(StateOf(*c.doc), zoomed);
    EXPECT_TRUE(f.answers.m_texts.empty());
}

// Which widgets a plain pointer move reaches.
class MoveReceivers : public QObject {
public:
    MoveReceivers() { qApp->installEventFilter(this); }
    ~MoveReceivers() override { qApp->removeEventFilter(this); }
    std::vector<QObject*> m_widgets;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
            m_widgets.push_back(watched);
        }
        return false;
    }
};

TEST(ZoomWindow, AfterADragThePointerReachesOtherWidgetsAgain) {
    GuiFixture f;
    Chromatogram c = StartWith(f, kExample1);
    ASSERT_TRUE(Painted(c));
    DragBox(c.widget, QPoint(300, 200), QPoint(500, 400));
    ASSERT_EQ(c.view->m_nZoomDepth, 1);

    // The pointer goes over the toolbar's first button, no button held.
    QtMainWindow* w = f.Window();
    QToolBar* bar = w->ToolBar();
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(bar->actions().front());
    ASSERT_NE(button, nullptr);
    const QPoint over = button->mapTo(w, button->rect().center());
    MoveReceivers seen;
    qt_handleMouseEvent(w->windowHandle(), over, w->windowHandle()->mapToGlobal(over), Qt::NoButton,
                        Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, NextGesture());
    QApplication::processEvents();
    EXPECT_NE(std::find(seen.m_widgets.begin(), seen.m_widgets.end(), button),
              seen.m_widgets.end());
    EXPECT_EQ(std::find(seen.m_widgets.begin(), seen.m_widgets.end(), c.widget),
              seen.m_widgets.end());
}

TEST(ZoomWindow, CtrlFShowsTheWholeRunAndCtrlTSetsATimeRange) {
    GuiFixture f;
    Chromatogram c = StartWith(f, kExample1);
    ASSERT_TRUE(Painted(c));
    CKelvorinDoc& d = *c.doc;
    const ZoomState full = StateOf(d);
    QtMainWindow* w = f.Window();

    DragBox(c.widget, QPoint(300, 200), QPoint(500, 400));
    DragBox(c.widget, QPoint(200, 100), QPoint(600, 500));
    ASSERT_EQ(c.view->m_nZoomDepth, 2);
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(c.view->m_nZoomDepth, 0);
    ExpectSameState(StateOf(d), full);
    EXPECT_EQ(d.m_dRangeMax, d.m_dSignalMax);

    // Ctrl+T: the dialog offers the whole run (7800 samples at 0.2 s are
    // 26 minutes); Apply shows 5 to 10 minutes.
    WhenDialogShown([](QtDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Time Range");
        EXPECT_EQ(dialog->GetItemText(1012), "0");
        EXPECT_EQ(dialog->GetItemText(1013), "26");
        Type(dialog, 1012, "5");
        Type(dialog, 1013, "10");
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(IDOK)), Qt::LeftButton);
    });
    QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_FLOAT_EQ(d.m_fInterval, 0.2f);
    EXPECT_EQ(d.m_lFirstSample, 1500);
    EXPECT_EQ(d.m_lPointsShown, 1500);
    EXPECT_EQ(d.m_fYZoomScale, 1.0f);
    EXPECT_EQ(d.m_fYZoomOffset, 0.0f);
    EXPECT_DOUBLE_EQ(d.m_dRangeMax, 1.2 * LargestSample(d, 1500, 3000).second);
    EXPECT_EQ(d.m_dShownMax, d.m_dRangeMax);
    EXPECT_EQ(d.m_dRangeMin, 0.0);
    const CSettings settings = f.app->Settings();
    EXPECT_EQ(settings.ReadInt("Display", "From Time", -1), 500);
    EXPECT_EQ(settings.ReadInt("Display", "To Time", -1), 1000);
    const ZoomState ranged = StateOf(d);

    // Opened again it offers the stored range; Cancel changes nothing. (The
    // offscreen platform gives the activation back to no window when a
    // dialog closes; a window manager gives it to the main window.)
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    WhenDialogShown([](QtDialog* dialog) {
        EXPECT_EQ(dialog->GetItemText(1012), "5");
        EXPECT_EQ(dialog->GetItemText(1013), "10");
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(IDCANCEL)), Qt::LeftButton);
    });
    QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectSameState(StateOf(d), ranged);
    EXPECT_TRUE(f.answers.m_texts.empty());
    ASSERT_TRUE(WaitFor([&] { return Painted(c); }));
}

// Solvent exclusion on open: with the option set, every GC file loaded
// into a chromatogram window opens scaled to the largest sample after the
// stored time, with 20 % headroom; a GC/MS file opens with its own scale.
struct ExclusionCase {
    int hundredths; // "Solvent Exclusion Time"
    int32_t k;      // the first sample that sets the scale; -1: out of range
};

// The settings file the fixture's application will use, written before it
// starts, as a user's earlier session left it.
CSettings SettingsBeforeStart(GuiFixture& f) {
    EXPECT_TRUE(QDir(f.dir.path()).mkpath("config"));
    return CSettings(&f.files, f.app->m_locations.profilePath, "", "");
}

class SolventExclusionOnOpen : public testing::TestWithParam<ExclusionCase> {};

TEST_P(SolventExclusionOnOpen, ScalesTheLoadedRunToThePeaksAfterTheTime) {
    const ExclusionCase param = GetParam();
    GuiFixture f;
    const CSettings settings = SettingsBeforeStart(f);
    ASSERT_TRUE(settings.WriteInt("Display", "Solvent Exclusion", 1));
    ASSERT_TRUE(settings.WriteInt("Display", "Solvent Exclusion Time", param.hundredths));
    Chromatogram c = StartWith(f, kExample1);
    ASSERT_TRUE(Painted(c));
    const CKelvorinDoc& d = *c.doc;
    ASSERT_EQ(d.m_bSolventExclOnOpen, 1);
    ASSERT_EQ(d.m_bMassSpec, 0);
    ASSERT_FLOAT_EQ(d.m_fInterval, 0.2f); // 0.6 / 0.2: three samples a hundredth
    ASSERT_EQ(d.m_lPoints, 7800);
    EXPECT_EQ(d.m_lFirstSample, 0);
    EXPECT_EQ(d.m_lPointsShown, d.m_lPoints);
    EXPECT_EQ(d.m_dRangeMin, 0.0);
    if (param.k < 0) {
        EXPECT_EQ(f.answers.m_texts,
                  std::vector<std::string>{"Solvent exclusion time is out of range."});
        EXPECT_EQ(d.m_dRangeMax, d.m_dSignalMax);
    } else {
        EXPECT_TRUE(f.answers.m_texts.empty());
        const auto [at, largest] =
            LargestSample(d, static_cast<size_t>(param.k), static_cast<size_t>(d.m_lPoints));
        // The sample before k is no larger, so the case does not hang on
        // the rounding of the index.
        if (param.k > 0) {
            ASSERT_LT(d.m_pdSignal[static_cast<size_t>(param.k) - 1], largest) << at;
        }
        EXPECT_DOUBLE_EQ(d.m_dRangeMax, 1.2 * largest);
    }
    EXPECT_EQ(d.m_dShownMax, d.m_dRangeMax);
    // The drawn trace is scaled so: its highest point after k is at 1/1.2
    // of the plot, and the solvent peak before it runs off the top.
    if (param.k > 0) {
        const int16_t* trace = d.m_pnTraceY.data();
        const int afterK = static_cast<int>(std::ceil(param.k / d.m_fSamplesPerPoint));
        const int16_t highAfter = *std::max_element(trace + afterK, trace + d.m_nTracePoints);
        EXPECT_NEAR(highAfter, 6000 / 1.2, 2.0);
        EXPECT_EQ(*std::max_element(trace, trace + afterK), 6000);
    }
}

INSTANTIATE_TEST_SUITE_P(Times, SolventExclusionOnOpen,
                         testing::Values(ExclusionCase{200, 600},   // 2 minutes, after the solvent
                                         ExclusionCase{0, 0},       // the whole run
                                         ExclusionCase{2700, -1})); // 27 minutes: past the end

TEST(SolventExclusionOnOpenGcMs, AGcMsFileOpensUnnormalised) {
    GuiFixture f;
    const CSettings settings = SettingsBeforeStart(f);
    ASSERT_TRUE(settings.WriteInt("Display", "Solvent Exclusion", 1));
    ASSERT_TRUE(settings.WriteInt("Display", "Solvent Exclusion Time", 200));
    Chromatogram c = StartWith(f, kExampleSim);
    ASSERT_TRUE(Painted(c));
    const CKelvorinDoc& d = *c.doc;
    ASSERT_EQ(d.m_bMassSpec, 1);
    EXPECT_EQ(d.m_dRangeMax, d.m_dSignalMax);
    EXPECT_EQ(d.m_dShownMax, d.m_dSignalMax);
    EXPECT_GT(d.m_dSignalMax, 0.0);
    EXPECT_TRUE(f.answers.m_texts.empty());

    // A GC file opened next in the same run is normalised.
    ASSERT_NE(f.app->OpenDocumentFile(kExample1), nullptr);
    Chromatogram gc = ActiveChromatogram(f.Window());
    ASSERT_NE(gc.doc, c.doc);
    ASSERT_TRUE(WaitFor([&gc] { return Painted(gc); }));
    EXPECT_LT(gc.doc->m_dRangeMax, gc.doc->m_dSignalMax);
    EXPECT_DOUBLE_EQ(gc.doc->m_dRangeMax, 1.2 * LargestSample(*gc.doc, 600, 7800).second);
}

} // namespace
