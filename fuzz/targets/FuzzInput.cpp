#include "fuzz/targets/FuzzInput.h"

#include <algorithm>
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
        const uint8_t* next = std::search(p, end, separator, separator + kNextFile.size());
        input.parts.emplace_back(p, next);
        if (next == end) {
            break;
        }
        p = next + kNextFile.size();
    }
    return input;
}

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
