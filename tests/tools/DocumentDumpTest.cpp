// The dump of a document, parsed back: every member under its own name, the
// arrays over the ranges the display reads, each cut at its table's size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include "document/PackedAbundance.h"
#include "fixtures/Bytes.h"
#include "fixtures/Json.h"
#include "tools/cli/DocumentDump.h"

namespace {

// A session on an in-memory disk holding one small netCDF chromatogram (the
// tests fill the members as a reader would).
struct DumpFixture {
    // The session reads through this disk, so it is declared before session and destroyed after
    // it. Tests may still add files once the fixture is built, as long as they do so before
    // Open().
    MemoryFileSystem files;
    // The first path is the shared settings file, the second the folder that holds one subfolder
    // per user: with user "bob" the settings come from /users/bob/zentrova.ini.
    SettingsLocations where{"/config/zentrova.ini", "/users"};
    std::unique_ptr<DocumentSession> session;

    // A constructor returns no value, so the fatal ASSERT macros cannot be used here. A failed
    // Create is only recorded, session stays null, and the Open() or Dump() that follows would
    // dereference it.
    explicit DumpFixture(SessionOptions options = {}) {
        files.Add("/data/RUN1.CDF", TinyAiaChromatogram());
        std::string error;
        session = DocumentSession::Create(files, where, options, &error);
        EXPECT_TRUE(session) << error;
    }
    // The reference belongs to the session's document, so take it after the load whose members you
    // want to change. The outcome of the load is not checked here; tests look at the dump for
    // that.
    CKelvorinDoc& Open() {
        session->Open("/data/RUN1.CDF");
        return session->Document();
    }
    // Writes the dump to a string and parses it again, so the tests check the JSON a reader would
    // get and not the writer's internals. Text that does not parse records a failure and yields a
    // default JsonValue, which lets the test run on.
    JsonValue Dump(const DumpOptions& options = {}) {
        std::ostringstream out;
        WriteSessionDump(out, *session, options);
        std::string error;
        auto v = ParseJson(out.str(), &error);
        EXPECT_TRUE(v) << error;
        return v ? *v : JsonValue();
    }
};

TEST(DocumentDump, ReportsTheLoadAndItsMessages) {
    DumpFixture f;
    f.Open();
    // This path was never added to the in-memory disk, so the open fails. The dump must then
    // describe the failed load alone, with nothing left over from RUN1.CDF.
    f.session->Open("/data/MISSING.CDF"); // a second load replaces the document
    const JsonValue v = f.Dump();
    EXPECT_EQ(v["path"].AsString(), "/data/MISSING.CDF");
    EXPECT_EQ(v["result"].AsInt(), 0);
    EXPECT_TRUE(v["reader"].IsNull());
    ASSERT_EQ(v["messages"].Size(), 1u);
    EXPECT_EQ(v["messages"][0]["title"].AsString(), "Error");
    EXPECT_EQ(v["messages"][0]["text"].AsString(), "Error openning file");
    EXPECT_EQ(v["messages"][0]["icon"].AsString(), "stop");
    EXPECT_EQ(v["mainFrameMessages"].Size(), 0u);
    EXPECT_EQ(v["document"]["m_strPathName"].AsString(), "/data/MISSING.CDF");
    EXPECT_FALSE(v.Has("ionReader")); // only with the ions
    // A signal that was never allocated is dumped as null, which differs from the empty array that
    // an allocated signal gives when the point count is negative.
    EXPECT_TRUE(v["document"]["m_pdSignal"].IsNull());

    DumpFixture loaded;
    loaded.Open();
    const JsonValue w = loaded.Dump();
    EXPECT_EQ(w["result"].AsInt(), 1);
    EXPECT_EQ(w["reader"].AsString(), "ReadAiaChromatogram");
    EXPECT_EQ(w["messages"].Size(), 0u);
}

// Every scalar member, each set to a value of its own, must come back under
// its own name (a member dumped under a neighbour's name fails here).
TEST(DocumentDump, EveryScalarUnderItsOwnName) {
    using Setter = std::function<void(CKelvorinDoc&, int)>;
// Pairs the member's name as text with a setter for that same member, so the two cannot drift
// apart. The cast to the member's declared type lets one int fill flags, counts, floats and
// doubles alike.
#define SCALAR(m)                                                                                  \
    {                                                                                              \
#m, [](CKelvorinDoc & d, int v) { d.m = static_cast<decltype(d.m)>(v); }                   \
    }
    // The list is kept by hand: a scalar added to the document is checked only once it is added
    // here too, since nothing in this test notices a missing entry.
    const std::pair<const char*, Setter> scalars[] = {
        SCALAR(m_nLineWidth),
        SCALAR(m_bShowPeakLabels),
        SCALAR(m_bShowSampleName),
        SCALAR(m_bShowSampleDesc),
        SCALAR(m_bShowScale),
        SCALAR(m_bShowBaseline),
        SCALAR(m_bSolventExclOnOpen),
        SCALAR(m_bShowRetTime),
        SCALAR(m_bShowFileName),
        SCALAR(m_bAiaChrom),
        SCALAR(m_bAiaMS),
        SCALAR(m_bMassSpec),
        SCALAR(m_bFromResultFile),
        SCALAR(m_bFromSeries8),
        SCALAR(m_bFrom9998),
        SCALAR(m_bFromFixedHeader),
        SCALAR(m_bFromSeries81),
        SCALAR(m_bFromSeries130),
        SCALAR(m_bFromSeries179),
        SCALAR(m_bFromSeries181),
        SCALAR(m_bHasPeaks),
        SCALAR(m_nInfoLines),
        SCALAR(m_lPoints),
        SCALAR(m_fInterval),
        SCALAR(m_fStartTime),
        SCALAR(m_dRunTime),
        SCALAR(m_dSignalMax),
        SCALAR(m_dRangeMax),
        SCALAR(m_dRangeMin),
        SCALAR(m_dShownMax),
        SCALAR(m_lFirstSample),
        SCALAR(m_lPointsShown),
        SCALAR(m_fYZoomOffset),
        SCALAR(m_fYZoomScale),
        SCALAR(m_fXZoomOffset),
        SCALAR(m_fXZoomScale),
        SCALAR(m_fTimeWindowStart),
        SCALAR(m_fEndTime),
        SCALAR(m_fSliceStartSec),
        SCALAR(m_fSliceStopSec),
        SCALAR(m_nPeaks),
        SCALAR(m_nNamedPeaks),
        SCALAR(m_nIons),
        SCALAR(m_bIonArrays),
        SCALAR(m_nIonsPerScan),
        SCALAR(m_bIonsPending),
        SCALAR(m_bIonNames),
        SCALAR(m_lIonDataOffset),
        SCALAR(m_lMassDataOffset),
        SCALAR(m_nCurrentIon),
        SCALAR(m_nPendingIonWindows),
        SCALAR(m_bNoIonList),
        SCALAR(m_fSelectedMass),
        SCALAR(m_bIonLimitReported),
        SCALAR(m_nTracePoints),
        SCALAR(m_nLabelFontHeight),
        SCALAR(m_fSamplesPerPoint),
        SCALAR(m_dTraceRangeMax),
        SCALAR(m_fTimeSpan),
        SCALAR(m_nLabels),
        SCALAR(m_nBaseMarks),
        SCALAR(m_dSignalScale),
        SCALAR(m_lFirstPointIndex),
    };
#undef SCALAR
    DumpFixture f;
    CKelvorinDoc& doc = f.Open();
    // Counting up gives each member a different value: m_nLineWidth gets 3, m_bShowPeakLabels 4,
    // and so on. Starting at 3 keeps clear of 0 and 1, so a flag written as a plain true or false
    // would fail as well. The values are small whole numbers, which a float holds exactly.
    int value = 3;
    for (const auto& [name, set] : scalars) {
        set(doc, value++);
    }
    // Copied out of the temporary that Dump() returns, which is gone at the end of this statement.
    const JsonValue d = f.Dump()["document"];
    // The second walk must start at the same number and keep the same order as the first, because
    // the expected value is known only by position.
    value = 3;
    for (const auto& [name, set] : scalars) {
        ASSERT_TRUE(d.Has(name)) << name;
        EXPECT_EQ(d[name].AsDouble(), value++) << name;
    }
}

TEST(DocumentDump, ValuesTextsAndArraysRoundTrip) {
    DumpFixture f;
    CKelvorinDoc& doc = f.Open();
    // Points are indexed 0 to m_lPoints inclusive, so a count of 3 needs 4 signal elements and
    // gives 4 dumped times.
    doc.m_lPoints = 3;
    doc.AllocateSignal(4);
    // One third has no finite decimal form, so it comes back equal only if enough digits are
    // written. JSON has no number for NaN or infinity; the dump writes them as the strings "NaN"
    // and "-Infinity".
    doc.m_pdSignal = {0.0, 1.0 / 3.0, std::nan(""), -INFINITY};
    doc.m_pfTime[1] = 0.016666668f;
    doc.m_pfTime[3] = 1.6666666851961054e-05f;
    doc.m_pfTime[4] = 99.0f; // past m_lPoints: not dumped
    doc.m_fInterval = 0.3686296f;
    doc.m_dSignalMax = 1.2 * 8388096.0;
    // Unlike the points, info lines are counted without an extra element: 3 means entries 0 to 2,
    // so the text put in entry 3 must not appear.
    doc.m_nInfoLines = 3;
    doc.m_strInfo[0] = "Sample:      tab\there";
    doc.m_strInfo[1] = "Method:      25\xB5L"; // a single-byte code page's micro sign
    // The explicit length of 16 (14 characters, the NUL and the b) keeps the text from ending at
    // the NUL, which must survive the dump.
    doc.m_strInfo[2] = std::string("Operator:    a\0b", 16);
    doc.m_strInfo[3] = "not in use";
    // A sample name that fills its field without a terminator.
    std::memset(doc.m_szSampleName, 'x', sizeof doc.m_szSampleName);
    doc.m_strSampleName = "  name ";
    doc.m_strSampleDesc = "quote \" and backslash \\";
    doc.m_strMethod = "M1";
    doc.m_nPeaks = 2;
    doc.m_nNamedPeaks = 1;
    doc.m_pfPeakTime[0] = 10.5f;
    doc.m_pfPeakTime[1] = 20.25f;
    // Entry 3 lies past the range 0 .. max(2, 1), so this value must stay out of the dump.
    doc.m_pfPeakTime[3] = 7.0f;
    doc.m_pstrPeakLabel[0] = "benzene";
    doc.m_pstrPeakTimeText[1] = "0.338";
    doc.m_pdBaseStopTime[2] = 0.5;
    doc.m_pnPeakUnnamed[1] = 1;

    const JsonValue d = f.Dump()["document"];
    ASSERT_EQ(d["m_pdSignal"].Size(), 4u);
    EXPECT_EQ(d["m_pdSignal"][1].AsDouble(), 1.0 / 3.0);
    EXPECT_EQ(d["m_pdSignal"][2].AsString(), "NaN");
    EXPECT_EQ(d["m_pdSignal"][3].AsString(), "-Infinity");
    ASSERT_EQ(d["m_pfTime"].Size(), 4u);
    EXPECT_EQ(d["m_pfTime"][1].AsFloat(), 0.016666668f);
    EXPECT_EQ(d["m_pfTime"][3].AsFloat(), 1.6666666851961054e-05f);
    EXPECT_EQ(d["m_fInterval"].AsFloat(), 0.3686296f);
    EXPECT_EQ(d["m_dSignalMax"].AsDouble(), 1.2 * 8388096.0);

    ASSERT_EQ(d["m_strInfo"].Size(), 3u);
    EXPECT_EQ(d["m_strInfo"][0].AsString(), "Sample:      tab\there");
    // The single byte B5 becomes the two-byte UTF-8 sequence C2 B5, since JSON text is Unicode.
    EXPECT_EQ(d["m_strInfo"][1].AsString(), "Method:      25\xC2\xB5L");
    EXPECT_EQ(d["m_strInfo"][2].AsString(), std::string("Operator:    a\0b", 16));
    // The field is 61 bytes long and full, so the dump has to stop at the field's size and not
    // search on for a terminator.
    EXPECT_EQ(d["m_szSampleName"].AsString(), std::string(61, 'x'));
    EXPECT_EQ(d["m_strSampleName"].AsString(), "  name ");
    EXPECT_EQ(d["m_strSampleDesc"].AsString(), "quote \" and backslash \\");
    EXPECT_EQ(d["m_strMethod"].AsString(), "M1");

    // Peak tables: entries 0 .. max(2, 1), the one past the last peak included.
    for (const char* table :
         {"m_pfPeakTime", "m_pfPeakLabelTime", "m_pstrPeakTimeText", "m_pstrPeakLabel",
          "m_pstrPeakName", "m_pstrPeakIonText", "m_pdBaseStartTime", "m_pdBaseStopTime",
          "m_pdBaseStartValue", "m_pdBaseStopValue", "m_pnPeakUnnamed"}) {
        EXPECT_EQ(d[table].Size(), 3u) << table;
    }
    EXPECT_EQ(d["m_pfPeakTime"][1].AsFloat(), 20.25f);
    EXPECT_EQ(d["m_pstrPeakLabel"][0].AsString(), "benzene");
    EXPECT_EQ(d["m_pstrPeakTimeText"][1].AsString(), "0.338");
    EXPECT_EQ(d["m_pdBaseStopTime"][2].AsDouble(), 0.5);
    EXPECT_EQ(d["m_pnPeakUnnamed"][1].AsInt(), 1);
}

// Counts come from the document and may disagree with its tables. Each range must end at the
// smaller of the two, and a negative count must give nothing.
TEST(DocumentDump, CountsBeyondTheTablesAreCutAtTheirSize) {
    DumpFixture f;
    CKelvorinDoc& doc = f.Open();
    doc.m_lPoints = 200000; // more than the scan-time table holds
    // The signal is cut at its allocated length of 11, while the time table has a fixed capacity,
    // so the same point count leads to two different sizes.
    doc.AllocateSignal(11);
    doc.m_nPeaks = 5000;
    doc.m_nNamedPeaks = 3;
    doc.m_nInfoLines = 12;
    doc.m_bAiaMS = 1;
    doc.m_nIons = 150;
    // The first option turns the ions on, the second is the reader name that the dump reports as
    // "ionReader".
    const JsonValue d = f.Dump({true, "BuildAiaIonTable"})["document"];
    EXPECT_EQ(d["m_pdSignal"].Size(), 11u);
    EXPECT_EQ(d["m_pfTime"].Size(), size_t{CKelvorinDoc::kScanTimeCapacity});
    EXPECT_EQ(d["m_pfPeakTime"].Size(), size_t{CKelvorinDoc::kPeakTimingCapacity});
    EXPECT_EQ(d["m_pnPeakUnnamed"].Size(), size_t{CKelvorinDoc::kPeakTimingCapacity});
    EXPECT_EQ(d["m_pstrPeakLabel"].Size(), size_t{CKelvorinDoc::kPeakTextCapacity});
    EXPECT_EQ(d["m_strInfo"].Size(), size_t{CKelvorinDoc::kInfoLineCapacity});
    // Ions are numbered from 1 and slot 0 is left out, so a full table gives one entry less than
    // its capacity.
    EXPECT_EQ(d["m_pfIonMass"].Size(), size_t{CKelvorinDoc::kIonMassCapacity - 1});
    EXPECT_EQ(d["m_pstrIonLabel"].Size(), size_t{CKelvorinDoc::kIonLabelCapacity - 1});
    EXPECT_EQ(d["ions"].Size(), size_t{CKelvorinDoc::kIonSlotCapacity - 1});
    EXPECT_TRUE(d["ions"][0]["abundance"].IsNull()); // never allocated

    // Negative counts give empty ranges.
    doc.m_lPoints = -4;
    // With both peak counts at -1 the range 0 .. max(-1, -1) is empty. The signal still has its 11
    // elements from above, so its empty array below comes from the count alone.
    doc.m_nPeaks = -1;
    doc.m_nNamedPeaks = -1;
    doc.m_nInfoLines = -2;
    doc.m_nIons = -3;
    const JsonValue e = f.Dump({true, ""})["document"];
    EXPECT_EQ(e["m_pdSignal"].Size(), 0u);
    EXPECT_EQ(e["m_pfTime"].Size(), 0u);
    EXPECT_EQ(e["m_pfPeakTime"].Size(), 0u);
    EXPECT_EQ(e["m_strInfo"].Size(), 0u);
    EXPECT_EQ(e["ions"].Size(), 0u);
}

TEST(DocumentDump, IonChromatogramsAsWholeAbundances) {
    // A scan file's packed words are decoded; an AIA run's integers are kept.
    DumpFixture scan;
    CKelvorinDoc& s = scan.Open();
    s.m_bMassSpec = 1;
    s.m_lPoints = 3;
    s.m_nIons = 2;
    s.m_pfIonMass[1] = 50.0f;
    s.m_pfIonMass[2] = 131.05f;
    s.m_pstrIonLabel[1] = "50.00";
    s.m_pstrIonLabel[2] = "131.05";
    // The top two bits of a word are a power of 8 and the low 14 bits the value it multiplies.
    // 0xC001 is 1 * 8^3 = 512, 0x3FFF is 16383 * 1, and 0x4002 is 2 * 8 = 16. The leading 0x3FFF
    // sits in element 0 and must be skipped.
    s.m_ppnIonAbund[1] = {0x3FFF, 0xC001, 0x3FFF, 0x4002};
    s.m_ppnIonAbund[2] = {0, 0x8003, 0xFFFF, 0};
    s.m_pplIonAbund[1] = {9, 9, 9, 9}; // not an AIA document: not used
    const JsonValue v = scan.Dump({true, "ReadScanIons"});
    EXPECT_EQ(v["ionReader"].AsString(), "ReadScanIons");
    const JsonValue& d = v["document"];
    ASSERT_EQ(d["m_pfIonMass"].Size(), 2u);
    EXPECT_EQ(d["m_pfIonMass"][1].AsFloat(), 131.05f);
    EXPECT_EQ(d["m_pstrIonLabel"][0].AsString(), "50.00");
    ASSERT_EQ(d["ions"].Size(), 2u);
    // The entry carries its own ion number, because the array position starts at 0 and the
    // numbering at 1.
    EXPECT_EQ(d["ions"][0]["ion"].AsInt(), 1);
    const JsonValue& first = d["ions"][0]["abundance"];
    ASSERT_EQ(first.Size(), 3u); // scans 1..3: element 0 is not a scan
    EXPECT_EQ(first[0].AsInt(), 512);
    EXPECT_EQ(first[1].AsInt(), 16383);
    EXPECT_EQ(first[2].AsInt(), 16);
    const JsonValue& second = d["ions"][1]["abundance"];
    EXPECT_EQ(second[0].AsInt(), 3 * 64);
    // The largest word, 0xFFFF: all 14 value bits set, times 8^3, which gives 8388096.
    EXPECT_EQ(second[1].AsInt(), 16383 * 512);

    DumpFixture aia;
    CKelvorinDoc& a = aia.Open();
    // Both kind flags are set, and m_bAiaMS decides which table is dumped.
    a.m_bAiaMS = 1;
    a.m_bMassSpec = 1;
    a.m_lPoints = 2;
    a.m_nIons = 1;
    // Neither -5 nor 70000 fits an unsigned 16-bit word, so they come back right only if the
    // integers are taken as they are. The ones in the packed table below would show up if the
    // wrong table were read.
    a.m_pplIonAbund[1] = {0, -5, 70000};
    a.m_ppnIonAbund[1] = {1, 1, 1};
    const JsonValue ad = aia.Dump({true, "BuildAiaIonTable"})["document"];
    ASSERT_EQ(ad["ions"][0]["abundance"].Size(), 2u);
    EXPECT_EQ(ad["ions"][0]["abundance"][0].AsInt(), -5);
    EXPECT_EQ(ad["ions"][0]["abundance"][1].AsInt(), 70000);
}

// m_bAiaMS takes precedence over m_bMassSpec. The steps build on each other: the second reader is
// reached only because m_bIonsPending is still set after the first call, and the last step clears
// it by hand.
TEST(DocumentSession, ReadsPendingIonsWithTheReaderOfTheKind) {
    DumpFixture f;
    CKelvorinDoc& doc = f.Open();
    EXPECT_EQ(f.session->ReadPendingIons(), ""); // a GC document has no ions
    doc.m_bMassSpec = 1;
    EXPECT_EQ(f.session->ReadPendingIons(), "ReadScanIons");
    doc.m_bAiaMS = 1;
    EXPECT_EQ(f.session->ReadPendingIons(), "BuildAiaIonTable");
    doc.m_bIonsPending = 0; // already read
    EXPECT_EQ(f.session->ReadPendingIons(), "");
}

TEST(DocumentSession, TakesTheSettingsAndIonTextOfItsOptions) {
    DumpFixture profile;
    // Added after the session was created, yet the values below must take effect: the settings are
    // picked up by the open.
    profile.files.Add("/config/zentrova.ini", "[Display]\nScale=0\n[Metafile]\nLine Width=5\n");
    CKelvorinDoc& p = profile.Open();
    EXPECT_EQ(p.m_bShowScale, 0);
    EXPECT_EQ(p.m_nLineWidth, 5);
    // Without an ion text in the options the selected mass is -1.
    EXPECT_EQ(p.m_fSelectedMass, -1.0f);

    // The options are the user name and the ion text. Both settings files exist here and differ in
    // line width, so the 4 shows that the user's own file wins over the shared 5.
    DumpFixture user({"bob", "57.5"});
    user.files.Add("/config/zentrova.ini", "[Metafile]\nLine Width=5\n");
    user.files.Add("/users/bob/zentrova.ini", "[Metafile]\nLine Width=4\n");
    CKelvorinDoc& u = user.Open();
    EXPECT_EQ(u.m_nLineWidth, 4);
    EXPECT_EQ(u.m_strUserName, "bob");
    EXPECT_EQ(u.m_strIniPath, "/users/bob/zentrova.ini");
    EXPECT_EQ(u.m_fSelectedMass, 57.5f);

    std::string error;
    MemoryFileSystem files;
    // As a folder name "../x" would lead out of /users, so Create gives no session and its error
    // text quotes the name.
    EXPECT_FALSE(
        DocumentSession::Create(files, {"/c/zentrova.ini", "/users"}, {"../x", "-1"}, &error));
    EXPECT_NE(error.find("../x"), std::string::npos);
}

} // namespace
