// The frames: child captions, ion windows on request, the Integration
// Tablet command and the framework's commands along the route.
#include <gtest/gtest.h>

#include "app/TitleChildWnd.h"
#include "fixtures/ShellFixture.h"
#include "views/ion/MSIonView.h"

namespace {

// Each test starts a fixture application on files held in memory and drives it by window messages,
// direct handler calls or routed command ids. It then reads back captions, the child list and what
// the test platform recorded. Routing an id with a CCmdUI only asks whether the command is
// enabled, while routing it with a null pointer runs it. The caption tests depend on the order in
// which windows are opened and closed, because they pick children by index and window numbers
// follow from that order.
const std::string kRun = "/data/RUN1.CDF";

// The base fixture is complete before this constructor body runs, so the file can be added first
// and Start can then find it. The result is kept in a member because ASSERT macros cannot be used
// in a constructor; a test that depends on it checks started itself.
struct OpenRun : ShellFixture {
    OpenRun() {
        files.Add(kRun, std::string("CDF\x01", 4));
        started = Start(kRun);
    }
    std::string Caption(CMDIChildWnd* frame) { return Window().FrameWindowOf(frame)->m_text; }
    bool started = false;
};

// A window number of 0 means the document has a single window. As soon as there are several they
// count from 1, so the chromatogram window goes from 0 to 1 here.
TEST(ChildCaption, IsThePathAloneAndAddsTheViewTextWhenSeveralWindowsShowTheDocument) {
    OpenRun f;
    ASSERT_TRUE(f.started);
    CMDIChildWnd* gc = f.Children()[0];
    EXPECT_EQ(f.Caption(gc), kRun);
    EXPECT_EQ(gc->m_nWindow, 0);

    // Two ion windows on the same GC/MS document.
    ASSERT_EQ(f.MainFrame().SendMessage(WM_OPEN_ION_WINDOW, 0, 0), 1);
    CMDIChildWnd* ion1 = f.Children()[1];
    ion1->GetActiveView()->SetWindowText("57.00");
    // Makes the chromatogram window active again, so that the second ion window is also requested
    // from it and not from the first ion window.
    f.Window().Activate(gc);
    ASSERT_EQ(f.MainFrame().OnOpenIonWindow(), 1);
    CMDIChildWnd* ion2 = f.Children()[2];
    ion2->GetActiveView()->SetWindowText("91.00");
    // The view text of ion2 was set after its window was opened, so the captions are refreshed
    // before they are read.
    f.MainFrame().UpdateFrameTitles();

    EXPECT_EQ(f.Window().ResourceOf(ion1), IDR_GCMSTYPE);
    EXPECT_NE(dynamic_cast<CMSIonView*>(ion1->GetActiveView()), nullptr);
    // Compares addresses: the ion window shares the document object and does not load the run a
    // second time.
    EXPECT_EQ(ion1->GetActiveDocument(), gc->GetActiveDocument());
    EXPECT_EQ(f.Caption(gc), kRun + ":total ion");
    EXPECT_EQ(f.Caption(ion1), kRun + ":57.00");
    EXPECT_EQ(f.Caption(ion2), kRun + ":91.00");
    EXPECT_EQ(gc->m_nWindow, 1);
    EXPECT_EQ(ion2->m_nWindow, 3);

    // The caption is only set when it changes.
    const int changes = f.Window().FrameWindowOf(ion1)->m_captionChanges;
    f.MainFrame().UpdateFrameTitles();
    EXPECT_EQ(f.Window().FrameWindowOf(ion1)->m_captionChanges, changes);

    // Closing windows numbers the rest again; a window left alone shows the
    // path only. The document goes with its last window.
    f.Window().CloseChild(ion1);
    EXPECT_EQ(f.Caption(ion2), kRun + ":91.00");
    // With three windows ion2 was number 3; closing number 2 moves it down to 2.
    EXPECT_EQ(ion2->m_nWindow, 2);
    f.Window().CloseChild(ion2);
    EXPECT_EQ(f.Caption(gc), kRun);
    EXPECT_EQ(f.app->m_pGcTemplate->Documents().size(), 1u);
    f.Window().CloseChild(gc);
    EXPECT_TRUE(f.app->m_pGcTemplate->Documents().empty());
}

// Frame and window are joined by hand, without an application. The frame's title is empty, yet the
// window text survives, so an update without a document must leave the text alone instead of
// writing the empty title.
TEST(ChildCaption, AFrameWithoutDocumentKeepsItsCaption) {
    CTitleChildWnd frame;
    TestFrameWindow window;
    window.m_text = "kept";
    frame.m_pWindow = &window;
    frame.OnUpdateFrameTitle(true);
    EXPECT_EQ(window.m_text, "kept");
    EXPECT_EQ(frame.FrameTitle(), "");
}

TEST(IonWindow, WithoutAnActiveDocumentTheCommandFails) {
    ShellFixture f;
    ASSERT_TRUE(f.Start(""));
    EXPECT_EQ(f.MainFrame().SendMessage(WM_OPEN_ION_WINDOW, 0, 0), 0);
    ASSERT_EQ(f.platform.m_messages.size(), 1u);
    EXPECT_EQ(f.platform.m_messages[0].text, "Command failed.");
    EXPECT_TRUE(f.Children().empty());
}

// The document's address is taken while the chromatogram window still exists and is only compared
// afterwards.
TEST(IonWindow, AnIonWindowKeepsItsDocumentWhenTheChromatogramWindowCloses) {
    OpenRun f;
    CMDIChildWnd* gc = f.Children()[0];
    ASSERT_EQ(f.MainFrame().OnOpenIonWindow(), 1);
    CDocument* doc = gc->GetActiveDocument();
    f.Window().CloseChild(gc);
    ASSERT_EQ(f.app->m_pGcTemplate->Documents().size(), 1u);
    EXPECT_EQ(f.app->m_pGcTemplate->Documents()[0].get(), doc);
    EXPECT_EQ(f.Caption(f.Children()[0]), kRun);
}

TEST(IntegrationTablet, IsEnabledOnlyWithAnActiveDocumentWhileTheTabletIsClosed) {
    struct Case {
        bool withDocument;
        BOOL tabletOpen;
        bool enabled;
    };
    const Case cases[] = {
        {false, 0, false},
        {false, 1, false},
        {true, 0, true},
        {true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "document " << c.withDocument << ", tablet " << c.tabletOpen);
        ShellFixture f;
        f.files.Add(kRun, std::string("CDF\x01", 4));
        ASSERT_TRUE(f.Start(c.withDocument ? kRun : ""));
        f.app->m_bTabletOpen = c.tabletOpen;
        CCmdUI ui(ID_VIEW_INTEGRATION_TABLET);
        // The route reports the command as handled in all four rows, also when it is disabled, so
        // the return value says nothing about availability.
        EXPECT_TRUE(f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, &ui));
        EXPECT_EQ(ui.m_bEnabled, c.enabled);
    }
}

TEST(IntegrationTablet, TheCommandMarksTheTabletOpenWhenItIsMade) {
    OpenRun f;
    int made = 0;
    f.MainFrame().m_createIntegrationTablet = [&made] {
        ++made;
        return true;
    };
    f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(f.app->m_bTabletOpen, 1);
    CCmdUI ui(ID_VIEW_INTEGRATION_TABLET);
    f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, &ui);
    EXPECT_FALSE(ui.m_bEnabled);

    // A tablet that cannot be made leaves the command available.
    f.app->m_bTabletOpen = 0;
    // The flag was put back to 0 just before; left at 1 by the first half, it would keep the
    // command disabled and the failing maker would not be tried.
    f.MainFrame().m_createIntegrationTablet = [] { return false; };
    f.app->RouteCommand(ID_VIEW_INTEGRATION_TABLET, nullptr);
    EXPECT_EQ(f.app->m_bTabletOpen, 0);
}

TEST(CommandRoute, FrameworkCommandsAreHandledWhereTheOldFrameworkHandledThem) {
    OpenRun f;
    CMDIChildWnd* gc = f.Children()[0];
    struct Expect {
        UINT id;
        bool enabled;
    };
    // With a chromatogram window active.
    for (const Expect& e :
         {Expect{ID_FILE_OPEN, true}, Expect{ID_FILE_CLOSE, true}, Expect{ID_FILE_PRINT, true},
          Expect{ID_FILE_PRINT_PREVIEW, true}, Expect{ID_FILE_PRINT_SETUP, true},
          Expect{ID_FILE_MRU_FILE1, true}, Expect{ID_FILE_MRU_FILE2, false},
          Expect{ID_WINDOW_CASCADE, true}, Expect{ID_APP_ABOUT, true}, Expect{ID_APP_EXIT, true},
          Expect{ID_HELP_INDEX, true}, Expect{ID_VIEW_TOOLBAR, true},
          // Keys of the accelerator tables that no window handles.
          Expect{ID_FILE_NEW, false}, Expect{ID_FILE_SAVE, false}, Expect{ID_EDIT_PASTE, false},
          Expect{ID_NEXT_PANE, false}}) {
        SCOPED_TRACE(e.id);
        CCmdUI ui(e.id);
        f.app->RouteCommand(e.id, &ui);
        EXPECT_EQ(ui.m_bEnabled, e.enabled);
    }
    // Print runs the platform's print loop on the active view.
    f.app->RouteCommand(ID_FILE_PRINT, nullptr);
    // Exactly one print also shows that the enabled queries in the loop above ran nothing.
    EXPECT_EQ(f.platform.m_printed.size(), 1u);
    // About runs dialog 100.
    f.app->RouteCommand(ID_APP_ABOUT, nullptr);
    EXPECT_EQ(f.platform.m_dialogsRun, std::vector<UINT>{100});
    // File Close asks every frame of the document to close.
    ASSERT_EQ(f.MainFrame().OnOpenIonWindow(), 1);
    f.Window().Activate(gc);
    f.app->RouteCommand(ID_FILE_CLOSE, nullptr);
    // The test windows only count close requests, so both children are still listed here and can
    // be checked.
    for (CMDIChildWnd* child : f.Children()) {
        EXPECT_EQ(f.Window().ViewWindowOf(child)->m_closeRequests, 1);
    }
}

TEST(CommandRoute, WithoutADocumentOnlyTheApplicationsCommandsAreAvailable) {
    ShellFixture f;
    ASSERT_TRUE(f.Start(""));
    for (UINT id : {ID_FILE_PRINT, ID_EDIT_COPY, ID_FILE_CLOSE, ID_VIEW_PEAK_LABELS,
                    ID_VIEW_INTEGRATION_TABLET, ID_FILE_MRU_FILE1}) {
        SCOPED_TRACE(id);
        CCmdUI ui(id);
        f.app->RouteCommand(id, &ui);
        EXPECT_FALSE(ui.m_bEnabled);
    }
    // File Open is the counter-check: it shows that the disabled results above come from the lack
    // of a document and not from a route that enables nothing.
    CCmdUI open(ID_FILE_OPEN);
    f.app->RouteCommand(ID_FILE_OPEN, &open);
    EXPECT_TRUE(open.m_bEnabled);
}

} // namespace
