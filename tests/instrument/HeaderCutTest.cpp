// Every reader, on one of the committed example runs, with the file that
// holds its header cut at every length through that header: the load either
// reads what the whole file gives (the bytes cut were not needed) or says
// what is wrong in a message. A cut that loses part of the run without a
// word is a fault; so is anything the sanitizer build objects to.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "readers/netcdf/NetcdfClassic.h"

namespace {

const std::string kExamples = std::string(ZENTROVA_SOURCE_DIR) + "/examples/";

Bytes ReadExample(const std::string& name) {
    std::ifstream in(kExamples + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Reader {
    const char* name;
    // Example files (under examples/), each added at /data/<the same name>;
    // the first is opened.
    std::vector<std::string> files;
    std::string cut; // the file whose header is cut
    // The header's length, from the whole file's bytes and its load.
    std::function<size_t(const Bytes&, const CKelvorinDoc&)> headerBytes;
    // A file given here instead of an example: the first name's bytes.
    std::string inlineText = {};
};

// Test listings name a row by its reader, not by its bytes.
void PrintTo(const Reader& r, std::ostream* out) {
    *out << r.name;
}

size_t Fixed(size_t n) {
    return n;
}

size_t NetcdfHeaderBytes(const Bytes& bytes) {
    CFile file(std::make_shared<const Bytes>(bytes));
    return static_cast<size_t>(netcdf::ReadNcHeader(file).header.headerSize);
}

// Up to the end of the line that holds the point count (the seventh).
size_t TextHeaderBytes(const Bytes& bytes) {
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && ++lines == 7) {
            return i + 1;
        }
    }
    return bytes.size();
}

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"typed 8",
         {"EXAMPLE8.CH", "EXAMPLE8.PRC"},
         "EXAMPLE8.CH",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(1024); }},
        {"typed 81",
         {"EXAMPLE81.D/FID1A.CH", "EXAMPLE81.D/EXAMPLE81.PRC"},
         "EXAMPLE81.D/FID1A.CH",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(1024); }},
        {"type 130",
         {"EXAMPLE130.CH"},
         "EXAMPLE130.CH",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(6144); }},
        {"type 181",
         {"EXAMPLE181.D/FID1A.ch", "EXAMPLE181.D/Report00.CSV", "EXAMPLE181.D/REPORT01.CSV",
          "EXAMPLE181.D/REPORT02.CSV"},
         "EXAMPLE181.D/FID1A.ch",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(6144); }},
        // The header texts and pointers before the first scan record.
        {"GC/MS scan file",
         {"EXAMPLE2.D/DATA.MS", "EXAMPLE2.D/EXAMPLE2.MAP"},
         "EXAMPLE2.D/DATA.MS",
         [](const Bytes&, const CKelvorinDoc& doc) {
             return static_cast<size_t>(std::max(doc.m_lIonDataOffset - 2, 0));
         }},
        {"AIA chromatography",
         {"EXAMPLE1.CDF"},
         "EXAMPLE1.CDF",
         [](const Bytes& b, const CKelvorinDoc&) { return NetcdfHeaderBytes(b); }},
        {"AIA mass spectrometry",
         {"EXAMPLE2.CDF"},
         "EXAMPLE2.CDF",
         [](const Bytes& b, const CKelvorinDoc&) { return NetcdfHeaderBytes(b); }},
        {"0xAA55",
         {"aa55/HCMIX001.DAT", "aa55/RHCMIX00.DAT"},
         "aa55/HCMIX001.DAT",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(574); }},
        // Block 0 (the tag table) and the block after it.
        {"0x9998",
         {"block9998/DRO0003.DAT"},
         "block9998/DRO0003.DAT",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(1024); }},
        // The R set's header file, all of it (the reader uses 286 bytes).
        {"R file set",
         {"rset/GASOLINE.R01", "rset/GASOLINE.AIF", "rset/GASOLINE.i01", "rset/GASOLINE.p01"},
         "rset/GASOLINE.i01",
         [](const Bytes& b, const CKelvorinDoc&) { return b.size(); }},
        {"TXT",
         {"text/BTEX12.TXT"},
         "text/BTEX12.TXT",
         [](const Bytes& b, const CKelvorinDoc&) { return TextHeaderBytes(b); }},
        {"fixed header",
         {"fixedheader/OILS0007.DAT"},
         "fixedheader/OILS0007.DAT",
         [](const Bytes&, const CKelvorinDoc&) { return Fixed(344); }},
        {"AIF file set",
         {"aif/WAXRUN.AIF", "aif/WAXRUN.i11", "aif/WAXRUN.r11", "aif/WAXRUN.p11"},
         "aif/WAXRUN.i11",
         [](const Bytes& b, const CKelvorinDoc&) { return b.size(); }},
        // A delimited export: its header lines up to the column titles.
        {"delimited text",
         {"export.csv"},
         "export.csv",
         [](const Bytes& b, const CKelvorinDoc&) {
             const std::string text(b.begin(), b.end());
             return text.find("0,0\t");
         },
         "Sample Name\tCut\nSampling Rate:\t2\tHz\nTotal Data Points:\t4\t2\n"
         "Time (min)\tA\tB\r\n0,0\t1,5\t2\r\n0,5\t2,5\t3\r\n1,0\t3,5\t4\r\n"
         "1,5\t1,0\t1\r\n"},
    };
    return readers;
}

// What a load shows: the points, their values, the texts, the peaks.
struct Loaded {
    BOOL result = FALSE;
    int32_t points = 0;
    std::vector<double> signal;
    std::string sample;
    std::vector<std::string> info;
    float interval = 0.0f;
    double rangeMax = 0.0;
    int16_t peaks = 0;
    std::vector<float> peakTimes;
    BOOL massSpec = 0;
    std::vector<std::string> messages;

    bool SameRunAs(const Loaded& o) const {
        return result == o.result && points == o.points && signal == o.signal &&
               sample == o.sample && info == o.info && interval == o.interval &&
               rangeMax == o.rangeMax && peaks == o.peaks && peakTimes == o.peakTimes &&
               massSpec == o.massSpec;
    }
};

Loaded Load(const std::map<std::string, Bytes>& files, const std::string& opened,
            std::unique_ptr<CKelvorinDoc>* keep = nullptr) {
    DocumentFixture fx;
    for (const auto& entry : files) {
        fx.files.Add(entry.first, entry.second);
    }
    Loaded l;
    auto doc = fx.Open(opened, &l.result);
    // Where the reader stores its first point: 0, or 1 with element 0 left
    // at 0.0. The type "81" and three-character readers store each point at
    // the index of its time, which the check does not know.
    if (!doc->m_bFromSeries81 && !doc->m_bFromSeries130 && !doc->m_bFromSeries179 &&
        !doc->m_bFromSeries181) {
        ExpectSoundDocument(*doc, doc->SampleTimeOrigin().index);
    }
    l.points = doc->m_lPoints;
    const size_t used = std::min(doc->m_pdSignal.size(), static_cast<size_t>(l.points) + 1);
    l.signal.assign(doc->m_pdSignal.begin(), doc->m_pdSignal.begin() + static_cast<long>(used));
    l.sample = doc->m_strSampleName;
    l.info.assign(doc->m_strInfo.begin(), doc->m_strInfo.end());
    l.interval = doc->m_fInterval;
    l.rangeMax = doc->m_dRangeMax;
    l.peaks = doc->m_nPeaks;
    for (int p = 0; p < l.peaks; ++p) {
        l.peakTimes.push_back(doc->m_pfPeakTime[static_cast<size_t>(p)]);
    }
    l.massSpec = doc->m_bMassSpec;
    l.messages = fx.MessageTexts();
    if (keep) {
        *keep = std::move(doc);
    }
    return l;
}

class HeaderCut : public testing::TestWithParam<Reader> {};

TEST_P(HeaderCut, EveryLengthReadsTheRunOrSaysWhatIsWrong) {
    const Reader& r = GetParam();
    std::map<std::string, Bytes> files;
    for (const std::string& name : r.files) {
        files["/data/" + name] = r.inlineText.empty()
                                     ? ReadExample(name)
                                     : Bytes(r.inlineText.begin(), r.inlineText.end());
        ASSERT_FALSE(files["/data/" + name].empty()) << name;
    }
    const std::string opened = "/data/" + r.files.front();
    const std::string cutPath = "/data/" + r.cut;
    std::unique_ptr<CKelvorinDoc> wholeDoc;
    const Loaded whole = Load(files, opened, &wholeDoc);
    ASSERT_EQ(whole.result, TRUE);
    ASSERT_TRUE(whole.messages.empty());
    const Bytes full = files[cutPath];
    const size_t header = r.headerBytes(full, *wholeDoc);
    ASSERT_GT(header, 0u);
    ASSERT_LE(header, full.size());

    for (size_t length = 0; length <= header; ++length) {
        SCOPED_TRACE(std::string(r.name) + ", cut at " + std::to_string(length));
        std::map<std::string, Bytes> cut = files;
        cut[cutPath] = Truncated(full, length);
        const Loaded l = Load(cut, opened);
        if (l.messages.empty()) {
            EXPECT_TRUE(l.SameRunAs(whole)) << "a cut that changed the run said nothing";
        }
        // A load that failed always said why.
        if (!l.result) {
            EXPECT_FALSE(l.messages.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, HeaderCut, testing::ValuesIn(Readers()),
                         [](const testing::TestParamInfo<Reader>& p) {
                             std::string name = p.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
