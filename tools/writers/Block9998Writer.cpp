#include "tools/writers/Block9998Writer.h"

#include <algorithm>
#include <stdexcept>

#include "tools/writers/ByteOut.h"

namespace writers {

namespace {

constexpr size_t kTextWordsPerBlock = 248; // counted from byte 2, the chain word first

void PutWord(Bytes& file, size_t offset, uint16_t w) {
    file[offset] = static_cast<uint8_t>(w >> 8);
    file[offset + 1] = static_cast<uint8_t>(w);
}

// The link of file block b (links count from 1), negated as the chain
// blocks store it.
uint16_t NegatedLink(size_t block) {
    return static_cast<uint16_t>(-static_cast<int32_t>(block + 1));
}

struct PlacedText {
    uint16_t tag;
    uint16_t length;
    uint16_t wordIndex;
};

} // namespace

Bytes WriteBlock9998File(const Block9998Run& run, Block9998Layout* layout) {
    // Place the texts: word index a lies in header block a / 248 (block 0 is
    // header block 0) at byte 2 + 2 (a % 248). Word 0 of a block is its
    // chain word, so texts start at word 1.
    const std::pair<uint16_t, const std::string*> texts[] = {{1901, &run.sampleName},
                                                             {1304, &run.method},
                                                             {4090, &run.dateTime},
                                                             {15010, &run.operatorName},
                                                             {4010, &run.dataOrigin}};
    std::vector<PlacedText> placed;
    std::vector<std::string> headerPayload(1, std::string(2 * kTextWordsPerBlock, '\0'));
    size_t nextWord = 1;
    for (const auto& [tag, text] : texts) {
        const size_t words = (text->size() + 1) / 2;
        if (words > kTextWordsPerBlock - 1) {
            throw std::invalid_argument("a text longer than a header block holds");
        }
        if (nextWord + words > kTextWordsPerBlock) {
            headerPayload.emplace_back(2 * kTextWordsPerBlock, '\0');
            nextWord = 1;
        }
        // Texts are whole words: an odd one gets a trailing blank, which the
        // reader trims.
        std::string padded = *text;
        if (padded.size() % 2 != 0) {
            padded.push_back(' ');
        }
        std::copy(padded.begin(), padded.end(),
                  headerPayload.back().begin() + static_cast<long>(2 * nextWord));
        const size_t block = headerPayload.size(); // header block number (block 0 holds none)
        placed.push_back({tag, static_cast<uint16_t>(padded.size()),
                          static_cast<uint16_t>(block * kTextWordsPerBlock + nextWord)});
        nextWord += words;
    }
    // The last data block tells its point count by a word count that is
    // never 0 (0 would say that another block follows).
    if (run.points.empty()) {
        throw std::invalid_argument("a run of these files has at least one point");
    }
    const size_t headerBlocks = headerPayload.size();
    const size_t dataBlocks =
        (run.points.size() + kBlock9998PointsPerBlock - 1) / kBlock9998PointsPerBlock;
    const size_t firstData = 1 + headerBlocks;
    if (firstData + dataBlocks > 0x7FFF) {
        throw std::invalid_argument("too many blocks for 16-bit links");
    }
    Bytes file((firstData + dataBlocks) * kBlock9998Bytes, 0);

    // Block 0: the signature, "header blocks follow", the plain link to the
    // first header block (offset 6, which is also the second word of entry
    // 0; entry 0 carries no tag), then the tagged entries from entry 1.
    file[0] = 0x98; // the signature is the little-endian word 0x9998
    file[1] = 0x99;
    PutWord(file, 2, 0);
    PutWord(file, 6, 2); // file block 1
    size_t entry = 1;
    auto putEntry = [&](uint16_t tag, uint16_t a, uint16_t b, uint16_t c) {
        const size_t at = 4 + 8 * entry++;
        PutWord(file, at, tag);
        PutWord(file, at + 2, a);
        PutWord(file, at + 4, b);
        PutWord(file, at + 6, c);
    };
    for (const PlacedText& t : placed) {
        putEntry(t.tag, t.length, t.wordIndex, 0);
    }
    if (run.startMaximum) {
        const auto v = static_cast<uint32_t>(*run.startMaximum);
        putEntry(13030, 0, static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16));
    }
    putEntry(1800, 0, NegatedLink(firstData), 0);

    // Header blocks 1 .. headerBlocks.
    for (size_t h = 0; h < headerBlocks; ++h) {
        const size_t block = 1 + h;
        const size_t at = block * kBlock9998Bytes;
        std::copy(headerPayload[h].begin(), headerPayload[h].end(),
                  file.begin() + static_cast<long>(at + 2));
        const bool last = h + 1 == headerBlocks;
        PutWord(file, at + 2, last ? 1 : 0);
        PutWord(file, at + 510, last ? 0 : NegatedLink(block + 1));
    }

    // Data blocks: 124 points each; the last one holds its word count at 2.
    for (size_t d = 0; d < dataBlocks; ++d) {
        const size_t block = firstData + d;
        const size_t at = block * kBlock9998Bytes;
        const size_t first = d * kBlock9998PointsPerBlock;
        const size_t count = std::min(kBlock9998PointsPerBlock, run.points.size() - first);
        for (size_t k = 0; k < count; ++k) {
            const auto v = static_cast<uint32_t>(run.points[first + k]);
            PutWord(file, at + 4 + 4 * k, static_cast<uint16_t>(v));
            PutWord(file, at + 6 + 4 * k, static_cast<uint16_t>(v >> 16));
        }
        const bool last = d + 1 == dataBlocks;
        PutWord(file, at + 2, last ? static_cast<uint16_t>(2 * count) : 0);
        PutWord(file, at + 510, last ? 0 : NegatedLink(block + 1));
    }

    if (layout) {
        *layout = {headerBlocks, firstData, dataBlocks};
    }
    return file;
}

} // namespace writers
