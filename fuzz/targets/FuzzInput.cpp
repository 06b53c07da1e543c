/*
 * Turns one fuzzer input into files held in memory, and writes inputs of the same form.
 * SplitFileSet cuts the bytes into head and parts, and AddFileSet follows the head's choices as it
 * hands the parts out. AddFileSet takes parts[0] unchecked, which holds because the split leaves
 * at least one part.
 */
#include "fuzz/targets/FuzzInput.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fuzz {

FileSetInput SplitFileSet(const uint8_t* data, size_t size) {
    FileSetInput input;
    const size_t headSize = std::min(size, kHeadBytes);
    if (headSize > 0) {
        std::memcpy(input.head.data(), data, headSize);
    }
    const uint8_t* p = data + headSize;
    const uint8_t* const end = data + size;
    const auto* separator = reinterpret_cast<const uint8_t*>(kNextFile.data());
    for (;;) {
        // With no separator left the search gives end, so the remainder becomes the last part; a
        // separator at the very end adds an empty one.
        const uint8_t* next = std::search(p, end, separator, separator + kNextFile.size());
        input.parts.emplace_back(p, next);
        if (next == end) {
            break;
        }
        p = next + kNextFile.size();
    }
    return input;
}

namespace {

std::string LowerFileName(const std::string& path) {
    std::string name = paths::FileName(path);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return paths::Join(paths::Directory(path), name);
}

} // namespace

void AddFileSet(MemoryFileSystem& files, const FileSetInput& input, const std::string& dataFile,
                const std::vector<std::string>& companions) {
    files.Add(dataFile, input.parts[0]);
    size_t part = 1;
    const bool lower = (input.head[kLetterCase] & 1) != 0;
    for (size_t k = 0; k < companions.size() && k < 8; ++k) {
        // A companion left out uses up no part: mask 5 gives parts[1] to companion 0 and parts[2]
        // to companion 2.
        if ((input.head[kCompanionMask] >> k & 1) == 0) {
            continue;
        }
        const std::string name = lower ? LowerFileName(companions[k]) : companions[k];
        // A chosen companion with no part left still exists, as an empty file.
        files.Add(name, part < input.parts.size() ? input.parts[part++] : Bytes{});
    }
}

// Parts go in unescaped, so one that contains kNextFile would be split in two when read back.
Bytes JoinFileSet(const std::array<uint8_t, kHeadBytes>& head, const std::vector<Bytes>& parts) {
    Bytes out(head.begin(), head.end());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out.insert(out.end(), kNextFile.begin(), kNextFile.end());
        }
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

} // namespace fuzz
