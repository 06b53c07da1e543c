// netCDF classic files (format version 1, 32-bit offsets), read by our own
// code: the header walk, the record layout and typed, bounded data reads.
//
// The header is read whole and checked before any reader acts on it: every
// count is checked against the bytes that remain before anything is
// allocated or looped over, every name against the end of the file, and the
// dimension ids of each variable against the dimension list. A damaged or
// truncated header is reported as such and leaves the document as it was.
// The reader then acts on the header's items in file order (NcHeaderVisitor)
// and reads the data of the variables it keeps through NcData, which follows
// each variable's own type and the interleaving of record variables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace netcdf {

// Type codes of the classic format.
constexpr int32_t NC_BYTE = 1;   // signed 8-bit
constexpr int32_t NC_CHAR = 2;   // 8-bit character
constexpr int32_t NC_SHORT = 3;  // 16-bit
constexpr int32_t NC_INT = 4;    // 32-bit
constexpr int32_t NC_FLOAT = 5;  // IEEE single
constexpr int32_t NC_DOUBLE = 6; // IEEE double

// Bytes per value of a type code; 0 for a code that the format does not
// define (such a value is never read: it consumes no bytes).
int NcTypeSize(int32_t type);

// Big-endian decoding of the format's values.
int32_t ReadLongBE(const uint8_t* p);
float DecodeFloatBE(const uint8_t* p);
double DecodeDoubleBE(const uint8_t* p);

struct NcDimension {
    std::string name;
    int32_t length = 0; // 0: the record (unlimited) dimension
};

struct NcAttribute {
    std::string name;
    int32_t type = 0;
    int32_t count = 0;
    // The characters of a char attribute, all of them as stored (a writer
    // may include a terminating zero); empty for other types.
    std::string text;
};

struct NcVariable {
    std::string name;
    std::vector<int32_t> dimIds;
    std::vector<NcAttribute> attributes;
    int32_t type = 0;
    uint32_t vsize = 0; // as the header states it
    int64_t begin = 0;  // file offset of the data (of the first record)
    // Laid out on the record dimension: one slice per record.
    bool isRecord = false;
    // Values in one record (record variable) or in all (fixed-size variable):
    // the product of the lengths of its other dimensions.
    int64_t valuesPerRecord = 1;
    // Values in the variable: valuesPerRecord, times the record count for a
    // record variable.
    int64_t count = 0;
    // Bytes that the variable takes in the file (in one record for a record
    // variable), padded to a multiple of 4 as the format lays it out.
    int64_t paddedSize = 0;
};

struct NcHeader {
    uint8_t version = 0;
    int32_t numrecs = 0;     // as stored (-1: written while streaming)
    int64_t recordCount = 0; // records to read: numrecs, or those in the file when streaming
    std::vector<NcDimension> dimensions;
    std::vector<NcAttribute> attributes;
    std::vector<NcVariable> variables;
    int32_t recordDimension = -1; // index into dimensions, or -1
    int64_t recordSize = 0;       // bytes from one record to the next
    int64_t headerSize = 0;       // offset just after the header

    // The last variable of this name (case matters), or nullptr.
    const NcVariable* FindVariable(const std::string& name) const;
    const NcDimension* FindDimension(const std::string& name) const;
};

enum class NcStatus {
    Ok,
    NotNetcdf,          // does not start with "CDF"
    UnsupportedVersion, // the fourth byte is not 1 (2: 64-bit offsets, 5: 64-bit data)
    Damaged,            // truncated or inconsistent header
};

struct NcReadResult {
    NcStatus status = NcStatus::Damaged;
    NcHeader header;
    // What was wrong, for diagnostics and tests ("" when Ok).
    std::string problem;
};

// Reads and checks the header of the file from its start.
NcReadResult ReadNcHeader(CFile& file);

// The points at which a reader acts, in file order.
class NcHeaderVisitor {
public:
    virtual ~NcHeaderVisitor() = default;
    // The record count: numrecs, or for a file written while streaming the
    // records that it holds.
    virtual void OnNumRecs(int64_t /*numrecs*/) {}
    virtual void OnDimension(const NcDimension& /*dimension*/) {}
    virtual void OnGlobalAttribute(const NcAttribute& /*attribute*/) {}
    virtual void OnVariable(const NcVariable& /*variable*/) {}
};
void VisitNcHeader(const NcHeader& header, NcHeaderVisitor& visitor);

// A char attribute's text as the readers use it: the characters up to the
// first zero byte, at most maxChars of them (the readers' text buffers).
std::string AttributeText(const NcAttribute& attribute, size_t maxChars);

// Typed reads of variable data, each bounded by the end of the file.
class NcData {
public:
    NcData(CFile& file, const NcHeader& header) : m_file(file), m_header(header) {}

    // File offset of value index of v (counting across records), or nullopt
    // when the index lies outside the variable or its bytes beyond the file.
    std::optional<int64_t> ValueOffset(const NcVariable& v, int64_t index) const;
    // Value index of a numeric variable (byte, short, int, float, double),
    // converted to double; nullopt outside the variable, beyond the end of
    // the file, or for a char or unknown type.
    std::optional<double> Number(const NcVariable& v, int64_t index) const;
    // Reads up to count values from index first into out (resized to the
    // number read); stops at the first value that cannot be read. Returns
    // the number read.
    int64_t Numbers(const NcVariable& v, int64_t first, int64_t count,
                    std::vector<double>& out) const;
    // The same into out, which has room for count values. The values are
    // read in large blocks and decoded in bulk, a record variable's with its
    // stride in one pass over its records.
    int64_t Numbers(const NcVariable& v, int64_t first, int64_t count, double* out) const;
    // How many of the count values from index first of a numeric variable
    // lie inside the variable and the file: those that Numbers reads unless
    // the file has shrunk since it was opened.
    int64_t ReadableCount(const NcVariable& v, int64_t first, int64_t count) const;
    // count characters of a char (or byte) variable from index first; fewer
    // when they run past the variable or the file.
    std::string Chars(const NcVariable& v, int64_t first, int64_t count) const;

    static bool IsNumeric(const NcVariable& v);

private:
    CFile& m_file;
    const NcHeader& m_header;
    mutable Bytes m_scratch; // the bytes of a block, where the file is not in memory
};

} // namespace netcdf
