// Which reader the open sequence runs, for one tiny file per case. The order
// of the tests matters to stored files: the extension first, then the 16-bit
// signatures, the fixed-header signature, "CDF", the type strings.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/Bytes.h"
#include "fixtures/DocumentFixture.h"
#include "readers/instrument/RunFileHelpers.h"
#include "tools/writers/AifSetWriter.h"

namespace {

constexpr const char* kNotRecognized = "The format of this file is not recognized";
constexpr const char* kCannotOpen = "Error openning file";
// A reader ran and found no points: the message that names the file and
// what was missing (checked by its start).
constexpr const char* kEmptyLoad = " holds no chromatogram points in a layout this viewer reads: ";

// "CDF", version 1, and the record count whose third byte (offset 6) tells a
// chromatogram (0) from a mass-spectral run; then three empty lists, which
// complete the header.
Bytes Netcdf(uint8_t byte6, uint8_t version = 1) {
    return ByteWriter().Raw("CDF").U8(version).U8(0).U8(0).U8(byte6).U8(0).Zeros(24).Take();
}

// What the readers say about these headers: a run with records but no scans,
// and a version other than 1.
constexpr const char* kNoScans =
    "This netCDF file has no scan_number dimension; no scans were loaded.";
constexpr const char* kVersion = "This version of netCDF file is not supported.";
// A three-character type string padded to 24 bytes is far short of its
// header: its reader runs and refuses the file.
#define CUT_HEADER(type)                                                                           \
    "This type \"" type "\" file is cut short: its header takes 6144 bytes and the file holds 24."

// A length byte and the type string that follows it, padded to a header.
Bytes TypeString(uint8_t length, const std::string& type) {
    return ByteWriter().U8(length).Raw(type).PadTo(24).Take();
}

// The fixed-header signature: byte 26 at offset 309, a little-endian single
// at offset 316. start is written at the beginning of the file.
Bytes FixedHeader(float at316, const Bytes& start = {}, uint8_t at309 = 0x1A) {
    return ByteWriter().At(0, start).PadTo(309).U8(at309).PadTo(316).F32LE(at316).Take();
}

// start, with byte 26 at offset 309, cut to size bytes (< 320: the value at
// 316 lies beyond the end).
Bytes ShortWithSignatureByte(const Bytes& start, size_t size) {
    ByteWriter w;
    w.At(0, start).PadTo(309).U8(0x1A).PadTo(size);
    return w.Take();
}

// The companions of the two run-set readers beside every file of the table
// (the other readers never look at them): a run file and the two header
// files, each naming its own reader in its sample name. Only a run-set
// reader reads them, and each shows its own name.
void AddRunSetCompanions(DocumentFixture& f, const std::string& path) {
    const runfiles::BaseAndExtension parts = runfiles::SplitAtLastDot(path);
    const std::string channel = parts.extension.empty() ? std::string() : parts.extension.substr(1);
    if (!paths::EqualsNoCase(parts.base + ".AIF", path)) {
        f.files.Add(parts.base + ".AIF", writers::WriteAifRunFile("RUN"));
    }
    writers::AifSetRun aif;
    aif.sampleName = "by ReadAifFileSet";
    aif.runTimeMinutes = 1.0f;
    f.files.Add(parts.base + ".i11", writers::WriteAifHeader(aif));
    writers::RSetRun r;
    r.sampleName = "by ReadRFileSet";
    r.runTimeMinutes = 1.0f;
    f.files.Add(parts.base + ".i" + channel, writers::WriteRHeader(r));
}

// The readers whose own marks the document bears: the source flag that only
// that reader sets, or, for the readers that share one or have none, the
// lines only they write. The open sequence runs one reader, so one mark is
// expected, and it must belong to the reader whose name was recorded.
std::vector<std::string> ReadersByTheirMarks(const CKelvorinDoc& d) {
    std::vector<std::string> marks;
    const auto mark = [&marks](bool set, const char* reader) {
        if (set) {
            marks.push_back(reader);
        }
    };
    mark(d.m_bAiaChrom != 0, "ReadAiaChromatogram");
    mark(d.m_bAiaMS != 0, "ReadAiaMassSpec");
    mark(d.m_bMassSpec != 0 && d.m_bAiaMS == 0, "ReadScanFile");
    mark(d.m_bFrom9998 != 0, "Read9998File");
    mark(d.m_bFromFixedHeader != 0, "ReadFixedHeaderFile");
    mark(d.m_bFromSeries81 != 0, "ReadType81File");
    mark(d.m_bFromSeries8 != 0, "ReadType8File");
    mark(d.m_bFromSeries130 != 0, "ReadType130File");
    mark(d.m_bFromSeries179 != 0, "ReadType179File");
    mark(d.m_bFromSeries181 != 0, "ReadType181File");
    // The 0xAA55 and text readers share their flag; only the text reader
    // writes a request-number line.
    const bool requestLine = d.m_strInfo[3].rfind("Request Num: ", 0) == 0;
    mark(d.m_bFromResultFile != 0 && !requestLine, "ReadAA55File");
    mark(d.m_bFromResultFile != 0 && requestLine, "ReadTextFile");
    mark(d.m_strInfo[0] == "Sample:      by ReadAifFileSet", "ReadAifFileSet");
    mark(d.m_strInfo[0] == "Sample:      by ReadRFileSet", "ReadRFileSet");
    // The delimited-text reader sets no flag of its own; a .TXT file reaches
    // it after the TXT reader, whose flags it clears.
    if (d.m_strReaderName == "ReadDelimitedText" && marks.empty()) {
        marks.push_back("ReadDelimitedText");
    }
    return marks;
}

struct DispatchCase {
    const char* what;
    std::string path;
    std::optional<Bytes> bytes; // nullopt: no such file
    const char* reader;         // "" when none runs
    BOOL result;
    const char* message; // "" when none is shown
};

TEST(OpenDataFile, ChoosesTheReaderByExtensionThenContent) {
    const Bytes aa55 = ByteWriter().U16LE(0xAA55).Raw("CDF").Take();
    const DispatchCase cases[] = {
        // netCDF: byte 6 decides; the version byte is the reader's to test.
        {"CDF, byte 6 = 0", "/data/RUN1.CDF", Netcdf(0), "ReadAiaChromatogram", FALSE, kEmptyLoad},
        {"CDF, byte 6 = 1", "/data/RUN1.CDF", Netcdf(1), "ReadAiaMassSpec", FALSE, kNoScans},
        {"CDF, byte 6 = FF", "/data/RUN1.CDF", Netcdf(0xFF), "ReadAiaMassSpec", FALSE, kNoScans},
        {"CDF version 3", "/data/RUN1.CDF", Netcdf(0, 3), "ReadAiaChromatogram", FALSE, kVersion},
        {"CDF cut before byte 6", "/data/RUN1.CDF", ByteWriter().Raw("CDF").U8(1).U16BE(0).Take(),
         "", FALSE, kNotRecognized},

        // Extensions come first, whatever the content.
        {"R extension", "/data/DATA.R01", Netcdf(0), "ReadRFileSet", FALSE, kEmptyLoad},
        {"R extension, empty file", "/data/DATA.R01", Bytes{}, "ReadRFileSet", FALSE, kEmptyLoad},
        {"r extension in lower case", "/data/data.r01", aa55, "ReadRFileSet", FALSE, kEmptyLoad},
        {"TXT over a signature", "/data/DATA.TXT", aa55, "ReadDelimitedText", FALSE, kEmptyLoad},
        {"txt in lower case", "/data/run.txt", Bytes{}, "ReadDelimitedText", FALSE, kEmptyLoad},
        {"AIF", "/data/RUN.AIF", Netcdf(0), "ReadAifFileSet", FALSE, kEmptyLoad},
        {"aiff", "/data/RUN.aiff", Bytes{}, "ReadAifFileSet", FALSE, kEmptyLoad},
        {"AIFX is not AIF", "/data/RUN.AIFX", Netcdf(0), "ReadAiaChromatogram", FALSE, kEmptyLoad},
        // No "." at all: the whole path, upper-cased, is the extension.
        {"relative name without a dot", "RUN1", Netcdf(0), "ReadRFileSet", FALSE, kEmptyLoad},
        {"absolute path without a dot", "/data/RUN1", Netcdf(0), "ReadAiaChromatogram", FALSE,
         kEmptyLoad},
        // A dot only in a directory name: the text after it is the extension.
        {"dot in a directory, R", "/runs.r/data1", Netcdf(0), "ReadRFileSet", FALSE, kEmptyLoad},
        {"dot in a directory, TXT", "/runs.txt/data1", Netcdf(0), "ReadAiaChromatogram", FALSE,
         kEmptyLoad},

        // 16-bit little-endian signatures, before "CDF" and the fixed header.
        {"55 AA in a .CDF", "/data/RUN1.CDF", aa55, "ReadAA55File", FALSE, kEmptyLoad},
        {"98 99", "/data/RUN1.CDF", ByteWriter().U16LE(0x9998).Take(), "Read9998File", FALSE,
         kEmptyLoad},
        {"98 99 with the fixed header", "/data/RUN.BIN",
         FixedHeader(0.0f, ByteWriter().U16LE(0x9998).Take()), "Read9998File", FALSE, kEmptyLoad},
        {"AA 55 is not 0xAA55", "/data/RUN.BIN", ByteWriter().U16BE(0xAA55).PadTo(40).Take(), "",
         FALSE, kNotRecognized},

        // The fixed header, before "CDF"; a NaN at 316 counts as 0.0.
        {"fixed header", "/data/RUN.BIN", FixedHeader(0.0f), "ReadFixedHeaderFile", FALSE,
         kEmptyLoad},
        {"fixed header, -0.0", "/data/RUN.BIN", FixedHeader(-0.0f), "ReadFixedHeaderFile", FALSE,
         kEmptyLoad},
        {"fixed header, NaN", "/data/RUN.BIN", FixedHeader(std::nanf("")), "ReadFixedHeaderFile",
         FALSE, kEmptyLoad},
        {"fixed header over CDF", "/data/RUN.CDF", FixedHeader(0.0f, Netcdf(1)),
         "ReadFixedHeaderFile", FALSE, kEmptyLoad},
        {"fixed header, 1.0 at 316", "/data/RUN.BIN", FixedHeader(1.0f), "", FALSE, kNotRecognized},
        {"fixed header, 27 at 309", "/data/RUN.BIN", FixedHeader(0.0f, {}, 0x1B), "", FALSE,
         kNotRecognized},
        {"fixed header value with CDF under it", "/data/RUN.CDF", FixedHeader(2.0f, Netcdf(0)),
         "ReadAiaChromatogram", FALSE, kEmptyLoad},
        // Shorter than 320 bytes: what lies beyond the end does not match.
        {"319 bytes, CDF", "/data/RUN.CDF", ShortWithSignatureByte(Netcdf(0), 319),
         "ReadAiaChromatogram", FALSE, kEmptyLoad},
        {"319 bytes, type 8", "/data/RUN.BIN", ShortWithSignatureByte(TypeString(1, "8"), 319),
         "ReadType8File", FALSE, kEmptyLoad},

        // Length-prefixed type strings.
        {"2 + 81", "/data/RUN.BIN", TypeString(2, "81"), "ReadType81File", FALSE, kEmptyLoad},
        {"1 + 8", "/data/RUN.BIN", TypeString(1, "8"), "ReadType8File", FALSE, kEmptyLoad},
        {"1 + 3", "/data/RUN.BIN", TypeString(1, "3"), "ReadType8File", FALSE, kEmptyLoad},
        {"2 + 30", "/data/RUN.BIN", TypeString(2, "30"), "ReadType8File", FALSE, kEmptyLoad},
        {"1 + 81 is type 8", "/data/RUN.BIN", TypeString(1, "81"), "ReadType8File", FALSE,
         kEmptyLoad},
        {"1 + 2", "/data/RUN.BIN", TypeString(1, "2"), "ReadScanFile", FALSE, kEmptyLoad},
        {"2 + 2x", "/data/RUN.BIN", TypeString(2, "2x"), "ReadScanFile", FALSE, kEmptyLoad},

        // Nothing matches.
        {"first byte 0", "/data/RUN.BIN", ByteWriter().U8(0).Raw("8").Take(), "", FALSE,
         kNotRecognized},
        {"3 + 130", "/data/RUN.CH", TypeString(3, "130"), "ReadType130File", FALSE,
         CUT_HEADER("130")},
        {"3 + 179", "/data/RUN.CH", TypeString(3, "179"), "ReadType179File", FALSE,
         CUT_HEADER("179")},
        {"3 + 181", "/data/RUN.CH", TypeString(3, "181"), "ReadType181File", FALSE,
         CUT_HEADER("181")},
        {"3 + 179 in a .TXT is a text file", "/data/RUN.TXT", TypeString(3, "179"),
         "ReadDelimitedText", FALSE, kEmptyLoad},
        {"3 + a type no reader takes", "/data/RUN.CH", TypeString(3, "180"), "", FALSE,
         kNotRecognized},
        {"3 + 17, then the end", "/data/RUN.CH", ByteWriter().U8(3).Raw("17").Take(), "", FALSE,
         kNotRecognized},
        {"2 + 17 is not 179", "/data/RUN.CH", TypeString(2, "179"), "", FALSE, kNotRecognized},
        {"empty file", "/data/RUN.BIN", Bytes{}, "", FALSE, kNotRecognized},
        // A length of 1 or 2 before a type string that no reader takes: the
        // format message too (it used to open an empty window without a word).
        {"1 + 1", "/data/RUN.BIN", TypeString(1, "1"), "", FALSE, kNotRecognized},
        {"2 + 18", "/data/RUN.BIN", TypeString(2, "18"), "", FALSE, kNotRecognized},
        {"2 + 8, cut after the 8", "/data/RUN.BIN", ByteWriter().U8(2).Raw("8").Take(), "", FALSE,
         kNotRecognized},
        {"1, then the end", "/data/RUN.BIN", ByteWriter().U8(1).Take(), "", FALSE, kNotRecognized},

        {"missing file", "/data/NOPE.CDF", std::nullopt, "", FALSE, kCannotOpen},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        AddRunSetCompanions(f, c.path);
        if (c.bytes) {
            f.files.Add(c.path, *c.bytes);
        }
        BOOL result = -1;
        auto doc = f.Open(c.path, &result);
        EXPECT_EQ(doc->m_strReaderName, c.reader);
        EXPECT_EQ(ReadersByTheirMarks(*doc),
                  *c.reader ? std::vector<std::string>{c.reader} : std::vector<std::string>{});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(doc->m_strPathName, c.path);
        if (c.message == kEmptyLoad) {
            // One message, and the window closes: never an empty window. It
            // is the reader's own where the reader said what was wrong (a
            // file that ends early), otherwise the one that names the file.
            ASSERT_EQ(f.platform.m_messages.size(), 1u);
            const ShownMessage& m = f.platform.m_messages[0];
            if (m.text.rfind(paths::FileName(c.path) + kEmptyLoad, 0) == 0) {
                EXPECT_EQ(m.type, MB_ICONSTOP);
            } else {
                EXPECT_TRUE(m.text.rfind("This file ends early", 0) == 0 ||
                            m.text.find("block chain of this file") != std::string::npos)
                    << m.text;
            }
        } else if (*c.message) {
            ASSERT_EQ(f.platform.m_messages.size(), 1u);
            // The first paragraph; what the bytes tell follows it (below).
            const std::string& text = f.platform.m_messages[0].text;
            EXPECT_EQ(text.substr(0, text.find("\n\n")), c.message);
            EXPECT_EQ(f.platform.m_messages[0].caption, "Error");
            EXPECT_EQ(f.platform.m_messages[0].type, MB_ICONSTOP);
        } else {
            // The open sequence said nothing; a reader may still say that
            // these tiny files end early.
            for (const ShownMessage& m : f.platform.m_messages) {
                EXPECT_NE(m.type, MB_ICONSTOP) << m.text;
            }
        }
    }
}

// A file that no reader takes is refused with the format message; where its
// first bytes tell why (an HDF5 file, as netCDF-4 files are; a type string
// that no reader reads; nothing at all), a second paragraph says so.
TEST(OpenDataFile, TheFormatMessageSaysWhatTheFirstBytesTell) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* detail; // "" for none
    };
    const Case cases[] = {
        {"empty", Bytes{}, "The file is empty."},
        {"three-character type", TypeString(3, "199"),
         "Its type string \"199\" is not one that the viewer reads."},
        {"two characters no reader takes", TypeString(2, "18"),
         "Its type string \"18\" is not one that the viewer reads."},
        {"a length byte and too few bytes", ByteWriter().U8(3).Raw("17").Take(), ""},
        {"unprintable type", ByteWriter().U8(2).U8(0x01).U8(0xFF).Take(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        f.files.Add("/data/RUN.CDF", c.bytes);
        BOOL result = TRUE;
        f.Open("/data/RUN.CDF", &result);
        EXPECT_EQ(result, FALSE);
        ASSERT_EQ(f.platform.m_messages.size(), 1u);
        const std::string expected =
            std::string(kNotRecognized) + (*c.detail ? std::string("\n\n") + c.detail : "");
        EXPECT_EQ(f.platform.m_messages[0].text, expected);
        EXPECT_EQ(f.platform.m_messages[0].type, MB_ICONSTOP);
    }
}

// Files the format message no longer answers: an HDF5 file is named as what
// it is, and bytes that no binary reader takes are tried as a text export,
// whose refusal names what it missed.
TEST(OpenDataFile, HdfAndTextLikeFilesAreToldWhatTheyAre) {
    const std::pair<Bytes, std::string> cases[] = {
        {Bytes{0x89, 'H', 'D', 'F', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0},
         "This is a netCDF-4 (HDF5) file"},
        {Bytes{0x89, 'H', 'D', 'F'}, "RUN.CDF holds no chromatogram points"},
        {ByteWriter().Raw("hello, world").Take(), "RUN.CDF holds no chromatogram points"},
    };
    for (const auto& [bytes, start] : cases) {
        DocumentFixture f;
        f.files.Add("/data/RUN.CDF", bytes);
        BOOL result = TRUE;
        f.Open("/data/RUN.CDF", &result);
        EXPECT_EQ(result, FALSE) << start;
        ASSERT_EQ(f.platform.m_messages.size(), 1u) << start;
        EXPECT_EQ(f.platform.m_messages[0].text.rfind(start, 0), 0u)
            << f.platform.m_messages[0].text;
        EXPECT_EQ(f.platform.m_messages[0].type, MB_ICONSTOP);
    }
}

TEST(OpenDataFile, EachLoadStartsFromTheFrameworkPath) {
    DocumentFixture f;
    f.files.Add("/data/RUN1.CDF", Netcdf(0));
    auto doc = f.Open("/data/RUN1.CDF");
    EXPECT_EQ(doc->m_strReaderName, "ReadAiaChromatogram");
    // A later load of a path that has gone forgets the reader of the first.
    doc->SetPathName("/data/GONE.CDF");
    EXPECT_EQ(doc->OpenDataFile(), FALSE);
    EXPECT_EQ(doc->m_strPathName, "/data/GONE.CDF");
    EXPECT_EQ(doc->m_strReaderName, "");
}

} // namespace

// A load that ends with no points closes the window with one message that
// names the file and what was missing; a reader that refused the file with
// its own message adds nothing to it.
TEST(OpenDataFile, AnEmptyLoadSaysWhatWasMissing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> files; // the first is opened
        const char* message;
    };
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    writers::RSetRun shortRun;
    shortRun.sampleName = "S";
    shortRun.runTimeMinutes = 1.0f;
    const Case cases[] = {
        {"R file without its run file",
         {{"/data/RUN.R01", Bytes{1, 2, 3}}},
         "RUN.R01 holds no chromatogram points in a layout this viewer reads: the run file "
         "RUN.AIF (or .AIFF) that it belongs to is not beside it."},
        {"R file without its header",
         {{"/data/RUN.R01", Bytes{1, 2, 3}}, {"/data/RUN.AIF", writers::WriteAifRunFile("RUN")}},
         "RUN.R01 holds no chromatogram points in a layout this viewer reads: its header file "
         "RUN.i01 is not beside it."},
        {"R file with a header of no points",
         {{"/data/RUN.R01", Bytes{}},
          {"/data/RUN.AIF", writers::WriteAifRunFile("RUN")},
          {"/data/RUN.i01", writers::WriteRHeader(shortRun)}},
         "RUN.R01 holds no chromatogram points in a layout this viewer reads: its header gives no "
         "point count."},
        {"AIF file without its header",
         {{"/data/RUN.AIF", writers::WriteAifRunFile("RUN")}},
         "RUN.AIF holds no chromatogram points in a layout this viewer reads: its header file "
         "RUN.i11 is not beside it."},
        {"TXT export whose header gives no count and no table follows",
         {{"/data/RUN.TXT", text("Export\n'1'\n'M'\n'S'\n'D'\nRun Length = 600\nPoints 5\n")}},
         "RUN.TXT holds no chromatogram points in a layout this viewer reads: no line of it is a "
         "row of numbers (a time and a signal column, or a signal column)."},
        {"netCDF without a signal",
         {{"/data/RUN.CDF", Netcdf(0)}},
         "RUN.CDF holds no chromatogram points in a layout this viewer reads: it has no detector "
         "signal (ordinate_values or total_intensity)."},
        {"netCDF of a version no variant has: the reader's message alone",
         {{"/data/RUN.CDF", Netcdf(0, 3)}},
         kVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        for (const auto& [path, bytes] : c.files) {
            f.files.Add(path, bytes);
        }
        BOOL result = TRUE;
        auto doc = f.Open(c.files.begin()->first, &result);
        EXPECT_EQ(result, FALSE);
        EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{c.message});
    }
}
