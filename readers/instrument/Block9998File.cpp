// Chromatogram files that begin with the word 0x9998: 512-byte blocks. Block 0
// holds a table of tagged entries; the sample texts lie in a chain of header
// blocks and the points in a chain of data blocks. Words are big-endian; a
// 32-bit value is two words, the low word first. Links count blocks from 1.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"

namespace {

constexpr size_t kBlockBytes = 512;
// The old reader kept one chain in a 64 KB buffer: longer chains end there.
constexpr size_t kChainCapacity = 128;
constexpr int32_t kPointsPerBlock = 124;
constexpr uint16_t kWordsPerBlock = 248; // data words, and text words counted from byte 2
constexpr int kTagEntries = 62;

constexpr uint16_t kTagSampleName = 1901;
constexpr uint16_t kTagMethod = 1304;
constexpr uint16_t kTagDateTime = 4090;
constexpr uint16_t kTagOperator = 15010;
constexpr uint16_t kTagDataOrigin = 4010;
constexpr uint16_t kTagStartMaximum = 13030;
constexpr uint16_t kTagDataChain = 1800;

using Block = std::array<uint8_t, kBlockBytes>;

uint16_t Word(const Block& block, size_t offset) {
    return bin::U16BE(block.data() + offset);
}

// The link to the next block of a chain, stored negated at offset 510.
int32_t NextLink(const Block& block) {
    return -static_cast<int32_t>(bin::I16BE(block.data() + 510));
}

// Another block of the chain follows when the word at offset 2 is 0.
bool HasNext(const Block& block) {
    return Word(block, 2) == 0;
}

// A chain's blocks in chain order. Following stops at a link outside the
// file (or to a block that the file holds only part of), at a block that is
// already in the chain, and at the capacity of the chain buffer, so that no
// file can make the walk loop or overrun.
class Chain {
public:
    explicit Chain(CFile& file) : m_file(file) {}

    // Appends a block that was read otherwise (block 0).
    void Add(const Block& block, int32_t link) {
        m_blocks.push_back(block);
        m_links.insert(link);
    }
    // Fetches the block named by link and appends it; false when the chain
    // ends here. A chain that ends otherwise than by its last block saying
    // so keeps the reason (Problem()); link 0 before the first block is no
    // chain at all.
    bool Fetch(int32_t link) {
        if (m_blocks.empty() && link == 0) {
            return false;
        }
        if (m_blocks.size() >= kChainCapacity) {
            return Stop("is longer than the " + std::to_string(kChainCapacity) +
                        " blocks the viewer follows");
        }
        if (link < 1) {
            return Stop("names a block that does not exist");
        }
        if (m_links.count(link) != 0) {
            return Stop("loops back to a block it has already passed");
        }
        const int64_t offset = static_cast<int64_t>(link - 1) * static_cast<int64_t>(kBlockBytes);
        Block block;
        if (!m_file.Seek(offset) || !bin::ReadExact(m_file, block.data(), block.size())) {
            return Stop("leads past the end of the file");
        }
        Add(block, link);
        return true;
    }
    // Follows the links from the last block while the chain says that
    // another block follows.
    void FollowFromLast() {
        while (!m_blocks.empty() && HasNext(m_blocks.back()) && Fetch(NextLink(m_blocks.back()))) {
        }
    }
    const std::vector<Block>& Blocks() const { return m_blocks; }
    // Why the chain ended early, or "".
    const std::string& Problem() const { return m_problem; }

private:
    bool Stop(const std::string& why) {
        m_problem = why;
        return false;
    }
    std::string m_problem;
    CFile& m_file;
    std::vector<Block> m_blocks;
    std::set<int32_t> m_links;
};

// A text of the header payload: length bytes (rounded down to whole words)
// from word index a, which lies in header block a / 248 at byte
// 2 + 2 × (a % 248). A text stays within its block's payload; an index
// beyond the header chain gives no text. A zero byte ends the text.
std::string HeaderText(const std::vector<Block>& header, uint16_t lengthField, uint16_t wordIndex) {
    const size_t blockIndex = wordIndex / kWordsPerBlock;
    if (blockIndex >= header.size()) {
        return {};
    }
    const size_t first = wordIndex % kWordsPerBlock;
    const size_t words = std::min<size_t>((lengthField & 0x0FFFu) / 2u, kWordsPerBlock - first);
    const uint8_t* p = header[blockIndex].data() + 2 + 2 * first;
    std::string text(reinterpret_cast<const char*>(p), 2 * words);
    const auto nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

// The points of one data block: 124 in a block that another follows;
// in the last block of the chain, those at word offsets 0, 2, 4, ... below
// the word count w it holds at offset 2 (at most the block's 124).
int32_t PointsInBlock(const Block& block) {
    if (HasNext(block)) {
        return kPointsPerBlock;
    }
    const int32_t w = std::min<int32_t>(Word(block, 2), kWordsPerBlock);
    return (w + 1) / 2;
}

} // namespace

void CKelvorinDoc::Read9998File() {
    m_strInfo[0] = "Sample:      ";
    m_strInfo[1] = "Method:      ";
    m_strInfo[2] = "Date & Time: ";
    m_strInfo[3] = "Operator:    ";
    m_strInfo[4] = "Data Origin: ";
    m_nInfoLines = 5;
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return;
    }
    m_bFrom9998 = 1;

    // Block 0, as far as the file holds it; a tagged entry is used only when
    // all of its bytes are there.
    Block block0{};
    const size_t block0Bytes = file->Read(block0.data(), block0.size());

    // The header chain begins with block 0 itself: header block 0 in the
    // numbering of the text positions. Block 0 names its successor by the
    // plain link at offset 6, later blocks by the negated one at 510.
    Chain header(*file);
    header.Add(block0, 1);
    if (block0Bytes >= 8 && HasNext(block0) && header.Fetch(Word(block0, 6))) {
        header.FollowFromLast();
    }

    // The maximum search starts from tag 13030 when the file has it, else
    // from the document's value.
    double largest = m_dSignalMax;
    int32_t dataLink = 0;
    for (int k = 0; k < kTagEntries; ++k) {
        const size_t at = 4 + 8 * static_cast<size_t>(k);
        if (at + 8 > block0Bytes) {
            break;
        }
        const uint16_t tag = Word(block0, at);
        const uint16_t length = Word(block0, at + 2);
        const uint16_t low = Word(block0, at + 4);
        const uint16_t high = Word(block0, at + 6);
        auto append = [&](int line) {
            m_strInfo[static_cast<size_t>(line)] +=
                text::TrimRight(HeaderText(header.Blocks(), length, low));
        };
        switch (tag) {
        case kTagSampleName:
            m_strSampleName = text::TrimRight(HeaderText(header.Blocks(), length, low));
            m_strInfo[0] += m_strSampleName;
            break;
        case kTagMethod:
            append(1);
            break;
        case kTagDateTime:
            append(2);
            break;
        case kTagOperator:
            append(3);
            break;
        case kTagDataOrigin:
            append(4);
            break;
        case kTagStartMaximum:
            largest = static_cast<int32_t>((uint32_t{high} << 16) | low);
            break;
        case kTagDataChain:
            dataLink = -static_cast<int32_t>(static_cast<int16_t>(low));
            break;
        default:
            break;
        }
    }

    Chain data(*file);
    if (data.Fetch(dataLink)) {
        data.FollowFromLast();
    }
    const std::vector<Block>& blocks = data.Blocks();

    // One element more than the blocks can hold, so that the element after
    // the last point exists and is 0 (the display reads it).
    AllocateSignal(static_cast<int64_t>(blocks.size()) * kPointsPerBlock + 1);
    int32_t stored = 0;
    for (const Block& block : blocks) {
        const int32_t points = PointsInBlock(block);
        for (int32_t k = 0; k < points; ++k) {
            const uint8_t* p = block.data() + 4 + 4 * static_cast<size_t>(k);
            const int32_t count =
                static_cast<int32_t>((uint32_t{bin::U16BE(p + 2)} << 16) | bin::U16BE(p));
            m_pdSignal[static_cast<size_t>(stored++)] = count;
            if (count > largest) {
                largest = count;
            }
        }
    }

    m_lPoints = stored;
    m_lPointsShown = stored;
    m_dSignalMax = 1.2 * largest;
    m_dRangeMax = m_dSignalMax;
    m_dShownMax = m_dSignalMax;
    m_dRangeMin = 0.0;
    m_fStartTime = 0.0f;
    m_fInterval = 1.0f; // these files are always one point a second

    for (const auto& [chain, name] : {std::pair{&header, "header"}, std::pair{&data, "data"}}) {
        if (!chain->Problem().empty()) {
            MessageBox("The " + std::string(name) + " block chain of this file " +
                           chain->Problem() + "; the blocks after it were not read.",
                       kAppName, MB_ICONEXCLAMATION);
        }
    }
}
