// The netCDF classic header walk, its record layout and its typed reads,
// checked on files from our writer and from the real ncgen.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/Bytes.h"
#include "fixtures/NetcdfFixtures.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "tools/writers/NetcdfWriter.h"

namespace {

using namespace netcdf;
using ncwrite::NetcdfWriter;

// Parses bytes held in memory and returns the header and status by value, so the result outlives
// the local CFile. Tests that go on to read variable data must keep a CFile of their own, because
// NcData needs one.
NcReadResult Walk(const Bytes& bytes) {
    CFile file(std::make_shared<const Bytes>(bytes));
    return ReadNcHeader(file);
}

// A small file with an item of every kind: dimensions (one of them the
// record dimension), global attributes of char, short and float type, fixed
// and record variables with attributes.
NetcdfWriter SmallFile() {
    // The order of the calls is part of the expected results: the header tests index dimensions,
    // attributes and variables by position, and kSmallCdl declares the same items in the same
    // order. A change here has to be made there as well.
    NetcdfWriter w;
    const int n = w.Dimension("n", 3);
    const int rec = w.Dimension("rec", 0);
    w.GlobalText("title", "abcde");                        // 5 characters + 3 padding bytes
    w.GlobalNumbers("shorts", ncwrite::kShort, {1, 2, 3}); // 6 bytes + 2 padding bytes
    w.GlobalNumbers("gain", ncwrite::kFloat, {0.5});       // no padding
    w.GlobalText("after", "x");
    const int s = w.Variable("s", ncwrite::kShort, {n});
    w.VariableText(s, "units", "abcde");
    w.Values(s, {1, 2, 3});
    // No dimensions at all: a scalar, which still holds one value.
    w.Values(w.Variable("f", ncwrite::kFloat, {}), {1.5});
    // Two values on each record variable make two records. With r and q together a record takes 8
    // bytes for the double and 2 for the short, padded to 4.
    w.Values(w.Variable("r", ncwrite::kDouble, {rec}), {1, 2});
    w.Values(w.Variable("q", ncwrite::kShort, {rec}), {7, 8});
    return w;
}

// The same file as CDL, for ncgen.
const char* const kSmallCdl = R"(netcdf t {
dimensions:
	n = 3 ;
	rec = UNLIMITED ;
variables:
	short s(n) ;
		s:units = "abcde" ;
	float f ;
	double r(rec) ;
	short q(rec) ;
		:title = "abcde" ;
		:shorts = 1s, 2s, 3s ;
		:gain = 0.5f ;
		:after = "x" ;
data:
 s = 1, 2, 3 ;
 f = 1.5 ;
 r = 1, 2 ;
 q = 7, 8 ;
}
)";

// A walk that failed to skip padding would go wrong at once: after "abcde" it would take the three
// padding zeros and the first byte of the next name length as that length, and read 0 instead of 6
// for "shorts". So finding "after" intact, behind both padded and unpadded attributes, shows that
// each step landed on a 4-byte boundary.
TEST(NetcdfHeader, WalksAttributesPastTheirPadding) {
    const Bytes bytes = SmallFile().Write();
    const NcReadResult r = Walk(bytes);
    ASSERT_EQ(r.status, NcStatus::Ok) << r.problem;
    const NcHeader& h = r.header;
    EXPECT_EQ(h.numrecs, 2);
    ASSERT_EQ(h.dimensions.size(), 2u);
    EXPECT_EQ(h.dimensions[1].name, "rec");
    // An index into dimensions, not a length: n is 0 and rec is 1.
    EXPECT_EQ(h.recordDimension, 1);
    ASSERT_EQ(h.attributes.size(), 4u);
    EXPECT_EQ(h.attributes[0].name, "title");
    EXPECT_EQ(h.attributes[0].text, "abcde");
    EXPECT_EQ(h.attributes[1].type, NC_SHORT);
    // Counted in values, not bytes: three shorts, although they fill 6 bytes and take 8 with
    // padding.
    EXPECT_EQ(h.attributes[1].count, 3);
    EXPECT_EQ(h.attributes[2].type, NC_FLOAT);
    // Each attribute starts where the padding of the one before ends.
    EXPECT_EQ(h.attributes[3].name, "after");
    EXPECT_EQ(h.attributes[3].text, "x");
    ASSERT_EQ(h.variables.size(), 4u);
    EXPECT_EQ(h.variables[0].attributes.at(0).text, "abcde");
    EXPECT_EQ(h.variables[3].name, "q");
    // q counts as a record variable because its first dimension is rec, the one declared with
    // length 0.
    EXPECT_TRUE(h.variables[3].isRecord);

    // The padding bytes themselves: three zeros after "abcde", two after the
    // three shorts.
    const std::string file(bytes.begin(), bytes.end());
    // The units attribute of s has the same text, but global attributes come before the variables
    // in the header, so the first match is the value of title.
    const size_t text = file.find("abcde");
    ASSERT_NE(text, std::string::npos);
    EXPECT_EQ(file.substr(text + 5, 3), std::string(3, '\0'));
    const size_t shorts = file.find("shorts") + 8 + 8; // name padded to 8, then type and count
    // The explicit length of 8 is needed because the literal starts with a zero byte; without it
    // the string would be empty. The bytes are the big-endian shorts 1, 2 and 3, then the two
    // padding zeros.
    EXPECT_EQ(file.substr(shorts, 8), std::string("\0\1\0\2\0\3\0\0", 8));
}

TEST(NetcdfHeader, OurHeaderIsByteForByteNcgens) {
    // The external tools are optional: without ncgen the test is reported as skipped and returns
    // here, so a passing run does not by itself mean that this comparison was made.
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    std::string error;
    const auto theirs = ncfix::Ncgen(kSmallCdl, &error);
    ASSERT_TRUE(theirs) << error;
    const Bytes ours = SmallFile().Write();
    const NcReadResult r = Walk(*theirs);
    ASSERT_EQ(r.status, NcStatus::Ok) << r.problem;
    // Must hold before the next comparison, which takes headerSize bytes from both buffers; a
    // shorter file of ours would put the iterator past its end.
    ASSERT_LE(static_cast<size_t>(r.header.headerSize), ours.size());
    // The header also stores each variable's size and starting offset, so equal bytes here mean
    // that both writers place the data alike. The data themselves are compared only by total
    // length.
    EXPECT_EQ(Bytes(theirs->begin(), theirs->begin() + r.header.headerSize),
              Bytes(ours.begin(), ours.begin() + r.header.headerSize));
    EXPECT_EQ(theirs->size(), ours.size());
}

// An attribute of unknown type keeps its type and count but takes up no value bytes, so the next
// attribute begins right after the count. The code 0x00010005 has the float code 5 in its low
// half: a reader that kept only 16 bits would skip 12 bytes for three floats and lose "after".
TEST(NetcdfHeader, UndefinedTypeCodeConsumesNoValueBytes) {
    for (const int32_t type : {7, 0x00010005, -1}) {
        NetcdfWriter w;
        w.GlobalRaw("odd", type, 3, {});
        w.GlobalText("after", "ok");
        const NcReadResult r = Walk(w.Write());
        ASSERT_EQ(r.status, NcStatus::Ok) << type << ": " << r.problem;
        ASSERT_EQ(r.header.attributes.size(), 2u);
        EXPECT_EQ(r.header.attributes[0].type, type);
        EXPECT_EQ(r.header.attributes[0].count, 3);
        EXPECT_EQ(r.header.attributes[1].text, "ok") << type;
    }
    // Size 0 for an unknown type is what makes the skip come out as nothing: 3 values times 0
    // bytes.
    EXPECT_EQ(NcTypeSize(7), 0);
    EXPECT_EQ(NcTypeSize(NC_DOUBLE), 8);
    EXPECT_EQ(NcTypeSize(NC_SHORT), 2);
}

TEST(NetcdfHeader, VersionsOtherThanTheThreeVariantsAreRefused) {
    // 1, 2 and 5 are read (classic, 64-bit offsets, 64-bit data).
    for (const int version : {0, 3, 4, 6, int{'C'}}) {
        // The body stays that of a file which walks without error, so the version byte alone
        // decides the result.
        NetcdfWriter w = SmallFile();
        w.SetVersion(static_cast<uint8_t>(version));
        EXPECT_EQ(Walk(w.Write()).status, NcStatus::UnsupportedVersion) << version;
    }
    EXPECT_EQ(Walk(SmallFile().Write()).status, NcStatus::Ok);
    // Four bytes and 28 zeros make 32, the length of an empty but valid header, so the refusal
    // comes from the leading letters and not from a short file.
    EXPECT_EQ(Walk(ByteWriter().Raw("HDF\x01").Zeros(28).Take()).status, NcStatus::NotNetcdf);
}

TEST(NetcdfHeader, EmptyListsEndTheHeader) {
    const Bytes bytes = NetcdfWriter().Write();
    // 4 bytes of magic, 4 of numrecs, and three lists of 8 bytes each, a zero tag and a zero
    // count: 4 + 4 + 24 = 32.
    EXPECT_EQ(bytes.size(), 32u); // magic, numrecs and three absent lists
    const NcReadResult r = Walk(bytes);
    ASSERT_EQ(r.status, NcStatus::Ok) << r.problem;
    EXPECT_TRUE(r.header.dimensions.empty());
    EXPECT_TRUE(r.header.attributes.empty());
    EXPECT_TRUE(r.header.variables.empty());
    EXPECT_EQ(r.header.headerSize, 32);
}

TEST(NetcdfHeader, EveryTruncationOfTheHeaderIsRefused) {
    const Bytes bytes = SmallFile().Write();
    const int64_t headerSize = Walk(bytes).header.headerSize;
    // Guards the loop below: with a failed walk and a header size of 0 it would run no cases and
    // still pass.
    ASSERT_GT(headerSize, 100);
    for (int64_t length = 0; length < headerSize; ++length) {
        const NcReadResult r = Walk(Bytes(bytes.begin(), bytes.begin() + length));
        // With fewer than 3 bytes the letters CDF are not complete, so the file cannot be
        // recognised. From 3 bytes on it is known to be netCDF, and whatever is lacking, the
        // version byte included, counts as damage.
        EXPECT_EQ(r.status, length < 3 ? NcStatus::NotNetcdf : NcStatus::Damaged) << length;
    }
    // The header alone, with no data behind it, is accepted: the walk does not require the
    // variables' values to be present.
    EXPECT_EQ(Walk(Bytes(bytes.begin(), bytes.begin() + headerSize)).status, NcStatus::Ok);
}

// A header with one changed 4-byte field: hostile counts, lengths and ids are
// refused before anything is allocated or looped over.
TEST(NetcdfHeader, HostileFieldsAreRefused) {
    NetcdfWriter w;
    const int n = w.Dimension("n", 2);
    w.GlobalText("t", "ab");
    w.Values(w.Variable("v", ncwrite::kFloat, {n}), {1, 2});
    const Bytes good = w.Write();
    // The unchanged file has to pass first; otherwise the refusals below would say nothing about
    // the one field that each case alters.
    ASSERT_EQ(Walk(good).status, NcStatus::Ok);
    // Offsets: 4 numrecs, 8 dimension tag, 12 count, 16 name length, 24
    // length; 28 attribute tag, 32 count, 36 name length, 44 type, 48 count;
    // 56 variable tag, 60 count, 64 name length, 72 dimension count, 76 id,
    // 80 attribute tag, 84 count, 88 type, 92 vsize, 96 begin.
    struct Case {
        size_t offset;
        uint32_t value;
        const char* what;
    };
    // The record count case uses -2 because -1 (0xFFFFFFFF) is the legal mark of a streamed file.
    // The one-letter names fill exactly 4 bytes each with padding, which keeps the offsets above
    // fixed; renaming or adding an item in this file shifts them all.
    const Case cases[] = {
        {4, 0xFFFFFFFE, "negative record count"},
        {8, 11, "wrong dimension tag"},
        {12, 0x7FFFFFFF, "huge dimension count"},
        {12, 0x80000000, "negative dimension count"},
        {16, 0x7FFFFFF0, "huge name length"},
        {16, 0xFFFFFFFF, "negative name length"},
        {24, 0xFFFFFFFF, "negative dimension length"},
        {28, 0, "absent attribute list with a count"},
        {32, 0x10000000, "huge attribute count"},
        {48, 0x7FFFFFFF, "huge value count"},
        {48, 0xFFFFFFFF, "negative value count"},
        {60, 0x40000000, "huge variable count"},
        {72, 0x3FFFFFFF, "huge dimension count of a variable"},
        {76, 5, "dimension id out of range"},
        {76, 0xFFFFFFFF, "negative dimension id"},
        {84, 0x7FFFFFFF, "huge variable attribute count"},
        {96, 0x80000000, "negative begin"},
    };
    for (const Case& c : cases) {
        ByteWriter b;
        b.Raw(std::string(good.begin(), good.end()));
        b.At(c.offset, ByteWriter().U32BE(c.value).Get());
        EXPECT_EQ(Walk(b.Get()).status, NcStatus::Damaged) << c.what;
    }
    // A variable whose data lie beyond the end of the file walks, but its
    // values cannot be read.
    ByteWriter beyond;
    beyond.Raw(std::string(good.begin(), good.end()));
    // Still positive as a signed 32-bit number, unlike the 0x80000000 of the last case, so the
    // header is well formed and the failure shows only when a value is asked for.
    beyond.At(96, ByteWriter().U32BE(0x7FFFFFF0).Get());
    CFile file(std::make_shared<const Bytes>(beyond.Get()));
    const NcReadResult r = ReadNcHeader(file);
    ASSERT_EQ(r.status, NcStatus::Ok);
    NcData data(file, r.header);
    EXPECT_FALSE(data.Number(r.header.variables[0], 0));
}

TEST(NetcdfHeader, RecordDimensionOnlyFirst) {
    NetcdfWriter w;
    const int n = w.Dimension("n", 2);
    const int rec = w.Dimension("rec", 0);
    // The record dimension stands second here, which is refused: records are laid out along a
    // variable's first dimension.
    w.Variable("v", ncwrite::kFloat, {n, rec});
    EXPECT_EQ(Walk(w.Write()).status, NcStatus::Damaged);
    // No variable is declared, so the second dimension of length 0 is enough for the refusal.
    NetcdfWriter two;
    two.Dimension("a", 0);
    two.Dimension("b", 0);
    EXPECT_EQ(Walk(two.Write()).status, NcStatus::Damaged);
}

TEST(NetcdfDecode, BigEndianValues) {
    const uint8_t one5[] = {0x3F, 0xC0, 0x00, 0x00};
    const uint8_t minus15[] = {0xBF, 0xC0, 0x00, 0x00};
    // Eight zeros, so that the same array serves the float decoder, which needs 4 bytes, and the
    // double decoder, which needs 8.
    const uint8_t zero[] = {0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t pi[] = {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18};
    const uint8_t minus2[] = {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const uint8_t big[] = {0x00, 0x01, 0x02, 0x03};
    const uint8_t neg[] = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(DecodeFloatBE(one5), 1.5f);
    EXPECT_EQ(DecodeFloatBE(minus15), -1.5f);
    EXPECT_EQ(DecodeFloatBE(zero), 0.0f);
    EXPECT_EQ(DecodeDoubleBE(pi), 3.141592653589793);
    EXPECT_EQ(DecodeDoubleBE(minus2), -2.0);
    EXPECT_EQ(DecodeDoubleBE(zero), 0.0);
    // All four bytes differ, so any wrong byte order gives another number; read little-endian this
    // would be 0x03020100.
    EXPECT_EQ(ReadLongBE(big), 0x00010203);
    EXPECT_EQ(ReadLongBE(neg), -2);
}

// Values of every type, fixed and on records, as the real ncgen lays them
// out: our reader must find them where an independent writer put them.
TEST(NetcdfData, ReadsNcgenFilesByEachVariablesType) {
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    const char* cdl = R"(netcdf types {
dimensions:
	n = 3 ;
	time = UNLIMITED ;
variables:
	byte b(n) ;
	short s(n) ;
	int i(n) ;
	float f(n) ;
	double d(n) ;
	char c(n) ;
	double mass(time) ;
	float t(time) ;
	short k(time) ;
data:
 b = -3, 0, 127 ;
 s = -300, 1, 32767 ;
 i = 70000, -1, 0 ;
 f = 1.5, -0.25, 1e30 ;
 d = -2.25, 0.1, 1e300 ;
 c = "xyz" ;
 mass = 50.5, 51.5, 52.5, 53.5 ;
 t = 1, 2, 3, 4 ;
 k = 10, 20, 30, 40 ;
}
)";
    std::string error;
    const auto bytes = ncfix::Ncgen(cdl, &error);
    ASSERT_TRUE(bytes) << error;
    CFile file(std::make_shared<const Bytes>(*bytes));
    const NcReadResult r = ReadNcHeader(file);
    ASSERT_EQ(r.status, NcStatus::Ok) << r.problem;
    const NcHeader& h = r.header;
    EXPECT_EQ(h.recordCount, 4);
    // With more than one record variable each one's share is padded to 4 bytes, so k takes 4 for
    // its 2. A lone record variable is the exception, tested below.
    EXPECT_EQ(h.recordSize, 8 + 4 + 4); // the short record value padded to 4
    NcData data(file, h);
    const auto values = [&](const char* name) {
        std::vector<double> out;
        // Asks for 100 values although the variables hold 3 or 4: Numbers stops at the last one
        // there is, so the comparisons below also check where each variable ends.
        data.Numbers(*h.FindVariable(name), 0, 100, out);
        return out;
    };
    EXPECT_EQ(values("b"), (std::vector<double>{-3, 0, 127}));
    EXPECT_EQ(values("s"), (std::vector<double>{-300, 1, 32767}));
    EXPECT_EQ(values("i"), (std::vector<double>{70000, -1, 0}));
    // 1e30 has no exact float, so the expected value has to be rounded to float first and then
    // widened, as the stored value was. The double 1e300 below needs no such step.
    EXPECT_EQ(values("f"), (std::vector<double>{1.5, -0.25, static_cast<double>(1e30f)}));
    EXPECT_EQ(values("d"), (std::vector<double>{-2.25, 0.1, 1e300}));
    EXPECT_EQ(data.Chars(*h.FindVariable("c"), 0, 3), "xyz");
    EXPECT_TRUE(values("c").empty()); // characters are not numbers
    EXPECT_EQ(values("mass"), (std::vector<double>{50.5, 51.5, 52.5, 53.5}));
    EXPECT_EQ(values("t"), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(values("k"), (std::vector<double>{10, 20, 30, 40}));
}

// When a file has just one record variable its records are not padded. The three shorts lie 2
// bytes apart; a reader that stepped by 4 would find 1 and then 3.
TEST(NetcdfData, SingleRecordVariableIsPacked) {
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    const auto bytes = ncfix::Ncgen(R"(netcdf one {
dimensions:
	time = UNLIMITED ;
variables:
	short k(time) ;
data:
 k = 1, 2, 3 ;
}
)");
    ASSERT_TRUE(bytes);
    CFile file(std::make_shared<const Bytes>(*bytes));
    const NcReadResult r = ReadNcHeader(file);
    ASSERT_EQ(r.status, NcStatus::Ok);
    EXPECT_EQ(r.header.recordSize, 2);
    std::vector<double> out;
    NcData(file, r.header).Numbers(r.header.variables[0], 0, 10, out);
    EXPECT_EQ(out, (std::vector<double>{1, 2, 3}));

    // Our writer packs it the same way.
    NetcdfWriter w;
    const int t = w.Dimension("time", 0);
    w.Values(w.Variable("k", ncwrite::kShort, {t}), {1, 2, 3});
    const Bytes ours = w.Write();
    EXPECT_EQ(ours.size(), bytes->size());
    EXPECT_EQ(ours, *bytes);
}

// A count of -1 means that the writer did not know how many records would follow, so the reader
// has to work it out: two floats make a record of 8 bytes, and the 24 bytes after the header make
// 3 records.
TEST(NetcdfData, StreamingRecordCountComesFromTheFileLength) {
    NetcdfWriter w;
    const int t = w.Dimension("time", 0);
    w.Values(w.Variable("a", ncwrite::kFloat, {t}), {1, 2, 3});
    w.Values(w.Variable("b", ncwrite::kFloat, {t}), {4, 5, 6});
    Bytes bytes = w.Write();
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xFF; // numrecs -1
    CFile file(std::make_shared<const Bytes>(bytes));
    const NcReadResult r = ReadNcHeader(file);
    ASSERT_EQ(r.status, NcStatus::Ok) << r.problem;
    EXPECT_EQ(r.header.recordCount, 3);
    std::vector<double> out;
    // Reading b and not a also checks the stride: its values lie 8 bytes apart, between those of
    // a.
    NcData(file, r.header).Numbers(*r.header.FindVariable("b"), 0, 10, out);
    EXPECT_EQ(out, (std::vector<double>{4, 5, 6}));
}

TEST(NetcdfWriter, NcdumpReadsWhatWeWrite) {
    if (!ncfix::HaveTool("ncdump")) {
        GTEST_SKIP() << "ncdump is not installed";
    }
    NetcdfWriter w = SmallFile();
    w.GlobalNumbers("bytes", ncwrite::kByte, {-1, 2});
    w.GlobalNumbers("ints", ncwrite::kInt, {-70000});
    w.GlobalNumbers("doubles", ncwrite::kDouble, {0.125, 2});
    const int n = w.Dimension("five", 5);
    // Two characters for a dimension of five: the rest is filled with zero bytes, which ncdump
    // leaves off the end of the string.
    w.Text(w.Variable("word", ncwrite::kChar, {n}), "hi");
    // Three values for five places; the two left over are written as zeros, hence "-5, 1, 2, 0, 0"
    // in the dump.
    w.Values(w.Variable("b", ncwrite::kByte, {n}), {-5, 1, 2});
    const ncfix::NcdumpResult r = ncfix::Ncdump(w.Write());
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* expected : {":title = \"abcde\"", ":shorts = 1s, 2s, 3s", ":gain = 0.5f",
                                 ":bytes = -1b, 2b", ":ints = -70000", ":doubles = 0.125, 2.",
                                 "s = 1, 2, 3", "f = 1.5", "r = 1, 2", "q = 7, 8", "word = \"hi\"",
                                 "b = -5, 1, 2, 0, 0", "rec = UNLIMITED ; // (2 currently)"}) {
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
    }
}

TEST(NetcdfVisit, HandsItemsOverInFileOrder) {
    struct Recorder : NcHeaderVisitor {
        std::vector<std::string> seen;
        void OnNumRecs(int64_t n) override { seen.push_back("numrecs " + std::to_string(n)); }
        void OnDimension(const NcDimension& d) override { seen.push_back("dim " + d.name); }
        void OnGlobalAttribute(const NcAttribute& a) override { seen.push_back("att " + a.name); }
        void OnVariable(const NcVariable& v) override { seen.push_back("var " + v.name); }
    } recorder;
    const NcReadResult r = Walk(SmallFile().Write());
    ASSERT_EQ(r.status, NcStatus::Ok);
    // Works from the parsed header alone, as the CFile inside Walk is already gone.
    VisitNcHeader(r.header, recorder);
    // The units attribute of s is not in the list: it belongs to its NcVariable and is not passed
    // to OnGlobalAttribute.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"numrecs 2", "dim n", "dim rec", "att title",
                                                       "att shorts", "att gain", "att after",
                                                       "var s", "var f", "var r", "var q"}));
}

} // namespace
