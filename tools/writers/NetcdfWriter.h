// A writer of netCDF classic files (version 1, 32-bit offsets): dimensions,
// global and variable attributes, fixed-size and record variables of the six
// types, laid out as the format prescribes (names and values padded to 4
// bytes, record variables interleaved record by record). ncdump reads what
// it writes. A few deliberate departures (another version byte, an attribute
// of an undefined type) let tests build the files a reader must refuse or
// walk past.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ncwrite {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kByte = 1;
constexpr int32_t kChar = 2;
constexpr int32_t kShort = 3;
constexpr int32_t kInt = 4;
constexpr int32_t kFloat = 5;
constexpr int32_t kDouble = 6;

// Bytes per value of a type code, 0 for an undefined one.
int TypeSize(int32_t type);

struct Attribute {
    std::string name;
    int32_t type = kChar;
    std::string text;            // the values of a char attribute
    std::vector<double> numbers; // the values of a numeric attribute
    // Written as the attribute's values instead, with this count and no
    // padding (for type codes that the format does not define).
    std::optional<int32_t> rawCount;
    Bytes raw;
};

class NetcdfWriter {
public:
    // Adds a dimension; length 0 makes it the record dimension. Returns its id.
    int Dimension(const std::string& name, int32_t length);
    void GlobalText(const std::string& name, const std::string& text);
    void GlobalNumbers(const std::string& name, int32_t type, std::vector<double> values);
    // An attribute written verbatim: name, type, count, then raw (no padding).
    void GlobalRaw(const std::string& name, int32_t type, int32_t count, Bytes raw);

    // Adds a variable over the given dimensions (none: a scalar). Returns its id.
    int Variable(const std::string& name, int32_t type, std::vector<int> dims);
    void VariableText(int var, const std::string& name, const std::string& text);
    void VariableNumbers(int var, const std::string& name, int32_t type,
                         std::vector<double> values);
    // The values of a numeric variable, in index order across all records;
    // missing values are written as 0.
    void Values(int var, std::vector<double> values);
    // The characters of a char variable, zero-filled to its size.
    void Text(int var, const std::string& text);
    // Fixed-width text fields, one per row of a 2-D char variable.
    void TextRows(int var, const std::vector<std::string>& rows);

    // The record count; by default the most records that any record
    // variable's values fill.
    void SetNumRecs(int32_t numrecs) { m_numrecs = numrecs; }
    // The fourth byte (1 for the classic format).
    void SetVersion(uint8_t version) { m_version = version; }

    Bytes Write() const;

    // Where the last Write put a variable's data and its vsize.
    int64_t BeginOf(int var) const { return m_vars.at(static_cast<size_t>(var)).begin; }
    int64_t VsizeOf(int var) const { return m_vars.at(static_cast<size_t>(var)).vsize; }

private:
    struct Dim {
        std::string name;
        int32_t length;
    };
    struct Var {
        std::string name;
        int32_t type;
        std::vector<int> dims;
        std::vector<Attribute> attributes;
        std::vector<double> numbers;
        std::string text;
        // Filled by Write.
        mutable int64_t begin = 0;
        mutable int64_t vsize = 0;
    };
    bool IsRecord(const Var& v) const;
    int64_t ValuesPerRecord(const Var& v) const;
    int32_t RecordCount() const;

    std::vector<Dim> m_dims;
    std::vector<Attribute> m_globals;
    std::vector<Var> m_vars;
    std::optional<int32_t> m_numrecs;
    uint8_t m_version = 1;
};

} // namespace ncwrite
