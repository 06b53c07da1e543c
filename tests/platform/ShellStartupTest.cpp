// Start-up, the hand-over between two starts, and the ways of opening a file.
#include <gtest/gtest.h>

#include "document/KelvorinDoc.h"
#include "fixtures/ShellFixture.h"
#include "platform/Settings.h"
#include "platform/testing/RecordingDC.h"
#include "views/chromatogram/KelvorinView.h"

#include <filesystem>

namespace {

const std::string kRun = "/data/RUN1.CDF";

std::string Bytes4(const char* s) {
    return std::string(s, 4);
}

TEST(Startup, WithoutArgumentsShowsTheMainFrameWithNoDocument) {
    ShellFixture f;
    ASSERT_TRUE(f.Start(""));
    EXPECT_EQ(f.platform.m_mainResource, IDR_MAINFRAME);
    EXPECT_TRUE(f.Children().empty());
    EXPECT_EQ(f.Window().m_shownNormal, 1);
    EXPECT_TRUE(f.Window().m_acceptsFiles);
    // The bars: 19 toolbar slots, the message pane and three indicators.
    EXPECT_EQ(f.Window().m_toolbar.size(), 19u);
    EXPECT_EQ(f.Window().m_indicators, (std::vector<UINT>{ID_SEPARATOR, ID_INDICATOR_CAPS,
                                                          ID_INDICATOR_NUM, ID_INDICATOR_SCRL}));
    // Light grey dialogs with black text, a landscape printer, a listening
    // channel for later starts.
    EXPECT_EQ(f.platform.m_dialogBackground, RGB(192, 192, 192));
    EXPECT_EQ(f.platform.m_dialogText, RGB(0, 0, 0));
    EXPECT_EQ(f.platform.m_landscapeRequests, 1);
    EXPECT_TRUE(static_cast<bool>(f.channel.m_onForwarded));
    EXPECT_TRUE(f.platform.m_messages.empty());
}

TEST(Startup, FailedBarsEndTheStart) {
    ShellFixture f;
    // The window is made during the start; make its bars fail.
    struct FailingPlatform : TestWindowPlatform {
        IMainWindow* CreateMainWindow(CMDIFrameWnd& frame, UINT id) override {
            IMainWindow* w = TestWindowPlatform::CreateMainWindow(frame, id);
            m_window->m_failBars = true;
            return w;
        }
    } failing;
    f.app->m_pPlatform = &failing;
    EXPECT_FALSE(f.Start(""));
    EXPECT_EQ(f.app->MainFrame(), nullptr);
    EXPECT_EQ(failing.m_window, nullptr);
    f.app->m_pPlatform = &f.platform;
}

TEST(Startup, OpensTheCommandLineFileInAChromatogramWindow) {
    ShellFixture f;
    f.files.Add(kRun, Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(kRun));
    ASSERT_EQ(f.Children().size(), 1u);
    CMDIChildWnd* child = f.Children()[0];
    EXPECT_EQ(f.Window().ResourceOf(child), IDR_GCTYPE);
    EXPECT_NE(dynamic_cast<CKelvorinView*>(child->GetActiveView()), nullptr);
    EXPECT_EQ(child->GetActiveDocument()->GetPathName(), kRun);
    EXPECT_EQ(f.Window().FrameWindowOf(child)->m_text, kRun);
    EXPECT_TRUE(f.Window().FrameWindowOf(child)->m_visible);
    EXPECT_EQ(f.app->RecentFiles(), std::vector<std::string>{kRun});
}

TEST(Startup, AFileThatCannotBeOpenedIsReportedAndTheProgramGoesOn) {
    ShellFixture f;
    ASSERT_TRUE(f.Start("/data/MISSING.CDF"));
    EXPECT_TRUE(f.Children().empty());
    ASSERT_EQ(f.platform.m_messages.size(), 1u);
    EXPECT_EQ(f.platform.m_messages[0].text, "Failed to open document.");
}

TEST(Startup, EveryRunStartsWithLabelFontTwelveInTheSettingsInUse) {
    {
        ShellFixture f;
        f.files.Add("/config/zentrova.ini", std::string("[Peak Label]\nFont=18\n"));
        ASSERT_TRUE(f.Start(""));
        EXPECT_EQ(ini::ReadValue(f.files, "/config/zentrova.ini", "Peak Label", "Font"), "12");
    }
    {
        ShellFixture f;
        ASSERT_TRUE(f.Start("-ubob"));
        EXPECT_EQ(ini::ReadValue(f.files, "/users/bob/zentrova.ini", "Peak Label", "Font"), "12");
        EXPECT_FALSE(ini::ReadValue(f.files, "/config/zentrova.ini", "Peak Label", "Font"));
        EXPECT_EQ(f.app->Settings().File(), "/users/bob/zentrova.ini");
    }
}

TEST(Startup, ARefusedUserNameIsExplainedAndTheCommonSettingsAreUsed) {
    ShellFixture f;
    f.files.Add(kRun, Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start("-u../../etc -f" + kRun));
    ASSERT_EQ(f.platform.m_messages.size(), 1u);
    EXPECT_NE(f.platform.m_messages[0].text.find("\"../../etc\""), std::string::npos);
    EXPECT_EQ(f.app->Settings().File(), "/config/zentrova.ini");
    EXPECT_EQ(ini::ReadValue(f.files, "/config/zentrova.ini", "Peak Label", "Font"), "12");
    // Nothing was written outside the users' directory.
    EXPECT_FALSE(f.files.Contains("/users/../../etc/zentrova.ini"));
    EXPECT_EQ(f.Children().size(), 1u);
}

TEST(Startup, DocumentsTakeTheSettingsAndIonTextOfTheApplication) {
    ShellFixture f;
    f.files.Add(kRun, Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start("-ubob -i57 -f" + kRun));
    auto* doc = dynamic_cast<CKelvorinDoc*>(f.Children()[0]->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_strUserName, "bob");
    EXPECT_EQ(doc->m_strIniPath, "/users/bob/zentrova.ini");
    EXPECT_FLOAT_EQ(doc->m_fSelectedMass, 57.0f);
}

TEST(HandOver, ASecondStartForwardsItsFileAndIonTextAndEnds) {
    ShellFixture f;
    f.channel.m_firstRunning = true;
    EXPECT_FALSE(f.Start("-i57 -f/x/X.CDF"));
    EXPECT_TRUE(f.app->m_bForwarded);
    ASSERT_EQ(f.channel.m_forwarded.size(), 1u);
    EXPECT_EQ(f.channel.m_forwarded[0].fileLength, 8u);
    EXPECT_EQ(f.channel.m_forwarded[0].text, "/x/X.CDF -i57");
    // The second start makes no window and writes no settings.
    EXPECT_EQ(f.platform.m_window, nullptr);
    EXPECT_FALSE(f.files.Contains("/config/zentrova.ini"));
}

TEST(HandOver, ASecondStartWithoutIonOrFileSendsAnEmptyFilePart) {
    ShellFixture f;
    f.channel.m_firstRunning = true;
    EXPECT_FALSE(f.Start(""));
    ASSERT_EQ(f.channel.m_forwarded.size(), 1u);
    EXPECT_EQ(f.channel.m_forwarded[0].fileLength, 0u);
    EXPECT_EQ(f.channel.m_forwarded[0].text, "");
}

TEST(HandOver, TheFirstInstanceOpensTheFileAndTakesTheIonText) {
    ShellFixture f;
    f.files.Add("/x/X.CDF", Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    const std::string text = "/x/X.CDF -i57";
    EXPECT_EQ(f.MainFrame().SendMessage(WM_OPEN_FORWARDED, 8, reinterpret_cast<LPARAM>(&text)), 1);
    EXPECT_EQ(f.Window().m_broughtToFront, 1);
    EXPECT_EQ(f.app->m_strIonArg, "57");
    ASSERT_EQ(f.Children().size(), 1u);
    auto* doc = dynamic_cast<CKelvorinDoc*>(f.Children()[0]->GetActiveDocument());
    EXPECT_EQ(doc->GetPathName(), "/x/X.CDF");
    EXPECT_FLOAT_EQ(doc->m_fSelectedMass, 57.0f);

    // Through the channel, as a later start delivers it; the file is open
    // already, so its window comes to the front instead of a second one.
    f.channel.m_onForwarded(8, "/x/X.CDF -I69");
    EXPECT_EQ(f.app->m_strIonArg, "69");
    EXPECT_EQ(f.Children().size(), 1u);
}

TEST(HandOver, AnIonOptionIsLookedForOnlyAfterTheFilePart) {
    ShellFixture f;
    const std::string path = "/runs/x-i9/RUN.CDF";
    f.files.Add(path, Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    f.channel.m_onForwarded(path.size(), path);
    EXPECT_EQ(f.app->m_strIonArg, "-1");
    EXPECT_EQ(f.Children().size(), 1u);
    // An empty file part opens nothing; a length beyond the text is cut to it.
    f.channel.m_onForwarded(0, " -i12");
    EXPECT_EQ(f.app->m_strIonArg, "12");
    EXPECT_EQ(f.Children().size(), 1u);
    f.Window().CloseChild(f.Children()[0]);
    f.channel.m_onForwarded(1000, path);
    ASSERT_EQ(f.Children().size(), 1u);
    EXPECT_EQ(f.Children()[0]->GetActiveDocument()->GetPathName(), path);
    EXPECT_TRUE(f.platform.m_messages.empty());
}

TEST(Opening, DroppedFilesOpenOneWindowEach) {
    ShellFixture f;
    f.files.Add("/data/A.CDF", Bytes4("CDF\x01"));
    f.files.Add("/data/B.CDF", Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    f.MainFrame().OnDropFiles({"/data/A.CDF", "/data/B.CDF", "/data/GONE.CDF"});
    ASSERT_EQ(f.Children().size(), 2u);
    EXPECT_EQ(f.Children()[0]->GetActiveDocument()->GetPathName(), "/data/A.CDF");
    EXPECT_EQ(f.Children()[1]->GetActiveDocument()->GetPathName(), "/data/B.CDF");
    ASSERT_EQ(f.platform.m_messages.size(), 1u);
    EXPECT_EQ(f.platform.m_messages[0].text, "Failed to open document.");
    // Most recent first.
    EXPECT_EQ(f.app->RecentFiles(), (std::vector<std::string>{"/data/B.CDF", "/data/A.CDF"}));
}

TEST(Opening, FileOpenAndTheRecentListGoThroughTheChromatogramTemplate) {
    ShellFixture f;
    f.files.Add("/data/A.CDF", Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    f.platform.m_openFileAnswers.push_back(std::string("/data/A.CDF"));
    EXPECT_TRUE(f.app->RouteCommand(ID_FILE_OPEN, nullptr));
    ASSERT_EQ(f.Children().size(), 1u);
    EXPECT_EQ(f.Window().ResourceOf(f.Children()[0]), IDR_GCTYPE);
    // The open file's entry brings its window back rather than a second one.
    EXPECT_TRUE(f.app->RouteCommand(ID_FILE_MRU_FILE1, nullptr));
    ASSERT_EQ(f.Children().size(), 1u);
    // A recent entry that no longer opens leaves the list.
    f.Window().CloseChild(f.Children()[0]);
    f.files.Remove("/data/A.CDF");
    EXPECT_TRUE(f.app->RouteCommand(ID_FILE_MRU_FILE1, nullptr));
    EXPECT_TRUE(f.app->RecentFiles().empty());
    EXPECT_TRUE(f.Children().empty());
}

// File Open starts in the folder it was last left in, this run or an
// earlier one: the folder is kept in the application profile.
TEST(Opening, FileOpenStartsInTheLastFolderChosen) {
    ShellFixture f;
    f.files.Add("/data/runs/A.CDF", Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    f.platform.m_openFileAnswers.push_back(std::string("/data/runs/A.CDF"));
    EXPECT_TRUE(f.app->RouteCommand(ID_FILE_OPEN, nullptr));
    EXPECT_TRUE(f.platform.m_openDirectories.empty());       // nothing kept yet
    EXPECT_TRUE(f.app->RouteCommand(ID_FILE_OPEN, nullptr)); // cancelled
    EXPECT_EQ(f.platform.m_openDirectories, std::vector<std::string>{"/data/runs"});
    EXPECT_EQ(f.app->ProfileSettings().ReadProfileString("File Open", "Folder"), "/data/runs");
}

TEST(Opening, ARelativePathIsOpenedAsAFullPath) {
    ShellFixture f;
    const std::string full = std::filesystem::current_path().string() + "/RUN1.CDF";
    f.files.Add(full, Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start("RUN1.CDF"));
    ASSERT_EQ(f.Children().size(), 1u);
    EXPECT_EQ(f.Children()[0]->GetActiveDocument()->GetPathName(), full);
}

} // namespace

namespace {

TEST(Opening, AFileThatIsOpenAlreadyBringsItsWindowToTheFront) {
    ShellFixture f;
    f.files.Add("/data/A.CDF", Bytes4("CDF\x01"));
    f.files.Add("/data/B.CDF", Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    CDocument* a = f.app->OpenDocumentFile("/data/A.CDF");
    ASSERT_NE(a, nullptr);
    CMDIChildWnd* aWindow = f.Children()[0];
    ASSERT_NE(f.app->OpenDocumentFile("/data/B.CDF"), nullptr);
    ASSERT_EQ(f.Window().ActiveChild(), f.Children()[1]);
    // The same file, however its path is spelt, by every way of opening.
    for (const std::string& again : {std::string("/data/A.CDF"), std::string("/data/./A.CDF"),
                                     std::string("/data/x/../A.CDF")}) {
        SCOPED_TRACE(again);
        f.Window().Activate(f.Children()[1]);
        EXPECT_EQ(f.app->OpenDocumentFile(again), a);
        EXPECT_EQ(f.Children().size(), 2u);
        EXPECT_EQ(f.Window().ActiveChild(), aWindow);
    }
    f.Window().Activate(f.Children()[1]);
    f.MainFrame().OnDropFiles({"/data/A.CDF"});
    EXPECT_EQ(f.Window().ActiveChild(), aWindow);
    EXPECT_EQ(f.app->m_pGcTemplate->Documents().size(), 2u);
    EXPECT_TRUE(f.platform.m_messages.empty());
    // Once its window is closed the file opens afresh.
    f.Window().CloseChild(aWindow);
    CDocument* reopened = f.app->OpenDocumentFile("/data/A.CDF");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(f.Children().size(), 2u);
}

TEST(Opening, AFileWhoseDataCannotBeReadLeavesTheRecentList) {
    ShellFixture f;
    // It opens (the framework only checks that it can be read), but no
    // reader takes it.
    f.files.Add("/data/BAD.CDF", Bytes4("XXXX"));
    f.files.Add("/data/GOOD.CDF", Bytes4("CDF\x01"));
    ASSERT_TRUE(f.Start(""));
    ASSERT_NE(f.app->OpenDocumentFile("/data/GOOD.CDF"), nullptr);
    ASSERT_NE(f.app->OpenDocumentFile("/data/BAD.CDF"), nullptr);
    EXPECT_EQ(f.app->RecentFiles(), (std::vector<std::string>{"/data/BAD.CDF", "/data/GOOD.CDF"}));
    // The first paint loads the data.
    CMDIChildWnd* bad = f.Children()[1];
    RecordingDC dc;
    bad->GetActiveView()->OnDraw(&dc);
    EXPECT_FALSE(f.platform.m_messages.empty());
    EXPECT_EQ(f.Window().ViewWindowOf(bad)->m_closeRequests, 1);
    EXPECT_EQ(f.app->RecentFiles(), std::vector<std::string>{"/data/GOOD.CDF"});
    // The list on disk is the list shown, for the next start too.
    CZentrovaApp next;
    next.m_pFileSystem = &f.files;
    next.m_strProfilePath = f.app->m_strProfilePath;
    next.LoadStdProfileSettings();
    EXPECT_EQ(next.RecentFiles(), std::vector<std::string>{"/data/GOOD.CDF"});
}

} // namespace

namespace {

TEST(Opening, ARunFolderOpensEachOfItsDataFiles) {
    ShellFixture f;
    f.files.Add("/data/RUN7.D/FID1A.CH", Bytes4("CDF\x01"));
    f.files.Add("/data/RUN7.D/DATA.MS", Bytes4("CDF\x01"));
    // Companions open with their data, not as runs of their own.
    f.files.Add("/data/RUN7.D/RUN7.PRC", Bytes4("PRC1"));
    f.files.Add("/data/RUN7.D/DATA.MAP", Bytes4("MAP1"));
    ASSERT_TRUE(f.Start(""));
    f.MainFrame().OnDropFiles({"/data/RUN7.D/"});
    ASSERT_EQ(f.Children().size(), 2u);
    EXPECT_EQ(f.Children()[0]->GetActiveDocument()->GetPathName(), "/data/RUN7.D/DATA.MS");
    EXPECT_EQ(f.Children()[1]->GetActiveDocument()->GetPathName(), "/data/RUN7.D/FID1A.CH");
    EXPECT_TRUE(f.platform.m_messages.empty());
    // A folder that is not a run folder is not opened file by file.
    f.files.Add("/data/OTHER/A.CH", Bytes4("CDF\x01"));
    f.MainFrame().OnDropFiles({"/data/OTHER"});
    EXPECT_EQ(f.Children().size(), 2u);
}

} // namespace
