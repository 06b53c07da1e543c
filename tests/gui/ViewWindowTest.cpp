// The window of a view: painting (erase, prepare, draw), drawing between
// paints, the mouse and the keyboard, the rubber band, and closing — also
// from inside the view's own drawing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "GuiFixture.h"
#include "platform/DrawingSurface.h"
#include "platform/qt/QtChildFrame.h"
#include "platform/qt/QtViewWidget.h"

namespace {

// Runs view windows on a real Qt main window and compares what happened with a shared log.
// ViewHost sets up the platform, the application, the frame and one document template; Open makes
// a window whose TestView writes its hook calls, input and destruction into the host's Log.
// Painting happens later, from the event loop, so tests wait until "drawn" has been counted often
// enough, whereas mouse and key events are sent directly and are handled before the call returns.
// A test can also place an action in duringDraw to close or open windows from within OnDraw.
struct Log {
    std::vector<std::string> calls;
    int viewsDestroyed = 0;
    std::vector<std::pair<UINT, CPoint>> moves;
    std::vector<UINT> keys;
    std::optional<CRect> band;
    bool bandResult = false;
    bool eraseItself = true;
    // Set by a test: what the next drawing does besides drawing.
    std::function<void(CView*)> duringDraw;
};

class TestView : public CView {
public:
    // The log is not owned and must outlive the view, whose destructor still writes to it.
    explicit TestView(Log* log) : m_log(log) {}
    ~TestView() override { ++m_log->viewsDestroyed; }

    bool OnEraseBkgnd(CDC* pDC) override {
        m_log->calls.push_back("erase");
        // The call is logged even when the view declines. Returning false leaves the background to
        // the window, which then fills it with white.
        if (!m_log->eraseItself) {
            return false;
        }
        // The previous brush is kept and selected again below, so the surface goes on to the later
        // hooks as it came.
        const CBrush old = pDC->SelectObject(CBrush{RGB(0, 128, 0)});
        // The clip box is given in the surface's logical units, as PatBlt expects, so the fill
        // covers the whole area without knowing the mapping. Erasing comes before OnPrepareDC sets
        // one.
        const CRect clip = pDC->GetClipBox();
        pDC->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
        pDC->SelectObject(old);
        return true;
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo*) override {
        m_log->calls.push_back("prepare");
        const CRect client = GetClientRect();
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(7200, 7200);
        pDC->SetViewportExt(client.Width(), client.Height());
        // The origin lies a little inside the window. On a client area of 660 x 480 it is pixel
        // (60, 40), and logical x = 6000 falls on 60 + 6000 * 660 / 7200 = 610.
        pDC->SetViewportOrg(client.Width() / 11, client.Height() / 12);
    }
    void OnDraw(CDC* pDC) override {
        m_log->calls.push_back("draw");
        pDC->SelectObject(CPen{PS_SOLID, 0, RGB(255, 0, 0)});
        pDC->MoveTo(0, 0);
        pDC->LineTo(6000, 0);
        if (m_log->duringDraw) {
            // The action is taken out and the field cleared before it runs, so it happens once,
            // even if it causes another drawing or opens a second view on the same log. The
            // explicit null is needed because a moved-from std::function has an unspecified state.
            auto act = std::move(m_log->duringDraw);
            m_log->duringDraw = nullptr;
            act(this);
        }
        // Written after the action, through a member of this view, so the view must still exist
        // even if the action asked for its frame to be closed.
        m_log->calls.push_back("drawn");
    }
    void OnLButtonDown(UINT, CPoint point) override {
        CRectTracker tracker;
        // Tracking runs its own event loop and returns when the button is released or the band is
        // given up, so the handler stays in this line for the whole drag. The last argument allows
        // dragging to the left or upward of the start.
        m_log->bandResult = tracker.TrackRubberBand(this, point, true);
        CRect r;
        tracker.GetTrueRect(&r);
        m_log->band = r;
    }
    void OnRButtonDown(UINT flags, CPoint point) override {
        // The added bit 0x1000 marks a press, so that presses and moves can share one list and
        // still be told apart.
        m_log->moves.push_back({flags | 0x1000, point});
    }
    void OnMouseMove(UINT flags, CPoint point) override {
        // Moves without the right button are left out, so stray pointer movement does not disturb
        // the expected count.
        if (flags & MK_RBUTTON) {
            m_log->moves.push_back({flags, point});
        }
    }
    void OnKeyDown(UINT key) override { m_log->keys.push_back(key); }

private:
    Log* m_log;
};

// A framework with one template of TestView windows on the Qt main window.
struct ViewHost {
    // Declared first and therefore destroyed last, since the views write to it as they go.
    Log log;
    MessageBoxAnswerer answers;
    QtPlatform platform;
    CWinApp app;
    CMDIFrameWnd frame;

    ViewHost() {
        // The pointers are set before LoadFrame, which is given the application and needs them to
        // reach the platform.
        app.m_pPlatform = &platform;
        app.m_pMainWnd = &frame;
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            3, [] { return std::make_unique<CDocument>(); },
            [] { return std::make_unique<CMDIChildWnd>(); },
            [this]() -> std::unique_ptr<CView> { return std::make_unique<TestView>(&log); }));
        EXPECT_TRUE(frame.LoadFrame(2, &app));
        Window()->show();
    }
    // Destroys the windows and views in the destructor's body, while the application, the frame
    // and the log they refer to are still alive.
    ~ViewHost() { platform.DestroyAll(); }
    QtMainWindow* Window() { return platform.MainWindow(); }
    QtViewWidget* Open() {
        EXPECT_NE(app.OpenDocumentFile("/virtual/RUN1"), nullptr);
        // The window just opened is the current one. If there is none, the result is null, which a
        // caller can check.
        auto* child = qobject_cast<QtChildFrame*>(Window()->MdiArea()->currentSubWindow());
        return child ? child->ViewWidget() : nullptr;
    }
    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(log.calls.begin(), log.calls.end(), call));
    }
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // In a Qt mouse event, button is the one that caused the event and buttons are those held
    // afterwards. A move therefore passes NoButton with the held button in the set, and a release
    // passes the button with an empty set.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

TEST(ViewWindow, PaintsByEraseThenPrepareThenDraw) {
    ViewHost h;
    QtViewWidget* view = h.Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return h.Count("drawn") == 1; }));
    EXPECT_EQ(h.log.calls, (std::vector<std::string>{"erase", "prepare", "draw", "drawn"}));
    const QImage picture = view->Picture();
    ASSERT_EQ(picture.size(), view->size());
    // The view's own background, and its line at plot y = 0.
    EXPECT_EQ(picture.pixel(picture.width() - 2, picture.height() - 2), qRgb(0, 128, 0));
    const int w = view->width();
    const int h12 = view->height() / 12;
    // The line runs along logical y = 0, which is device row height / 12. Five pixels right of the
    // origin at width / 11 is well on it: pixel (65, 40) in a window of 660 x 480.
    EXPECT_EQ(picture.pixel(w / 11 + 5, h12), qRgb(255, 0, 0));

    // A view that does not erase gets a white background.
    h.log.eraseItself = false;
    view->Invalidate(true);
    ASSERT_TRUE(WaitFor([&] { return h.Count("drawn") == 2; }));
    EXPECT_EQ(view->Picture().pixel(view->width() - 2, view->height() - 2), qRgb(255, 255, 255));
}

TEST(ViewWindow, DrawingBetweenPaintsStaysUntilTheNextRepaint) {
    ViewHost h;
    QtViewWidget* view = h.Open();
    ASSERT_TRUE(WaitFor([&] { return h.Count("drawn") == 1; }));
    {
        // The surface is released at the end of this block, before the picture is read.
        // OnPrepareDC has not been applied to it, so the coordinates are plain pixels and (100,
        // 100) lies on the line.
        std::unique_ptr<CDC> dc = view->GetDC();
        dc->SelectObject(CPen{PS_SOLID, 1, RGB(0, 0, 255)});
        dc->MoveTo(10, 100);
        dc->LineTo(200, 100);
    }
    QApplication::processEvents();
    EXPECT_EQ(view->Picture().pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_EQ(h.Count("drawn"), 1u); // no new drawing of the view
    view->Invalidate(true);
    ASSERT_TRUE(WaitFor([&] { return h.Count("drawn") == 2; }));
    EXPECT_NE(view->Picture().pixel(100, 100), qRgb(0, 0, 255));
}

TEST(ViewWindow, TheRubberBandFollowsTheMouseUntilTheButtonIsReleased) {
    ViewHost h;
    QtViewWidget* view = h.Open();
    ASSERT_TRUE(WaitFor([&] { return h.Count("drawn") == 1; }));
    // Queued before the press, because sending the press does not return until the band ends. The
    // release waits for a second timer, so it arrives in a later turn of the tracking loop than
    // the moves.
    QTimer::singleShot(0, [view] {
        SendMouse(view, QEvent::MouseMove, QPoint(80, 60), Qt::NoButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, QPoint(120, 90), Qt::NoButton, Qt::LeftButton);
        QTimer::singleShot(0, [view] {
            SendMouse(view, QEvent::MouseButtonRelease, QPoint(130, 95), Qt::LeftButton,
                      Qt::NoButton);
        });
    });
    SendMouse(view, QEvent::MouseButtonPress, QPoint(140, 30), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(h.log.bandResult);
    ASSERT_TRUE(h.log.band.has_value());
    // From the press at (140, 30) to the release at (130, 95) the drag goes left and down, so the
    // two x values change places. The furthest move, to (120, 90), leaves no trace.
    EXPECT_EQ(*h.log.band, CRect(130, 30, 140, 95)); // normalised

    // Esc gives up the band.
    QTimer::singleShot(0, [view] {
        SendMouse(view, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view, &esc);
    });
    // The first drag left bandResult true, so the false below comes from this one.
    SendMouse(view, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(h.log.bandResult);
    // The keys went to the band, not to the view.
    EXPECT_TRUE(h.log.keys.empty());
}

TEST(ViewWindow, ForwardsTheRightButtonMovesWithTheirKeyFlagsAndTheKeys) {
    ViewHost h;
    QtViewWidget* view = h.Open();
    SendMouse(view, QEvent::MouseButtonPress, QPoint(30, 40), Qt::RightButton, Qt::RightButton);
    SendMouse(view, QEvent::MouseMove, QPoint(35, 41), Qt::NoButton, Qt::RightButton);
    SendMouse(view, QEvent::MouseMove, QPoint(36, 42), Qt::NoButton, Qt::RightButton,
              Qt::ShiftModifier);
    // One press and two moves, in the order sent. Shift appears only in the flags of the last
    // move, since flags are taken from each event.
    ASSERT_EQ(h.log.moves.size(), 3u);
    EXPECT_EQ(h.log.moves[0].first, MK_RBUTTON | 0x1000u);
    EXPECT_EQ(h.log.moves[0].second, (CPoint{30, 40}));
    EXPECT_EQ(h.log.moves[1].first, MK_RBUTTON);
    EXPECT_EQ(h.log.moves[2].first, MK_RBUTTON | MK_SHIFT);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &esc);
    EXPECT_EQ(h.log.keys, std::vector<UINT>{VK_ESCAPE});
}

TEST(ViewWindow, AFrameClosedFromInsideTheDrawingGoesRightAfterIt) {
    ViewHost h;
    // As after a failed load: a message, then the frame is asked to close.
    h.log.duringDraw = [&h](CView* view) {
        view->Platform()->MessageBox("The format of this file is not recognized", "Error",
                                     MB_ICONSTOP);
        // Only asks for the close: the log below expects "asked to close" before "drawn", so
        // OnDraw finishes on a living view and the frame goes after it.
        view->CloseParentFrame();
        h.log.calls.push_back("asked to close");
    };
    // The action had to be in place before this call, because the window's first paint carries it
    // out.
    ASSERT_NE(h.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return h.log.viewsDestroyed == 1; }));
    EXPECT_EQ(h.log.calls,
              (std::vector<std::string>{"erase", "prepare", "draw", "asked to close", "drawn"}));
    EXPECT_EQ(h.answers.m_texts,
              std::vector<std::string>{"The format of this file is not recognized"});
    EXPECT_TRUE(h.Window()->MdiArea()->subWindowList().isEmpty());
    // The document went with its only window.
    EXPECT_TRUE(WaitFor([&] { return h.app.Templates()[0]->Documents().empty(); }));
}

TEST(ViewWindow, AWindowOpenedFromInsideTheDrawingIsMadeAndShown) {
    ViewHost h;
    h.log.duringDraw = [&h](CView* view) {
        CMultiDocTemplate* t = h.app.Templates()[0].get();
        // Passing the existing document gives it a second window instead of loading another one.
        // The frame becomes visible through InitialUpdateFrame.
        CMDIChildWnd* second = t->CreateNewFrame(view->GetDocument());
        ASSERT_NE(second, nullptr);
        t->InitialUpdateFrame(second, view->GetDocument(), true);
    };
    ASSERT_NE(h.Open(), nullptr);
    // The second drawing belongs to the new window. The action was cleared before it ran, so that
    // drawing opens no third window, and both windows share the one document.
    ASSERT_TRUE(WaitFor([&] { return h.Count("drawn") == 2; }));
    EXPECT_EQ(h.Window()->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(h.app.Templates()[0]->Documents().size(), 1u);
}

} // namespace
