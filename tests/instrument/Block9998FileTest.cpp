// The block-chained 0x9998 chromatogram files.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "readers/BinaryReader.h"
#include "tools/writers/Block9998Writer.h"

namespace {

using writers::Block9998Layout;
using writers::Block9998Run;
using writers::kBlock9998Bytes;

// Load and the truncation test both put their bytes into the fixture under this path and then open
// a document on the same path, so the file added and the file read cannot drift apart.
constexpr const char* kPath = "/data/RUN42.DAT";

// Point i holds 1000 + i, so a value read back also tells which point it was: 1124 can only be
// point 124, and a skipped or repeated block shows up as a wrong value. The sample name ends in
// blanks on purpose, because the reader is expected to trim them.
Block9998Run RunWithPoints(size_t n) {
    Block9998Run run;
    run.sampleName = "Diesel std   ";
    run.method = "SIMDIST";
    run.dateTime = "2024-03-14 09:30";
    run.operatorName = "JD";
    run.dataOrigin = "GC-7";
    run.points.resize(n);
    for (size_t i = 0; i < n; ++i) {
        run.points[i] = static_cast<int32_t>(1000 + i);
    }
    return run;
}

// Writes big-endian, the order in which bin::U16BE reads the words back. The file must already
// reach past offset + 1, since nothing here grows it.
void PutWord(Bytes& file, size_t offset, uint16_t w) {
    file[offset] = static_cast<uint8_t>(w >> 8);
    file[offset + 1] = static_cast<uint8_t>(w);
}

// Offset of block 0's tagged entry with this tag.
size_t EntryOf(const Bytes& file, uint16_t tag) {
    // Entries are 8 bytes wide and start at byte 4; the last one tried starts at 492 and ends at
    // 500. Within an entry the tag is at +0, the length word at +2 and the word index at +4, which
    // is why callers patch entry + 2 and entry + 4.
    for (size_t at = 4; at + 8 <= 500; at += 8) {
        if (bin::U16BE(file.data() + at) == tag) {
            return at;
        }
    }
    // ASSERT macros cannot be used in a function that returns a value, so a missing tag is
    // recorded as a failure and the first entry's offset is returned. The caller then still
    // patches inside the file.
    ADD_FAILURE() << "no entry " << tag;
    return 4;
}

std::unique_ptr<CKelvorinDoc> Load(DocumentFixture& fx, const Bytes& file) {
    fx.files.Add(kPath, file);
    auto doc = fx.MakeDocument(kPath);
    // A load without points fails (and says so).
    const BOOL result = doc->OpenDataFile();
    // Ties the return value to the point count, so the tests that damage a file need no check of
    // their own for a load that ends without points.
    EXPECT_EQ(result, doc->m_lPoints > 0 ? TRUE : FALSE);
    EXPECT_EQ(doc->m_strReaderName, "Read9998File");
    ExpectSoundDocument(*doc);
    return doc;
}

TEST(Block9998File, ReadsTextsFromTheHeaderChainAndPointsFromTheDataChain) {
    DocumentFixture fx;
    // With 300 points the data chain has three blocks of 124, 124 and 52 points. The changed point
    // 200 lies in the second block, so the maximum is only right if the search goes past the first
    // one. The -5 checks that points are read as signed values.
    Block9998Run run = RunWithPoints(300);
    run.points[200] = 987654;
    run.points[10] = -5;
    auto doc = Load(fx, writers::WriteBlock9998File(run));

    EXPECT_EQ(doc->m_bFrom9998, 1);
    EXPECT_EQ(doc->m_nInfoLines, 5);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      Diesel std");
    EXPECT_EQ(doc->m_strSampleName, "Diesel std");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      SIMDIST");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 2024-03-14 09:30");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    JD");
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: GC-7");

    ASSERT_EQ(doc->m_lPoints, 300);
    EXPECT_EQ(doc->m_pdSignal[0], 1000.0);
    EXPECT_EQ(doc->m_pdSignal[10], -5.0);
    EXPECT_EQ(doc->m_pdSignal[123], 1123.0);
    EXPECT_EQ(doc->m_pdSignal[124], 1124.0); // the first point of the second block
    EXPECT_EQ(doc->m_pdSignal[299], 1299.0);
    // This reader stores point i at index i, so index 300 is the first slot after the run and must
    // still be zero.
    EXPECT_EQ(doc->m_pdSignal[300], 0.0);
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 987654);
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, doc->m_dSignalMax);
    EXPECT_DOUBLE_EQ(doc->m_dShownMax, doc->m_dSignalMax);
    // The lower end of the range stays at 0.0 although point 10 is negative.
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
    EXPECT_EQ(doc->m_fInterval, 1.0f);
    EXPECT_EQ(doc->m_fStartTime, 0.0f);
}

TEST(Block9998File, FindsTextsInLaterHeaderBlocks) {
    // Texts of 100 words each: two fit in a header block, so the five texts
    // lie in header blocks 1, 2 and 3.
    DocumentFixture fx;
    Block9998Run run = RunWithPoints(10);
    const std::string names[] = {"sample", "method", "date", "operator", "origin"};
    std::string texts[5];
    for (size_t k = 0; k < 5; ++k) {
        // Each text is padded to 200 characters with its own letter, a to e, so a piece taken from
        // the wrong header block changes the string and cannot pass unnoticed.
        texts[k] = names[k] + std::string(200 - names[k].size(), static_cast<char>('a' + k));
    }
    run.sampleName = texts[0];
    run.method = texts[1];
    run.dateTime = texts[2];
    run.operatorName = texts[3];
    run.dataOrigin = texts[4];
    Block9998Layout layout;
    const Bytes file = writers::WriteBlock9998File(run, &layout);
    ASSERT_EQ(layout.headerBlocks, 3u);
    // The data origin's word index lies in header block 3.
    EXPECT_EQ(bin::U16BE(file.data() + EntryOf(file, 4010) + 4) / 248, 3);
    auto doc = Load(fx, file);
    EXPECT_EQ(doc->m_strSampleName, texts[0]);
    EXPECT_EQ(doc->m_strInfo[1], "Method:      " + texts[1]);
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: " + texts[2]);
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    " + texts[3]);
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: " + texts[4]);
    EXPECT_EQ(doc->m_lPoints, 10);
}

TEST(Block9998File, TheMaximumSearchStartsFromTag13030) {
    struct Case {
        std::optional<int32_t> start;
        double expected;
    };
    // The points run from 1000 to 1009, so a start below them gives way to 1009 and a start above
    // them stays. The last start has different high and low words; dropping or swapping one would
    // give another maximum.
    const Case cases[] = {
        {std::nullopt, 1.2 * 1009}, // from the document's 0.0
        {5000000, 1.2 * 5000000},   // no point is greater
        {-100, 1.2 * 1009},
        {0x12345678, 1.2 * 0x12345678}, // both words of the value
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        Block9998Run run = RunWithPoints(10);
        run.startMaximum = c.start;
        auto doc = Load(fx, writers::WriteBlock9998File(run));
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, c.expected);
    }
}

TEST(Block9998File, TheLastBlockHoldsHalfItsWordCountInPoints) {
    struct Case {
        uint16_t w;
        int32_t points;
    };
    // Each point takes two words, and a point whose first word is counted is read, so half the
    // count is rounded up: 9 gives 5 points, as 10 does. A count of 300 would mean 150 points but
    // is held to the block's 124.
    const Case cases[] = {
        {10, 124 + 5},                                     // two blocks, w = 10
        {9, 124 + 5},                                      // word offsets 0, 2, 4, 6, 8
        {1, 124 + 1},  {248, 124 + 124}, {300, 124 + 124}, // never more than the block holds
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        Block9998Layout layout;
        // 248 points fill both data blocks completely, so every count tried has real points behind
        // it and only the patched word decides how many are read.
        Bytes file = writers::WriteBlock9998File(RunWithPoints(248), &layout);
        ASSERT_EQ(layout.dataBlocks, 2u);
        PutWord(file, (layout.firstDataBlock + 1) * kBlock9998Bytes + 2, c.w);
        auto doc = Load(fx, file);
        EXPECT_EQ(doc->m_lPoints, c.points) << c.w;
        // The last point is checked as well as the count: for w = 10 there are 129 points, and
        // index 128 must hold 1128.
        EXPECT_EQ(doc->m_pdSignal[static_cast<size_t>(c.points - 1)], 1000.0 + c.points - 1) << c.w;
    }
}

TEST(Block9998File, TextsTakeWholeWordsWithinTheirHeaderBlock) {
    struct Case {
        const char* what;
        uint16_t length; // 0: as written
        int wordShift;   // added to the word index
        const char* line;
    };
    // Length 7 holds three whole words, so GH is dropped from ABCDEFGH, and 0xF007 gives the same
    // once its top four bits are masked off. Adding 248 * 5 moves the index five blocks on, past
    // the one header block, and leaves just the label.
    const Case cases[] = {
        {"length 7 takes 3 words", 7, 0, "Method:      ABCDEF"},
        {"the length is its low 12 bits", 0xF007, 0, "Method:      ABCDEF"},
        {"index beyond the header chain", 0, 248 * 5, "Method:      "},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        Block9998Run run = RunWithPoints(5);
        run.method = "ABCDEFGH";
        Bytes file = writers::WriteBlock9998File(run);
        const size_t entry = EntryOf(file, 1304);
        if (c.length != 0) {
            PutWord(file, entry + 2, c.length);
        }
        const uint16_t index = bin::U16BE(file.data() + entry + 4);
        PutWord(file, entry + 4, static_cast<uint16_t>(index + c.wordShift));
        auto doc = Load(fx, file);
        EXPECT_EQ(doc->m_strInfo[1], c.line) << c.what;
    }
}

TEST(Block9998File, ATextEndsWithItsBlocksPayload) {
    DocumentFixture fx;
    Bytes file = writers::WriteBlock9998File(RunWithPoints(5));
    // Word 247 of header block 1 is the last payload word (bytes 496, 497);
    // the 8-byte text that starts there keeps only that word.
    const size_t entry = EntryOf(file, 1304);
    PutWord(file, entry + 2, 8);
    // The index 248 + 247 = 495 splits into block 1 (495 / 248) and word 247 (the remainder).
    PutWord(file, entry + 4, 248 + 247);
    file[kBlock9998Bytes + 496] = 'X';
    file[kBlock9998Bytes + 497] = 'Y';
    // The Z lies just behind the payload. It would show up in the method line if the reader took
    // all 8 bytes that the length asks for.
    file[kBlock9998Bytes + 498] = 'Z';
    auto doc = Load(fx, file);
    EXPECT_EQ(doc->m_strInfo[1], "Method:      XY");
}

TEST(Block9998File, BrokenChainsStopWithTheBlocksRead) {
    struct Case {
        const char* what;
        size_t points;
        std::function<void(Bytes&, const Block9998Layout&)> damage;
        int32_t expected;
        const char* problem; // how the chain ended early, "" when it did not
    };
    const std::string loops = "loops back to a block it has already passed";
    // Turns the d-th data block into a byte offset. With the first data block at 2, data block 1
    // starts at byte 3 * 512 = 1536.
    auto blockAt = [](const Block9998Layout& l, size_t d) {
        return (l.firstDataBlock + d) * kBlock9998Bytes;
    };
    // A link is the last word of a block, at byte 510, and holds the negated number of the next
    // block plus one: block 2 is written as -3, and -1 means block 0. The expected counts are
    // multiples of 124 because a block that is left through its link counts as full.
    const Case cases[] = {
        {"the last block links back to the first", 300,
         [&](Bytes& f, const Block9998Layout& l) {
             // The count word is cleared along with setting the link, so the block no longer ends
             // the chain. Its points then count as 124 instead of the 52 written, which makes 372
             // in all.
             PutWord(f, blockAt(l, 2) + 2, 0);
             PutWord(f, blockAt(l, 2) + 510,
                     static_cast<uint16_t>(-static_cast<int>(l.firstDataBlock + 1)));
         },
         3 * 124, "data"},
        {"a block links to itself", 300,
         [&](Bytes& f, const Block9998Layout& l) {
             PutWord(f, blockAt(l, 0) + 510,
                     static_cast<uint16_t>(-static_cast<int>(l.firstDataBlock + 1)));
         },
         124, "data"},
        {"a link beyond the file", 300,
         [&](Bytes& f, const Block9998Layout& l) {
             // A link of -1000 stands for block 999, far behind the end of this file.
             PutWord(f, blockAt(l, 1) + 510, static_cast<uint16_t>(-1000));
         },
         2 * 124, "data past"},
        {"a link of 0", 300,
         [&](Bytes& f, const Block9998Layout& l) { PutWord(f, blockAt(l, 0) + 510, 0); }, 124,
         "data none"},
        {"no data chain", 300,
         [&](Bytes& f, const Block9998Layout&) { PutWord(f, EntryOf(f, 1800) + 4, 0); }, 0, ""},
        {"a chain longer than the buffer", 130 * 124, [](Bytes&, const Block9998Layout&) {},
         128 * 124, "data long"},
        {"the header chain loops", 300,
         [&](Bytes& f, const Block9998Layout&) {
             PutWord(f, kBlock9998Bytes + 2, 0);
             // The value -2 stands for block 1, so the header block names itself. The method and
             // all 300 points must still be read, since the texts lie in the block already passed.
             PutWord(f, kBlock9998Bytes + 510, static_cast<uint16_t>(-2));
         },
         300, "header"},
        {"the header chain leads back to block 0", 300,
         [&](Bytes& f, const Block9998Layout&) {
             PutWord(f, kBlock9998Bytes + 2, 0);
             PutWord(f, kBlock9998Bytes + 510, static_cast<uint16_t>(-1));
         },
         300, "header"},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        Block9998Layout layout;
        Bytes file = writers::WriteBlock9998File(RunWithPoints(c.points), &layout);
        // The damage needs the layout that the writer has just filled in, and it has to be done
        // before Load hands the bytes to the fixture.
        c.damage(file, layout);
        auto doc = Load(fx, file);
        EXPECT_EQ(doc->m_lPoints, c.expected) << c.what;
        EXPECT_EQ(doc->m_strInfo[1], "Method:      SIMDIST") << c.what;
        // The user is told which chain ended early, and how.
        const std::string p = c.problem;
        // The first word of the problem names the chain and an optional second word picks the
        // wording. Without a blank, find returns npos and substr keeps the whole word, so "header"
        // selects the header chain and the loop message.
        const std::string chain = p.substr(0, p.find(' '));
        const std::string how =
            p.find("past") != std::string::npos   ? "leads past the end of the file"
            : p.find("none") != std::string::npos ? "names a block that does not exist"
            : p.find("long") != std::string::npos
                ? "is longer than the 128 blocks the viewer follows"
                : loops;
        const std::vector<std::string> told = {"The " + chain + " block chain of this file " + how +
                                               "; the blocks after it were not read."};
        // Without a data chain there are no points: the load says so instead.
        if (p.empty()) {
            ASSERT_EQ(fx.MessageTexts().size(), 1u) << c.what;
            EXPECT_NE(fx.MessageTexts()[0].find("holds no chromatogram points"), std::string::npos)
                << c.what;
        } else {
            EXPECT_EQ(fx.MessageTexts(), told) << c.what;
        }
    }
}

TEST(Block9998File, TruncatedFilesNeverOverrun) {
    const Bytes file = writers::WriteBlock9998File(RunWithPoints(300));
    for (size_t length : TruncationLengths(file.size(), 7)) {
        DocumentFixture fx;
        fx.files.Add(kPath, Truncated(file, length));
        auto doc = fx.MakeDocument(kPath);
        // The reader is called directly, without OpenDataFile, so the path it reads from is set by
        // hand first.
        doc->m_strPathName = kPath;
        doc->Read9998File();
        ExpectSoundDocument(*doc);
        // Only whole blocks are read.
        EXPECT_EQ(doc->m_lPoints,
                  length == file.size()
                      ? 300
                      : std::max<int32_t>(0, static_cast<int32_t>(length / 512) - 2) * 124)
            << length;
        // Cut after block 0, a chain leads past the end, and the user is told.
        if (length >= 512 && length < file.size()) {
            EXPECT_FALSE(fx.MessageTexts().empty()) << length;
        }
    }
}

} // namespace
