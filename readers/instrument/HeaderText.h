// The header texts of the typed chromatogram files and the GC/MS scan files:
// a length byte followed by a field of fixed size, of which only as many
// characters as the length byte says are used.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"

enum class LengthByte { Unsigned, Signed };

// The text whose length byte is at offset and whose field of width bytes
// follows it. A length above the field is clamped to the field (the old
// readers copied that many bytes into a buffer of the field's size); a
// negative signed length counts as 0. The text also ends at a zero byte and
// at the end of the file.
inline std::string ReadHeaderText(CFile& file, int64_t offset, size_t width,
                                  LengthByte kind = LengthByte::Unsigned) {
    if (!file.Seek(offset)) {
        return {};
    }
    const auto length = bin::ReadU8(file);
    if (!length) {
        return {};
    }
    int stored = *length;
    if (kind == LengthByte::Signed && stored >= 0x80) {
        stored = 0;
    }
    const size_t count = std::min(static_cast<size_t>(stored), width);
    return bin::ReadTextField(file, count);
}

// Keeps the sample name: m_szSampleName holds its characters and a
// terminator (a name that fills the 61-character field keeps its first 60
// there, so the terminator fits), m_strSampleName the same trimmed.
inline void StoreSampleName(CKelvorinDoc& doc, const std::string& name) {
    constexpr size_t kChars = CKelvorinDoc::kSampleNameChars - 1;
    std::memset(doc.m_szSampleName, 0, sizeof doc.m_szSampleName);
    std::memcpy(doc.m_szSampleName, name.data(), std::min(name.size(), kChars));
    doc.m_strSampleName = text::Trim(name);
}
