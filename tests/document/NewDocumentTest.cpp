// A newly constructed document: its cleared state, the ion mass from the "-i"
// text, and the display options read from the settings file in use.
#include <gtest/gtest.h>

#include "fixtures/DocumentFixture.h"

namespace {

TEST(NewDocument, StartsEmptyWithItsTablesAllocated) {
    DocumentFixture f;
    auto doc = f.MakeDocument();
    EXPECT_EQ(doc->m_nInfoLines, 0);
    EXPECT_EQ(doc->m_bIonsPending, 1);
    EXPECT_EQ(doc->m_fYZoomScale, 1.0f);
    EXPECT_EQ(doc->m_fXZoomScale, 1.0f);
    EXPECT_EQ(doc->m_fYZoomOffset, 0.0f);
    EXPECT_EQ(doc->m_fXZoomOffset, 0.0f);
    EXPECT_EQ(doc->m_fSelectedMass, -1.0f);
    // A document whose reader stopped early prepares and draws nothing.
    EXPECT_EQ(doc->m_lPoints, 0);
    EXPECT_EQ(doc->m_lPointsShown, 0);
    EXPECT_EQ(doc->m_dRangeMax, 0.0);
    EXPECT_FALSE(doc->HasSignal());
    EXPECT_EQ(doc->m_nPeaks, 0);
    EXPECT_EQ(doc->m_nNamedPeaks, 0);
    EXPECT_EQ(doc->m_nPendingIonWindows, 0);
    EXPECT_EQ(doc->m_bNoIonList, 0);
    EXPECT_EQ(doc->m_strSampleDesc, "");
    EXPECT_EQ(doc->m_szSampleName[0], '\0');

    // The fixed tables at their capacities; the entry just past a full peak
    // table must exist and hold cleared values, since the display reads it.
    EXPECT_EQ(doc->m_pfTime.size(), 150000u);
    EXPECT_EQ(doc->m_pnTraceX.size(), 18001u);
    EXPECT_EQ(doc->m_pnTraceY.size(), 18001u);
    for (size_t size : {doc->m_pfPeakTime.size(), doc->m_pdBaseStartTime.size(),
                        doc->m_pdBaseStopTime.size(), doc->m_pdBaseStartValue.size(),
                        doc->m_pdBaseStopValue.size(), doc->m_pnPeakUnnamed.size()}) {
        EXPECT_EQ(size, 5000u);
    }
    for (size_t size :
         {doc->m_pstrPeakLabel.size(), doc->m_pstrPeakName.size(), doc->m_pfPeakLabelTime.size(),
          doc->m_pstrPeakTimeText.size(), doc->m_pstrPeakIonText.size(),
          doc->m_pstrLabelText.size(), doc->m_pnMarkX.size(), doc->m_pstrMarkText.size()}) {
        EXPECT_EQ(size, 4000u);
    }
    EXPECT_GT(static_cast<int>(doc->m_pstrPeakLabel.size()), CKelvorinDoc::kMaxPeaks);
    EXPECT_EQ(doc->m_pstrPeakLabel[CKelvorinDoc::kMaxPeaks], "");
    EXPECT_EQ(doc->m_pfIonMass.size(), 60u);
    EXPECT_EQ(doc->m_pstrIonLabel.size(), 100u);
    EXPECT_EQ(doc->m_tracker.m_nStyle, CRectTracker::dottedLine);
    EXPECT_EQ(doc->m_tracker.m_rect, CRect(0, 0, 5, 5));
}

TEST(NewDocument, TakesItsIonMassFromTheIonText) {
    // The text is converted as atof does: its leading number, 0 without one.
    const std::pair<const char*, float> cases[] = {
        {"-1", -1.0f}, {"57.5", 57.5f}, {"57.5x", 57.5f}, {" 12", 12.0f}, {"abc", 0.0f}, {"", 0.0f},
    };
    for (const auto& [text, mass] : cases) {
        DocumentFixture f;
        f.ionArg = text;
        EXPECT_EQ(f.MakeDocument()->m_fSelectedMass, mass) << '"' << text << '"';
    }
}

struct DisplayOptions {
    int16_t lineWidth;
    BOOL labels, sampleName, sampleDesc, scale, baseline, solventExcl, retTime, fileName;
    bool operator==(const DisplayOptions&) const = default;
};

DisplayOptions OptionsOf(const CKelvorinDoc& d) {
    return {d.m_nLineWidth,         d.m_bShowPeakLabels, d.m_bShowSampleName,
            d.m_bShowSampleDesc,    d.m_bShowScale,      d.m_bShowBaseline,
            d.m_bSolventExclOnOpen, d.m_bShowRetTime,    d.m_bShowFileName};
}

const char kEveryKey[] = "[Metafile]\nLine Width=4\n"
                         "[Peak Label]\nLabel=1\nFont=14\n"
                         "[Display]\nSample Info=1\nSample Description=1\nScale=0\nBaseline=1\n"
                         "Solvent Exclusion=1\nRetention Time=2\nFile Name=1.\n";

TEST(NewDocument, ReadsItsDisplayOptionsFromTheSettings) {
    const DisplayOptions defaults{2, 0, 0, 0, 1, 0, 0, 0, 0};
    const DisplayOptions everyKey{4, 1, 1, 1, 0, 1, 1, 2, 1};

    DocumentFixture none; // no settings file at all
    EXPECT_EQ(OptionsOf(*none.MakeDocument()), defaults);

    DocumentFixture empty;
    empty.files.Add(empty.profilePath, std::string("[Display]\n"));
    EXPECT_EQ(OptionsOf(*empty.MakeDocument()), defaults);

    DocumentFixture profile;
    profile.files.Add(profile.profilePath, std::string(kEveryKey));
    EXPECT_EQ(OptionsOf(*profile.MakeDocument()), everyKey);

    // With a user name only the private file counts: the profile's keys are
    // not read, and keys absent from the private file take the defaults.
    DocumentFixture user;
    user.userName = "bob";
    user.iniPath = "/users/bob/zentrova.ini";
    user.files.Add(user.profilePath, std::string(kEveryKey));
    user.files.Add(user.iniPath, std::string("[Metafile]\nLine Width=3\n[Display]\nBaseline=1.\n"));
    auto doc = user.MakeDocument();
    EXPECT_EQ(OptionsOf(*doc), (DisplayOptions{3, 0, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(doc->m_strUserName, "bob");
    EXPECT_EQ(doc->m_strIniPath, "/users/bob/zentrova.ini");
}

TEST(NewDocument, SeesSettingsWrittenBeforeItWasConstructed) {
    DocumentFixture f;
    auto first = f.MakeDocument();
    first->SetLineWidth(5);
    EXPECT_EQ(f.MakeDocument()->m_nLineWidth, 5);
    EXPECT_EQ(first->m_nLineWidth, 5);
}

} // namespace
