// How a harness reads one fuzzer input as a set of files.
//
// An input is a short head of choice bytes, then the data file, then the
// companion files, each part separated from the next by kNextFile:
//
//   [head: kHeadBytes] data-file [kNextFile companion]...
//
// The head chooses the data file's name among the family's names, which
// companions exist (one bit each, in the family's order; the parts after the
// data file go to the companions chosen, in that order), whether companions
// are named in lower case (data from Windows systems arrives in any case),
// and the zoom state and switches of the display trace. An input shorter
// than the head takes zero for the missing bytes. The seed maker writes
// inputs in the same form (JoinFileSet).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace fuzz {

// Rare enough in the formats' own bytes, and in the dictionary so that the
// fuzzer can make a new companion.
inline constexpr std::string_view kNextFile = "@@next-file@@";

inline constexpr size_t kHeadBytes = 8;

// What each byte of the head chooses.
enum HeadByte : size_t {
    kNameChoice = 0,    // the data file's name, modulo the family's names
    kCompanionMask = 1, // bit k: companion k exists
    kLetterCase = 2,    // bit 0: companions in lower case; bits 1..2: the "-i" text
    kTraceSwitches = 3, // bit 0 labels, bit 1 baseline, bit 2 retention-time marks
    kFirstSample = 4,   // an index into the table of zoom integers (0: left as read)
    kPointsShown = 5,   // the same
    kZoomOffsets = 6,   // low nibble x offset, high nibble y offset (tables of floats)
    kZoomScales = 7,    // low nibble x scale, high nibble y scale
};

struct FileSetInput {
    std::array<uint8_t, kHeadBytes> head{};
    std::vector<Bytes> parts; // the data file first; at least one part
};

FileSetInput SplitFileSet(const uint8_t* data, size_t size);
// Puts the data file and the companions that the head chooses into files.
void AddFileSet(MemoryFileSystem& files, const FileSetInput& input, const std::string& dataFile,
                const std::vector<std::string>& companions);
Bytes JoinFileSet(const std::array<uint8_t, kHeadBytes>& head, const std::vector<Bytes>& parts);

} // namespace fuzz
