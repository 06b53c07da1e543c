// The document's own commands: the print and metafile line width with its
// check marks, and the Sample Info Box.
#include <gtest/gtest.h>

#include "document/SampleInfoDlg.h"
#include "fixtures/DocumentFixture.h"
#include "resources/Resources.h"

namespace {

constexpr UINT kLineWidthIds[] = {ID_LINE_WIDTH_1, ID_LINE_WIDTH_2, ID_LINE_WIDTH_3,
                                  ID_LINE_WIDTH_4, ID_LINE_WIDTH_5};

// The widths whose menu item is checked, and whether every item is enabled.
std::vector<int> CheckedWidths(CKelvorinDoc& doc, bool* allEnabled = nullptr) {
    std::vector<int> checked;
    bool enabled = true;
    for (int w = 1; w <= 5; ++w) {
        CCmdUI ui(kLineWidthIds[w - 1]);
        EXPECT_TRUE(doc.OnCmdMsg(ui.m_nID, &ui));
        enabled = enabled && ui.m_bEnabled;
        if (ui.m_nCheck) {
            checked.push_back(w);
        }
    }
    if (allEnabled) {
        *allEnabled = enabled;
    }
    return checked;
}

TEST(LineWidth, CheckMarksFollowTheSettingsFile) {
    DocumentFixture f;
    auto doc = f.MakeDocument();
    // No key: the document draws with 2 while the menu, reading the file
    // with the default 1, checks 1.
    EXPECT_EQ(doc->m_nLineWidth, 2);
    bool enabled = false;
    EXPECT_EQ(CheckedWidths(*doc, &enabled), std::vector<int>{1});
    EXPECT_TRUE(enabled);

    // After choosing 3 both agree.
    EXPECT_TRUE(doc->OnCmdMsg(ID_LINE_WIDTH_3, nullptr));
    EXPECT_EQ(doc->m_nLineWidth, 3);
    EXPECT_EQ(CheckedWidths(*doc), std::vector<int>{3});
    EXPECT_EQ(ini::ReadValue(f.files, f.profilePath, "Metafile", "Line Width"), "3");

    // The file is read at each update: a width chosen in another document's
    // window moves this menu's mark, not this document's width.
    f.MakeDocument()->OnCmdMsg(ID_LINE_WIDTH_5, nullptr);
    EXPECT_EQ(CheckedWidths(*doc), std::vector<int>{5});
    EXPECT_EQ(doc->m_nLineWidth, 3);
}

TEST(LineWidth, EachCommandWritesItsWidth) {
    for (int w = 1; w <= 5; ++w) {
        DocumentFixture f;
        auto doc = f.MakeDocument();
        doc->OnCmdMsg(kLineWidthIds[w - 1], nullptr);
        EXPECT_EQ(doc->m_nLineWidth, w);
        EXPECT_EQ(CheckedWidths(*doc), std::vector<int>{w});
    }
}

TEST(LineWidth, WithAUserNameThePrivateFileHoldsTheText) {
    DocumentFixture f;
    f.userName = "bob";
    f.iniPath = "/users/bob/zentrova.ini";
    auto doc = f.MakeDocument();
    doc->OnCmdMsg(ID_LINE_WIDTH_3, nullptr);
    EXPECT_EQ(ini::ReadValue(f.files, f.iniPath, "Metafile", "Line Width"), "3");
    EXPECT_FALSE(f.files.Contains(f.profilePath)); // the profile is not touched
    EXPECT_EQ(CheckedWidths(*doc), std::vector<int>{3});
}

// Runs the Sample Info Box and returns what its list showed.
std::vector<std::string> ShownInfoLines(DocumentFixture& f, CKelvorinDoc& doc) {
    std::vector<std::string> shown;
    DialogScript script;
    script.templateId = CSampleInfoDlg::IDD;
    script.fill = [&shown](ScriptedDialogWindow& w) {
        shown = w.m_lists[CSampleInfoDlg::IDC_INFO_LIST];
    };
    script.press = IDOK; // "Close"
    f.platform.m_dialogScripts.push_back(script);
    EXPECT_TRUE(doc.OnCmdMsg(ID_VIEW_SAMPLE_INFO_BOX, nullptr));
    EXPECT_TRUE(f.platform.m_dialogScripts.empty()) << "the Sample Info Box did not run";
    return shown;
}

TEST(SampleInfoBox, ListsTheInformationLinesInOrder) {
    DocumentFixture f;
    auto doc = f.MakeDocument();
    doc->m_nInfoLines = 3;
    doc->m_strInfo[0] = "Sample:      Mix 10";
    doc->m_strInfo[1] = "Method:      FID.M";
    doc->m_strInfo[2] = "Date & Time: 12-Mar-94";
    doc->m_strInfo[3] = "not in use";
    EXPECT_EQ(ShownInfoLines(f, *doc),
              (std::vector<std::string>{"Sample:      Mix 10", "Method:      FID.M",
                                        "Date & Time: 12-Mar-94"}));
    EXPECT_EQ(f.platform.m_dialogsRun, std::vector<UINT>{111});
    EXPECT_EQ(doc->m_nInfoLines, 3); // closing changes nothing

    DocumentFixture g;
    EXPECT_TRUE(ShownInfoLines(g, *g.MakeDocument()).empty());

    const DialogTemplate* t = FindDialogTemplate(111);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, "Sample Infomation");
}

TEST(SampleInfoBox, ShowsNoMoreLinesThanTheDocumentHolds) {
    DocumentFixture f;
    auto doc = f.MakeDocument();
    for (size_t i = 0; i < doc->m_strInfo.size(); ++i) {
        doc->m_strInfo[i] = "line " + std::to_string(i);
    }
    doc->m_nInfoLines = 12; // a count past the ten lines held
    const auto shown = ShownInfoLines(f, *doc);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), "line 9");
}

} // namespace
