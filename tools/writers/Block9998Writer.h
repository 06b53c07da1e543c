// Writer of the block-chained chromatogram files that begin with the word
// 0x9998: 512-byte blocks, big-endian words, 32-bit values low word first,
// links counting blocks from 1 and stored negated in the chain blocks.
//
// Layout written: block 0 (the tagged entries), then the header blocks that
// hold the texts (at least one), then the data blocks in chain order. Each
// text starts in a header block's payload after its chain word; a text that
// does not fit in what is left of a block goes to the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace writers {

struct Block9998Run {
    std::string sampleName;
    std::string method;
    std::string dateTime;
    std::string operatorName;
    std::string dataOrigin;
    std::optional<int32_t> startMaximum; // tag 13030, when given
    std::vector<int32_t> points;
};

struct Block9998Layout {
    size_t headerBlocks = 0;   // header blocks after block 0
    size_t firstDataBlock = 0; // file block index (offset / 512) of the first data block
    size_t dataBlocks = 0;
};

constexpr size_t kBlock9998Bytes = 512;
constexpr size_t kBlock9998PointsPerBlock = 124;

Bytes WriteBlock9998File(const Block9998Run& run, Block9998Layout* layout = nullptr);

} // namespace writers
