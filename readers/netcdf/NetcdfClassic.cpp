#include "readers/netcdf/NetcdfClassic.h"

#include <algorithm>
#include <limits>

#include "readers/BinaryReader.h"

namespace netcdf {

int NcTypeSize(int32_t type) {
    switch (type) {
    case NC_BYTE:
    case NC_CHAR:
        return 1;
    case NC_SHORT:
        return 2;
    case NC_INT:
    case NC_FLOAT:
        return 4;
    case NC_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

int NcTypeSize(int32_t type, uint8_t version) {
    if (version == k64BitData) {
        switch (type) {
        case NC_UBYTE:
            return 1;
        case NC_USHORT:
            return 2;
        case NC_UINT:
            return 4;
        case NC_INT64:
        case NC_UINT64:
            return 8;
        default:
            break;
        }
    }
    return NcTypeSize(type);
}

int32_t ReadLongBE(const uint8_t* p) {
    return bin::I32BE(p);
}
float DecodeFloatBE(const uint8_t* p) {
    return bin::F32BE(p);
}
double DecodeDoubleBE(const uint8_t* p) {
    return bin::F64BE(p);
}

const char* NcHeader::VariantName() const {
    return version == k64BitData     ? "64-bit data"
           : version == k64BitOffset ? "64-bit offset"
                                     : "classic";
}

const NcVariable* NcHeader::FindVariable(const std::string& name) const {
    const NcVariable* found = nullptr;
    for (const NcVariable& v : variables) {
        if (v.name == name) {
            found = &v;
        }
    }
    return found;
}

const NcDimension* NcHeader::FindDimension(const std::string& name) const {
    const NcDimension* found = nullptr;
    for (const NcDimension& d : dimensions) {
        if (d.name == name) {
            found = &d;
        }
    }
    return found;
}

namespace {

// List tags of the header.
constexpr int32_t kAbsent = 0;
constexpr int32_t kDimensionTag = 10;
constexpr int32_t kVariableTag = 11;
constexpr int32_t kAttributeTag = 12;

// The fewest bytes that one list item can take, used to check a list's count
// against the bytes that remain before looping over it: a dimension is a
// name length and a length; an attribute a name length, a type and a count;
// a variable a name length, a dimension count, an empty attribute list (tag
// and count), a type, a vsize and a begin.
constexpr int64_t kMinDimensionBytes = 8;
constexpr int64_t kMinAttributeBytes = 12;
constexpr int64_t kMinVariableBytes = 28;

// Sizes far beyond any file: products of dimension lengths saturate here, so
// that arithmetic on them cannot overflow.
constexpr int64_t kHuge = int64_t{1} << 62;

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r) || r > kHuge) {
        return kHuge;
    }
    return r;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r) || r > kHuge) {
        return kHuge;
    }
    return r;
}

int64_t PaddedTo4(int64_t n) {
    return n >= kHuge ? kHuge : (n + 3) / 4 * 4;
}

// The header's reads: each checks that its bytes are there, and the first
// failure is kept as the reason.
class HeaderCursor {
public:
    HeaderCursor(CFile& file, uint8_t version)
        : m_file(file), m_wideCounts(version == k64BitData),
          m_wideOffsets(version == k64BitData || version == k64BitOffset) {}

    // A count, a length or a dimension id: 4 bytes, 8 in the 64-bit-data
    // variant. This reader holds them in 32 bits; a larger one (no file that
    // fits in memory has one) is refused.
    bool Count(int32_t& value, const char* what) {
        if (!m_wideCounts) {
            return Int(value, what);
        }
        const auto v = bin::ReadAs<uint64_t, bin::U64BE>(m_file);
        if (!v) {
            return Fail(std::string("the header ends in ") + what);
        }
        const auto wide = static_cast<int64_t>(*v);
        if (wide < std::numeric_limits<int32_t>::min() ||
            wide > std::numeric_limits<int32_t>::max()) {
            return Fail(std::string("a count beyond 32 bits in ") + what);
        }
        value = static_cast<int32_t>(wide);
        return true;
    }
    // A variable's size: as Count, but a larger one is held at the limit
    // (the layout is computed from the dimensions, not from it).
    bool Size(uint32_t& value, const char* what) {
        if (!m_wideCounts) {
            int32_t v = 0;
            if (!Int(v, what)) {
                return false;
            }
            value = static_cast<uint32_t>(v);
            return true;
        }
        const auto v = bin::ReadAs<uint64_t, bin::U64BE>(m_file);
        if (!v) {
            return Fail(std::string("the header ends in ") + what);
        }
        value = static_cast<uint32_t>(std::min<uint64_t>(*v, std::numeric_limits<uint32_t>::max()));
        return true;
    }
    // A data offset: 4 bytes in the classic variant, else 8.
    bool Offset(int64_t& value, const char* what) {
        if (!m_wideOffsets) {
            int32_t v = 0;
            if (!Int(v, what)) {
                return false;
            }
            value = v;
            return true;
        }
        const auto v = bin::ReadAs<uint64_t, bin::U64BE>(m_file);
        if (!v) {
            return Fail(std::string("the header ends in ") + what);
        }
        value = static_cast<int64_t>(*v);
        return true;
    }

    bool Int(int32_t& value, const char* what) {
        const auto v = bin::ReadI32BE(m_file);
        if (!v) {
            return Fail(std::string("the header ends in ") + what);
        }
        value = *v;
        return true;
    }
    bool Skip(int64_t n, const char* what) {
        if (n > m_file.Remaining()) {
            return Fail(std::string("the header ends in ") + what);
        }
        m_file.SeekRelative(n);
        return true;
    }
    bool Chars(std::string& out, int64_t n, const char* what) {
        if (n < 0 || n > m_file.Remaining()) {
            return Fail(std::string("the header ends in ") + what);
        }
        out.assign(static_cast<size_t>(n), '\0');
        return m_file.Read(out.data(), out.size()) == out.size();
    }
    // A name: its length, its characters and the padding to a multiple of 4.
    bool Name(std::string& out, const char* what) {
        int32_t n = 0;
        if (!Count(n, what)) {
            return false;
        }
        if (n < 0) {
            return Fail(std::string("negative name length in ") + what);
        }
        return Chars(out, n, what) && Skip((4 - n % 4) % 4, what);
    }
    // A list's tag and count; the count is checked against the bytes that
    // remain, at minItemBytes an item.
    bool ListHead(int32_t tag, int64_t minItemBytes, int32_t& count, const char* what) {
        int32_t t = 0;
        if (!Int(t, what) || !Count(count, what)) {
            return false;
        }
        if (t == kAbsent) {
            return count == 0 || Fail(std::string("an absent ") + what + " with a count");
        }
        if (t != tag) {
            return Fail(std::string("a wrong tag for the ") + what);
        }
        if (count < 0 || count > m_file.Remaining() / minItemBytes) {
            return Fail(std::string("more ") + what + " entries than the header has room for");
        }
        return true;
    }
    bool Fail(std::string why) {
        if (m_problem.empty()) {
            m_problem = std::move(why);
        }
        return false;
    }
    int64_t Position() const { return m_file.GetPosition(); }
    const std::string& Problem() const { return m_problem; }
    uint8_t Version() const {
        return m_wideCounts ? k64BitData : m_wideOffsets ? k64BitOffset : kClassic;
    }

private:
    CFile& m_file;
    bool m_wideCounts;
    bool m_wideOffsets;
    std::string m_problem;
};

// A value of a defined numeric type from its big-endian bytes.
double DecodeValue(int32_t type, const uint8_t* p) {
    switch (type) {
    case NC_BYTE:
        return static_cast<int8_t>(p[0]);
    case NC_UBYTE:
        return p[0];
    case NC_SHORT:
        return bin::I16BE(p);
    case NC_USHORT:
        return bin::U16BE(p);
    case NC_INT:
        return bin::I32BE(p);
    case NC_UINT:
        return bin::U32BE(p);
    case NC_FLOAT:
        return static_cast<double>(bin::F32BE(p));
    case NC_INT64:
        return static_cast<double>(static_cast<int64_t>(bin::U64BE(p)));
    case NC_UINT64:
        return static_cast<double>(bin::U64BE(p));
    default:
        return bin::F64BE(p);
    }
}

// One attribute. A value of a type code that the format does not define is
// not read at all: such an attribute consumes no value bytes and no padding,
// and the next item is read from there.
bool ReadAttribute(HeaderCursor& in, NcAttribute& a) {
    if (!in.Name(a.name, "an attribute name") || !in.Int(a.type, "an attribute") ||
        !in.Count(a.count, "an attribute")) {
        return false;
    }
    if (a.count < 0) {
        return in.Fail("a negative attribute count");
    }
    const int size = NcTypeSize(a.type, in.Version());
    if (size == 0) {
        return true;
    }
    const int64_t bytes = int64_t{a.count} * size;
    if (a.type == NC_CHAR) {
        if (!in.Chars(a.text, bytes, "an attribute's values")) {
            return false;
        }
    } else {
        // The first few values are kept (a fill value is one), the rest passed over.
        const int32_t kept = std::min(a.count, NcAttribute::kMaxKeptValues);
        std::string raw;
        if (!in.Chars(raw, int64_t{kept} * size, "an attribute's values") ||
            !in.Skip(bytes - int64_t{kept} * size, "an attribute's values")) {
            return false;
        }
        const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
        for (int32_t i = 0; i < kept; ++i, p += size) {
            a.values.push_back(DecodeValue(a.type, p));
        }
    }
    // Values are padded to a multiple of 4 bytes: byte and char values by
    // 4 - (count mod 4), shorts by 2 when the count is odd.
    int64_t pad = 0;
    if (size == 1) {
        pad = (4 - a.count % 4) % 4;
    } else if (size == 2) {
        pad = (a.count % 2) * 2;
    }
    return in.Skip(pad, "an attribute's padding");
}

bool ReadAttributeList(HeaderCursor& in, std::vector<NcAttribute>& out, const char* what) {
    int32_t n = 0;
    if (!in.ListHead(kAttributeTag, kMinAttributeBytes, n, what)) {
        return false;
    }
    out.resize(static_cast<size_t>(n));
    for (NcAttribute& a : out) {
        if (!ReadAttribute(in, a)) {
            return false;
        }
    }
    return true;
}

bool ReadVariable(HeaderCursor& in, NcHeader& h, int64_t remaining, NcVariable& v) {
    int32_t ndims = 0;
    if (!in.Name(v.name, "a variable name") || !in.Count(ndims, "a variable")) {
        return false;
    }
    if (ndims < 0 || ndims > remaining / 4) {
        return in.Fail("a variable with more dimensions than the header has room for");
    }
    v.dimIds.resize(static_cast<size_t>(ndims));
    for (size_t k = 0; k < v.dimIds.size(); ++k) {
        int32_t& id = v.dimIds[k];
        if (!in.Count(id, "a variable's dimension ids")) {
            return false;
        }
        if (id < 0 || static_cast<size_t>(id) >= h.dimensions.size()) {
            return in.Fail("a variable names a dimension that does not exist");
        }
        // The record dimension can only be a variable's first (slowest) one.
        if (id == h.recordDimension && k != 0) {
            return in.Fail("the record dimension is not a variable's first");
        }
    }
    int32_t type = 0;
    uint32_t vsize = 0;
    int64_t begin = 0;
    if (!ReadAttributeList(in, v.attributes, "variable attribute") || !in.Int(type, "a variable") ||
        !in.Size(vsize, "a variable") || !in.Offset(begin, "a variable")) {
        return false;
    }
    if (begin < 0) {
        return in.Fail("a variable's data offset is negative");
    }
    v.type = type;
    v.vsize = vsize;
    v.begin = begin;
    return true;
}

// The layout that follows from the dimensions: values per record, counts,
// padded sizes, the record size and the record count.
void ComputeLayout(NcHeader& h, int64_t fileLength) {
    int recordVariables = 0;
    const NcVariable* onlyRecord = nullptr;
    int64_t recordBegin = kHuge;
    h.recordSize = 0;
    for (NcVariable& v : h.variables) {
        v.isRecord = !v.dimIds.empty() && v.dimIds[0] == h.recordDimension;
        int64_t product = 1;
        for (size_t k = v.isRecord ? 1 : 0; k < v.dimIds.size(); ++k) {
            product = SaturatingMul(product, h.dimensions[static_cast<size_t>(v.dimIds[k])].length);
        }
        v.valuesPerRecord = product;
        const int size = NcTypeSize(v.type, h.version);
        v.elementSize = size;
        // A variable of a type that the format does not define keeps the
        // size its header states, so that the records around it stay where
        // they are.
        v.paddedSize = size == 0 ? int64_t{v.vsize} : PaddedTo4(SaturatingMul(product, size));
        if (v.isRecord) {
            ++recordVariables;
            onlyRecord = &v;
            recordBegin = std::min(recordBegin, v.begin);
            h.recordSize = SaturatingAdd(h.recordSize, v.paddedSize);
        }
    }
    // A file with a single record variable packs its records without the
    // padding to 4 bytes (which matters for byte, char and short values).
    const int onlySize = onlyRecord ? NcTypeSize(onlyRecord->type, h.version) : 0;
    if (recordVariables == 1 && onlySize != 0) {
        h.recordSize = SaturatingMul(onlyRecord->valuesPerRecord, onlySize);
    }
    if (h.numrecs >= 0) {
        h.recordCount = h.numrecs;
    } else if (recordVariables > 0 && h.recordSize > 0 && recordBegin < fileLength) {
        // Written while streaming: the records are those the file holds.
        h.recordCount = (fileLength - recordBegin) / h.recordSize;
    } else {
        h.recordCount = 0;
    }
    for (NcVariable& v : h.variables) {
        v.count = v.isRecord ? SaturatingMul(v.valuesPerRecord, h.recordCount) : v.valuesPerRecord;
    }
}

} // namespace

NcReadResult ReadNcHeader(CFile& file) {
    NcReadResult result;
    NcHeader& h = result.header;
    file.Seek(0);

    uint8_t magic[4] = {};
    if (!bin::ReadExact(file, magic, 3) || magic[0] != 'C' || magic[1] != 'D' || magic[2] != 'F') {
        result.status = NcStatus::NotNetcdf;
        result.problem = "the file does not start with CDF";
        return result;
    }
    // The version byte comes before anything else is believed: it sets the
    // width of the counts and offsets that follow.
    if (!bin::ReadExact(file, magic + 3, 1)) {
        result.status = NcStatus::Damaged;
        result.problem = "the header ends in the version";
        return result;
    }
    h.version = magic[3];
    if (h.version != kClassic && h.version != k64BitOffset && h.version != k64BitData) {
        result.status = NcStatus::UnsupportedVersion;
        result.problem = "version " + std::to_string(h.version);
        return result;
    }
    HeaderCursor in(file, h.version);

    bool ok = in.Count(h.numrecs, "the record count");
    if (ok && h.numrecs < -1) {
        ok = in.Fail("a negative record count");
    }

    int32_t ndims = 0;
    ok = ok && in.ListHead(kDimensionTag, kMinDimensionBytes, ndims, "dimension");
    if (ok) {
        h.dimensions.resize(static_cast<size_t>(ndims));
        for (size_t i = 0; ok && i < h.dimensions.size(); ++i) {
            NcDimension& d = h.dimensions[i];
            ok = in.Name(d.name, "a dimension name") && in.Count(d.length, "a dimension");
            if (ok && d.length < 0) {
                ok = in.Fail("a negative dimension length");
            }
            if (ok && d.length == 0) {
                if (h.recordDimension >= 0) {
                    ok = in.Fail("more than one record dimension");
                }
                h.recordDimension = static_cast<int32_t>(i);
            }
        }
    }

    ok = ok && ReadAttributeList(in, h.attributes, "global attribute");

    int32_t nvars = 0;
    ok = ok && in.ListHead(kVariableTag, kMinVariableBytes, nvars, "variable");
    if (ok) {
        h.variables.resize(static_cast<size_t>(nvars));
        for (size_t i = 0; ok && i < h.variables.size(); ++i) {
            ok = ReadVariable(in, h, file.Remaining(), h.variables[i]);
        }
    }

    if (!ok) {
        result.status = NcStatus::Damaged;
        result.problem = in.Problem();
        return result;
    }
    h.headerSize = in.Position();
    ComputeLayout(h, file.GetLength());
    result.status = NcStatus::Ok;
    return result;
}

void VisitNcHeader(const NcHeader& header, NcHeaderVisitor& visitor) {
    visitor.OnNumRecs(header.recordCount);
    for (const NcDimension& d : header.dimensions) {
        visitor.OnDimension(d);
    }
    for (const NcAttribute& a : header.attributes) {
        visitor.OnGlobalAttribute(a);
    }
    for (const NcVariable& v : header.variables) {
        visitor.OnVariable(v);
    }
}

std::string AttributeText(const NcAttribute& attribute, size_t maxChars) {
    std::string s = attribute.text;
    const auto nul = s.find('\0');
    if (nul != std::string::npos) {
        s.resize(nul);
    }
    if (s.size() > maxChars) {
        s.resize(maxChars);
    }
    return s;
}

bool NcData::IsNumeric(const NcVariable& v) {
    return v.type != NC_CHAR && v.elementSize != 0;
}

std::optional<int64_t> NcData::ValueOffset(const NcVariable& v, int64_t index) const {
    const int size = NcTypeSize(v.type, m_header.version);
    if (size == 0 || index < 0 || index >= v.count) {
        return std::nullopt;
    }
    int64_t offset = 0;
    if (v.isRecord) {
        if (v.valuesPerRecord <= 0) {
            return std::nullopt;
        }
        const int64_t record = index / v.valuesPerRecord;
        const int64_t within = index % v.valuesPerRecord;
        int64_t recordOffset = 0;
        int64_t withinOffset = 0;
        if (__builtin_mul_overflow(record, m_header.recordSize, &recordOffset) ||
            __builtin_mul_overflow(within, size, &withinOffset) ||
            __builtin_add_overflow(v.begin, recordOffset, &offset) ||
            __builtin_add_overflow(offset, withinOffset, &offset)) {
            return std::nullopt;
        }
    } else {
        int64_t valueOffset = 0;
        if (__builtin_mul_overflow(index, size, &valueOffset) ||
            __builtin_add_overflow(v.begin, valueOffset, &offset)) {
            return std::nullopt;
        }
    }
    if (offset > m_file.GetLength() - size) {
        return std::nullopt;
    }
    return offset;
}

std::optional<double> NcData::Number(const NcVariable& v, int64_t index) const {
    if (!IsNumeric(v)) {
        return std::nullopt;
    }
    const auto offset = ValueOffset(v, index);
    if (!offset || !m_file.Seek(*offset)) {
        return std::nullopt;
    }
    switch (v.type) {
    case NC_BYTE: {
        const auto b = bin::ReadU8(m_file);
        if (!b) {
            return std::nullopt;
        }
        return static_cast<double>(static_cast<int8_t>(*b));
    }
    case NC_SHORT: {
        const auto s = bin::ReadI16BE(m_file);
        if (!s) {
            return std::nullopt;
        }
        return static_cast<double>(*s);
    }
    case NC_INT: {
        const auto i = bin::ReadI32BE(m_file);
        if (!i) {
            return std::nullopt;
        }
        return static_cast<double>(*i);
    }
    case NC_FLOAT: {
        const auto f = bin::ReadF32BE(m_file);
        if (!f) {
            return std::nullopt;
        }
        return static_cast<double>(*f);
    }
    case NC_UBYTE: {
        const auto b = bin::ReadU8(m_file);
        if (!b) {
            return std::nullopt;
        }
        return static_cast<double>(*b);
    }
    case NC_USHORT: {
        const auto s = bin::ReadU16BE(m_file);
        if (!s) {
            return std::nullopt;
        }
        return static_cast<double>(*s);
    }
    case NC_UINT: {
        const auto i = bin::ReadU32BE(m_file);
        if (!i) {
            return std::nullopt;
        }
        return static_cast<double>(*i);
    }
    case NC_INT64:
    case NC_UINT64: {
        const auto i = bin::ReadAs<uint64_t, bin::U64BE>(m_file);
        if (!i) {
            return std::nullopt;
        }
        return v.type == NC_INT64 ? static_cast<double>(static_cast<int64_t>(*i))
                                  : static_cast<double>(*i);
    }
    default: {
        const auto d = bin::ReadF64BE(m_file);
        if (!d) {
            return std::nullopt;
        }
        return *d;
    }
    }
}

namespace {

// Values are read in blocks of about this many bytes: large enough that a
// block costs one read and one decoding loop, small beside the file.
constexpr int64_t kBlockBytes = 1 << 20;

// count values of a numeric type, stride bytes apart, into out.
void DecodeValues(int32_t type, const uint8_t* src, size_t stride, size_t count, double* out) {
    switch (type) {
    case NC_BYTE:
        bin::DecodeArrayBE<int8_t>(src, stride, count, out);
        break;
    case NC_SHORT:
        bin::DecodeArrayBE<int16_t>(src, stride, count, out);
        break;
    case NC_INT:
        bin::DecodeArrayBE<int32_t>(src, stride, count, out);
        break;
    case NC_FLOAT:
        bin::DecodeArrayBE<float>(src, stride, count, out);
        break;
    // The types of the 64-bit-data variant.
    case NC_UBYTE:
        bin::DecodeArrayBE<uint8_t>(src, stride, count, out);
        break;
    case NC_USHORT:
        bin::DecodeArrayBE<uint16_t>(src, stride, count, out);
        break;
    case NC_UINT:
        bin::DecodeArrayBE<uint32_t>(src, stride, count, out);
        break;
    case NC_INT64:
        bin::DecodeArrayBE<int64_t>(src, stride, count, out);
        break;
    case NC_UINT64:
        bin::DecodeArrayBE<uint64_t>(src, stride, count, out);
        break;
    default:
        bin::DecodeArrayBE<double>(src, stride, count, out);
        break;
    }
}

} // namespace

int64_t NcData::ReadableCount(const NcVariable& v, int64_t first, int64_t count) const {
    const int64_t size = v.elementSize;
    if (!IsNumeric(v) || count <= 0 || first < 0 || first >= v.count) {
        return 0;
    }
    count = std::min(count, v.count - first);
    const int64_t room = m_file.GetLength() - v.begin; // bytes from the variable's start
    int64_t inFile = 0; // values from index 0 that lie in the file, up to the first that does not
    if (!v.isRecord) {
        inFile = room >= size ? room / size : 0;
    } else if (v.valuesPerRecord > 0 && m_header.recordSize > 0 && room >= size) {
        const int64_t recordBytes = SaturatingMul(v.valuesPerRecord, size);
        const int64_t whole =
            room >= recordBytes ? (room - recordBytes) / m_header.recordSize + 1 : 0;
        const int64_t rest = room - std::min(room, SaturatingMul(whole, m_header.recordSize));
        inFile = std::min(kHuge, SaturatingMul(whole, v.valuesPerRecord) +
                                     std::min(v.valuesPerRecord, rest / size));
    }
    return std::clamp<int64_t>(inFile - first, 0, count);
}

int64_t NcData::Numbers(const NcVariable& v, int64_t first, int64_t count, double* out) const {
    count = ReadableCount(v, first, count);
    if (count == 0) {
        return 0;
    }
    const int64_t size = v.elementSize;
    int64_t done = 0;
    if (!v.isRecord) {
        // One run of values: blocks of it, each decoded in one loop.
        while (done < count) {
            const int64_t n = std::min(count - done, kBlockBytes / size);
            const auto [bytes, got] = m_file.View(v.begin + (first + done) * size,
                                                  static_cast<size_t>(n * size), m_scratch);
            const int64_t values = static_cast<int64_t>(got) / size;
            DecodeValues(v.type, bytes, static_cast<size_t>(size), static_cast<size_t>(values),
                         out + done);
            done += values;
            if (values < n) {
                break; // the file has shrunk since it was opened
            }
        }
        return done;
    }
    // A record variable: its values of several records at a time, read as
    // one block from the first to the last of them and taken out with the
    // record's stride. A record much larger than the variable's part of it
    // is read for that part alone.
    const int64_t vpr = v.valuesPerRecord;
    const int64_t stride = m_header.recordSize;
    const int64_t part = SaturatingMul(vpr, size); // a part of 2^62 bytes holds there
    const int64_t recordsPerBlock = stride <= kBlockBytes && SaturatingMul(part, 4) >= stride
                                        ? std::max<int64_t>(1, kBlockBytes / stride)
                                        : 1;
    while (done < count) {
        const int64_t index = first + done;
        const int64_t record = index / vpr;
        const int64_t within = index % vpr;
        const int64_t records =
            std::min(recordsPerBlock, (count - done + within + vpr - 1) / vpr); // at least 1
        const int64_t start = v.begin + record * stride + within * size;
        // From the first wanted value to the end of the last record's part.
        const int64_t span = (records - 1) * stride + part - within * size;
        const auto [bytes, got] = m_file.View(start, static_cast<size_t>(span), m_scratch);
        const int64_t gotBytes = static_cast<int64_t>(got);
        bool shrunk = gotBytes < span;
        if (vpr == 1) {
            const int64_t n =
                std::min(records, gotBytes >= size ? (gotBytes - size) / stride + 1 : 0);
            DecodeValues(v.type, bytes, static_cast<size_t>(stride), static_cast<size_t>(n),
                         out + done);
            done += n;
            shrunk = shrunk || n < records;
        } else {
            for (int64_t r = 0; r < records && done < count; ++r) {
                const int64_t from = r == 0 ? 0 : r * stride - within * size;
                const int64_t wanted = std::min(count - done, r == 0 ? vpr - within : vpr);
                const int64_t there = std::clamp<int64_t>((gotBytes - from) / size, 0, wanted);
                DecodeValues(v.type, bytes + from, static_cast<size_t>(size),
                             static_cast<size_t>(there), out + done);
                done += there;
                if (there < wanted) {
                    shrunk = true;
                    break;
                }
            }
        }
        if (shrunk) {
            break; // the file has shrunk since it was opened
        }
    }
    return std::min(done, count);
}

int64_t NcData::Numbers(const NcVariable& v, int64_t first, int64_t count,
                        std::vector<double>& out) const {
    out.resize(static_cast<size_t>(ReadableCount(v, first, count)));
    out.resize(
        static_cast<size_t>(Numbers(v, first, static_cast<int64_t>(out.size()), out.data())));
    return static_cast<int64_t>(out.size());
}

std::string NcData::Chars(const NcVariable& v, int64_t first, int64_t count) const {
    std::string s;
    if ((v.type != NC_CHAR && v.type != NC_BYTE && v.type != NC_UBYTE) ||
        NcTypeSize(v.type, m_header.version) != 1 || count <= 0 || first < 0 || first >= v.count) {
        return s;
    }
    count = std::min(count, v.count - first);
    if (!v.isRecord) {
        // Contiguous: one bounded read.
        const auto offset = ValueOffset(v, first);
        if (!offset || !m_file.Seek(*offset)) {
            return s;
        }
        s.assign(static_cast<size_t>(std::min(count, m_file.Remaining())), '\0');
        s.resize(m_file.Read(s.data(), s.size()));
        return s;
    }
    for (int64_t i = 0; i < count; ++i) {
        const auto offset = ValueOffset(v, first + i);
        uint8_t c = 0;
        if (!offset || !m_file.Seek(*offset) || !bin::ReadExact(m_file, &c, 1)) {
            break;
        }
        s.push_back(static_cast<char>(c));
    }
    return s;
}

} // namespace netcdf
