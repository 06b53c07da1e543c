/*
 * Collects dimensions, attributes and variables in memory and lays them out as one file in Write.
 * Ids are plain indexes into the lists, so items are numbered in the order they are added and none
 * is ever removed. Write derives the record count and the sizes, builds the header once to measure
 * it, assigns each variable its offset, builds the header again and appends the data. The offsets
 * and sizes are mutable members, which lets the const Write leave them for BeginOf and VsizeOf.
 */
#include "tools/writers/NetcdfWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ncwrite {

namespace {

// An empty list is written as this tag followed by a count of 0, in place of its own tag.
constexpr int32_t kAbsent = 0;
constexpr int32_t kDimensionTag = 10;
constexpr int32_t kVariableTag = 11;
constexpr int32_t kAttributeTag = 12;

// Rounds up to a multiple of 4: 5 gives 8, while 8 and 0 stay as they are.
int64_t Padded(int64_t n) {
    return (n + 3) / 4 * 4;
}

// Appends big-endian values to a buffer it doesn't own; the buffer must outlive it. Several
// instances can write to one buffer in turn, as each append goes to its current end.
class Out {
public:
    explicit Out(Bytes& b) : m_b(b) {}
    void U8(uint8_t v) { m_b.push_back(v); }
    void I16(int16_t v) {
        const auto u = static_cast<uint16_t>(v);
        U8(static_cast<uint8_t>(u >> 8));
        U8(static_cast<uint8_t>(u));
    }
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) {
            U8(static_cast<uint8_t>(u >> shift));
        }
    }
    void F32(float f) {
        // Copying the bits with memcpy avoids the undefined behaviour of reading a float through
        // an integer pointer.
        uint32_t u;
        std::memcpy(&u, &f, 4);
        I32(static_cast<int32_t>(u));
    }
    void F64(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        I32(static_cast<int32_t>(static_cast<uint32_t>(u >> 32)));
        I32(static_cast<int32_t>(static_cast<uint32_t>(u)));
    }
    void Zeros(int64_t n) { m_b.insert(m_b.end(), static_cast<size_t>(n), 0); }
    // Pads the whole buffer, not the last item, so the alignment is relative to the start of the
    // file.
    void PadTo4() {
        Zeros(Padded(static_cast<int64_t>(m_b.size())) - static_cast<int64_t>(m_b.size()));
    }
    void Raw(const std::string& s) { m_b.insert(m_b.end(), s.begin(), s.end()); }
    void Raw(const Bytes& s) { m_b.insert(m_b.end(), s.begin(), s.end()); }
    void Name(const std::string& s) {
        // The stored length excludes the padding: a name of 5 characters takes 4 + 5 + 3 = 12
        // bytes.
        I32(static_cast<int32_t>(s.size()));
        Raw(s);
        PadTo4();
    }
    // One value of a numeric type.
    void Number(int32_t type, double v) {
        // The casts to integer types drop the fraction, so 2.9 becomes 2. kChar is refused along
        // with undefined codes, since characters are kept as text.
        switch (type) {
        case kByte:
            U8(static_cast<uint8_t>(static_cast<int8_t>(v)));
            break;
        case kShort:
            I16(static_cast<int16_t>(v));
            break;
        case kInt:
            I32(static_cast<int32_t>(v));
            break;
        case kFloat:
            F32(static_cast<float>(v));
            break;
        case kDouble:
            F64(v);
            break;
        default:
            throw std::invalid_argument("not a numeric netCDF type");
        }
    }
    size_t Size() const { return m_b.size(); }

private:
    Bytes& m_b;
};

void WriteAttributes(Out& out, const std::vector<Attribute>& attributes) {
    if (attributes.empty()) {
        out.I32(kAbsent);
        out.I32(0);
        return;
    }
    out.I32(kAttributeTag);
    out.I32(static_cast<int32_t>(attributes.size()));
    for (const Attribute& a : attributes) {
        out.Name(a.name);
        out.I32(a.type);
        // A raw count takes precedence over text and numbers. Skipping PadTo4 means that the next
        // item starts right after the raw bytes, whatever their number.
        if (a.rawCount) {
            out.I32(*a.rawCount);
            out.Raw(a.raw);
            continue;
        }
        if (a.type == kChar) {
            out.I32(static_cast<int32_t>(a.text.size()));
            out.Raw(a.text);
        } else {
            out.I32(static_cast<int32_t>(a.numbers.size()));
            for (double v : a.numbers) {
                out.Number(a.type, v);
            }
        }
        out.PadTo4();
    }
}

} // namespace

int TypeSize(int32_t type) {
    switch (type) {
    case kByte:
    case kChar:
        return 1;
    case kShort:
        return 2;
    case kInt:
    case kFloat:
        return 4;
    case kDouble:
        return 8;
    default:
        return 0;
    }
}

int NetcdfWriter::Dimension(const std::string& name, int32_t length) {
    // The id is the position in the list, and variables store it; the header writes the same
    // number.
    m_dims.push_back({name, length});
    return static_cast<int>(m_dims.size()) - 1;
}

void NetcdfWriter::GlobalText(const std::string& name, const std::string& text) {
    Attribute a;
    a.name = name;
    a.type = kChar;
    a.text = text;
    m_globals.push_back(std::move(a));
}

void NetcdfWriter::GlobalNumbers(const std::string& name, int32_t type,
                                 std::vector<double> values) {
    Attribute a;
    a.name = name;
    a.type = type;
    a.numbers = std::move(values);
    m_globals.push_back(std::move(a));
}

void NetcdfWriter::GlobalRaw(const std::string& name, int32_t type, int32_t count, Bytes raw) {
    Attribute a;
    a.name = name;
    a.type = type;
    a.rawCount = count;
    a.raw = std::move(raw);
    m_globals.push_back(std::move(a));
}

int NetcdfWriter::Variable(const std::string& name, int32_t type, std::vector<int> dims) {
    Var v;
    v.name = name;
    v.type = type;
    v.dims = std::move(dims);
    m_vars.push_back(std::move(v));
    return static_cast<int>(m_vars.size()) - 1;
}

// The id must come from Variable; at throws std::out_of_range for another one. Nothing checks for
// a repeated name, so a second call adds a second attribute.
void NetcdfWriter::VariableText(int var, const std::string& name, const std::string& text) {
    Attribute a;
    a.name = name;
    a.type = kChar;
    a.text = text;
    m_vars.at(static_cast<size_t>(var)).attributes.push_back(std::move(a));
}

void NetcdfWriter::VariableNumbers(int var, const std::string& name, int32_t type,
                                   std::vector<double> values) {
    Attribute a;
    a.name = name;
    a.type = type;
    a.numbers = std::move(values);
    m_vars.at(static_cast<size_t>(var)).attributes.push_back(std::move(a));
}

void NetcdfWriter::Values(int var, std::vector<double> values) {
    // Replaces earlier values. The number of values isn't compared with the dimensions: Write
    // fills what is missing, and for a fixed-size variable ignores what is too many.
    m_vars.at(static_cast<size_t>(var)).numbers = std::move(values);
}

void NetcdfWriter::Text(int var, const std::string& text) {
    m_vars.at(static_cast<size_t>(var)).text = text;
}

void NetcdfWriter::TextRows(int var, const std::vector<std::string>& rows) {
    Var& v = m_vars.at(static_cast<size_t>(var));
    // The last dimension gives the field width, so the variable and its dimensions must exist
    // before this call. A variable without dimensions gets width 0 and thus no text.
    const int64_t width = v.dims.empty() ? 0 : m_dims.at(static_cast<size_t>(v.dims.back())).length;
    std::string text;
    for (const std::string& row : rows) {
        // Cuts the row to the width, then fills it with zero bytes: at width 4, "abcdef" becomes
        // "abcd" and "ab" gets two zeros. Equal fields are what keeps row k at k * width.
        std::string field = row.substr(0, static_cast<size_t>(width));
        field.resize(static_cast<size_t>(width), '\0');
        text += field;
    }
    v.text = text;
}

bool NetcdfWriter::IsRecord(const Var& v) const {
    // Only the first dimension counts; a scalar is never a record variable.
    return !v.dims.empty() && m_dims.at(static_cast<size_t>(v.dims[0])).length == 0;
}

int64_t NetcdfWriter::ValuesPerRecord(const Var& v) const {
    int64_t n = 1;
    // The record dimension is skipped, since its length of 0 would make the product 0. A scalar
    // gives 1, and fixed dimensions of 3 and 32 give 96.
    for (size_t k = IsRecord(v) ? 1 : 0; k < v.dims.size(); ++k) {
        n *= m_dims.at(static_cast<size_t>(v.dims[k])).length;
    }
    return n;
}

int32_t NetcdfWriter::RecordCount() const {
    // A count that was set wins, even if the values would fill more or fewer records.
    if (m_numrecs) {
        return *m_numrecs;
    }
    int64_t records = 0;
    for (const Var& v : m_vars) {
        if (IsRecord(v)) {
            const int64_t per = ValuesPerRecord(v);
            const int64_t have =
                static_cast<int64_t>(v.type == kChar ? v.text.size() : v.numbers.size());
            if (per > 0) {
                // Rounds up, so that a partly filled record counts: 7 values at 3 per record make
                // 3 records. The test on per avoids a division by zero.
                records = std::max(records, (have + per - 1) / per);
            }
        }
    }
    return static_cast<int32_t>(records);
}

Bytes NetcdfWriter::Write() const {
    const int32_t numrecs = RecordCount();
    // The header keeps a negative count as it was set, but the data loop then writes no records.
    const int64_t records = std::max(numrecs, 0);

    // Sizes: vsize is the padded size of a fixed variable, or of one record of
    // a record variable. With a single record variable the records are packed
    // without padding (see the record loop below).
    int recordVars = 0;
    for (const Var& v : m_vars) {
        // For example, three shorts take 6 bytes and get a vsize of 8. An undefined type has size
        // 0, so its variable takes no data at all.
        v.vsize = Padded(ValuesPerRecord(v) * TypeSize(v.type));
        recordVars += IsRecord(v) ? 1 : 0;
    }

    // The header, written twice: once to learn its size, once with the begins.
    Bytes bytes;
    // Clears the buffer first, so that the second call replaces the first header instead of
    // following it.
    const auto writeHeader = [&]() {
        bytes.clear();
        Out out(bytes);
        out.Raw(std::string("CDF"));
        out.U8(m_version);
        out.I32(numrecs);
        if (m_dims.empty()) {
            out.I32(kAbsent);
            out.I32(0);
        } else {
            out.I32(kDimensionTag);
            out.I32(static_cast<int32_t>(m_dims.size()));
            for (const Dim& d : m_dims) {
                out.Name(d.name);
                out.I32(d.length);
            }
        }
        WriteAttributes(out, m_globals);
        if (m_vars.empty()) {
            out.I32(kAbsent);
            out.I32(0);
        } else {
            out.I32(kVariableTag);
            out.I32(static_cast<int32_t>(m_vars.size()));
            for (const Var& v : m_vars) {
                out.Name(v.name);
                out.I32(static_cast<int32_t>(v.dims.size()));
                for (int d : v.dims) {
                    out.I32(d);
                }
                WriteAttributes(out, v.attributes);
                out.I32(v.type);
                out.I32(static_cast<int32_t>(v.vsize));
                out.I32(static_cast<int32_t>(v.begin));
            }
        }
    };
    // The begins are still out of date here, but each takes 4 bytes whatever its value, so the
    // size is already final.
    writeHeader();
    int64_t offset = static_cast<int64_t>(bytes.size());
    // Fixed variables come first and record variables after them. The data loops below must visit
    // the variables in the same order, or the begins would point to the wrong data.
    for (const Var& v : m_vars) {
        if (!IsRecord(v)) {
            v.begin = offset;
            offset += v.vsize;
        }
    }
    for (const Var& v : m_vars) {
        if (IsRecord(v)) {
            v.begin = offset;
            // A lone record variable advances by its unpadded size: one short per record means
            // steps of 2 bytes, though its vsize in the header remains 4.
            offset += recordVars == 1 ? ValuesPerRecord(v) * TypeSize(v.type) : v.vsize;
        }
    }
    writeHeader();

    Out out(bytes);
    // Writes values [first, first + n) of v and its padding up to size bytes.
    const auto writeValues = [&](const Var& v, int64_t first, int64_t n, int64_t size) {
        const size_t start = out.Size();
        for (int64_t i = first; i < first + n; ++i) {
            const auto k = static_cast<size_t>(i);
            if (v.type == kChar) {
                // Values past the end of what was given are written as 0, so a short list still
                // fills the variable's full size.
                out.U8(k < v.text.size() ? static_cast<uint8_t>(v.text[k]) : 0);
            } else if (TypeSize(v.type) > 0) {
                out.Number(v.type, k < v.numbers.size() ? v.numbers[k] : 0.0);
            }
        }
        // The padding is whatever remains of size after the values; it is none for the packed
        // records of a lone record variable.
        out.Zeros(size - static_cast<int64_t>(out.Size() - start));
    };
    for (const Var& v : m_vars) {
        if (!IsRecord(v)) {
            writeValues(v, 0, ValuesPerRecord(v), v.vsize);
        }
    }
    // Each record holds one slice of every record variable, so value i of a variable lies in
    // record i / per.
    for (int64_t r = 0; r < records; ++r) {
        for (const Var& v : m_vars) {
            if (IsRecord(v)) {
                const int64_t per = ValuesPerRecord(v);
                writeValues(v, r * per, per, recordVars == 1 ? per * TypeSize(v.type) : v.vsize);
            }
        }
    }
    return bytes;
}

} // namespace ncwrite
