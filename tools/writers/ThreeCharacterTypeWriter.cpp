/*
 * Builds typed chromatogram files and their peak reports in memory and returns them as bytes or
 * strings. A header is a zero-filled buffer of fixed size whose fields are set at absolute
 * offsets, and ThreeCharacterFile places the encoded points straight after it. The caller picks
 * the point encoding, which has to agree with the header's type string because nothing here
 * compares the two. Report texts are assembled as UTF-8 strings, and Utf16WithMark turns such a
 * string into UTF-16 bytes.
 */
#include "tools/writers/ThreeCharacterTypeWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/writers/BigEndian.h"

namespace writers {

namespace {

// The UTF-16 code units of a UTF-8 text (well-formed input assumed: the
// writers are given texts of our own making).
std::vector<uint16_t> Utf16Units(const std::string& s) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        uint32_t c = b;
        size_t n = 1;
        // The lead byte gives the sequence length and its first payload bits: C2 B5 starts as 0x02
        // with n = 2, and the next byte makes (0x02 << 6) | 0x35 = 0xB5.
        if (b >= 0xF0) {
            c = b & 0x07u;
            n = 4;
        } else if (b >= 0xE0) {
            c = b & 0x0Fu;
            n = 3;
        } else if (b >= 0xC0) {
            c = b & 0x1Fu;
            n = 2;
        }
        // The size check keeps a sequence cut off by the end of the string from being read past
        // it.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) {
            c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3Fu);
        }
        i += n;
        // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(c));
        }
    }
    return units;
}

// Writes into an existing buffer, so the whole field must already lie inside it. A length of 0 or
// more replaces only the count byte; the characters written stay the same.
void PutText(FileBytes& out, size_t offset, const std::string& text, int length = -1) {
    std::vector<uint16_t> units = Utf16Units(text);
    // The count is a single byte, so 255 units is the limit. Such a text takes 1 + 2 x 255 = 511
    // bytes, exactly the distance from offset 347 to 858 in the header.
    units.resize(std::min<size_t>(units.size(), 255));
    out[offset] = static_cast<uint8_t>(length >= 0 ? length : static_cast<int>(units.size()));
    for (size_t i = 0; i < units.size(); ++i) {
        out[offset + 1 + 2 * i] = static_cast<uint8_t>(units[i]);
        out[offset + 2 + 2 * i] = static_cast<uint8_t>(units[i] >> 8);
    }
}

// Copies the bit pattern, high half first: 1.0 goes out as 3F F0 followed by six zero bytes.
void SetF64BE(FileBytes& out, size_t offset, double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    be::SetU32(out, offset, static_cast<uint32_t>(v >> 32));
    be::SetU32(out, offset + 4, static_cast<uint32_t>(v));
}

std::string Number(double value, const char* format = "%.15g") {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

FileBytes ThreeCharacterHeaderBytes(const ThreeCharacterHeader& h) {
    FileBytes out(kThreeCharacterHeaderBytes, 0);
    // The type string as the older files store it, then again in UTF-16.
    out[0] = static_cast<uint8_t>(std::min<size_t>(h.typeString.size(), 3));
    for (size_t i = 0; i < 3 && i < h.typeString.size(); ++i) {
        out[1 + i] = static_cast<uint8_t>(h.typeString[i]);
    }
    // Block 13 starts at (13 - 1) x 512 = 6144, the header size, so the two must change together.
    be::SetI32(out, 264, 13); // the data's first 512-byte block, counted from 1
    be::SetI32(out, 278, h.value278);
    // Both forms use the same four-byte slots, so the type string decides how these bytes must be
    // read. The integer form drops the fraction: 1500.7 is stored as 1500.
    if (h.typeString == "130") {
        be::SetI32(out, 282, static_cast<int32_t>(h.startTimeMs));
        be::SetI32(out, 286, static_cast<int32_t>(h.endTimeMs));
    } else {
        be::SetF32(out, 282, static_cast<float>(h.startTimeMs));
        be::SetF32(out, 286, static_cast<float>(h.endTimeMs));
    }
    PutText(out, 326, h.typeString);
    PutText(out, 347, h.fileKind);
    PutText(out, 858, h.sampleName, h.sampleNameLength);
    PutText(out, 1880, h.operatorName);
    PutText(out, 2391, h.dateTime);
    PutText(out, 2492, h.instrument);
    PutText(out, 2533, h.inlet);
    PutText(out, 2574, h.method);
    PutText(out, 3089, h.systemName);
    PutText(out, 3601, h.systemVersion);
    PutText(out, 3802, h.systemRevision);
    be::SetU16(out, 4122, h.intervalNumerator);
    be::SetU16(out, 4124, h.intervalDenominator);
    PutText(out, 4172, h.unit);
    PutText(out, 4213, h.signalName);
    SetF64BE(out, 4732, h.scale);
    return out;
}

// Least significant byte first, the reverse of the header's scale. Shifting makes the result
// independent of the host's byte order: 1.0 ends in F0 3F.
FileBytes DoublePointData(const std::vector<double>& counts) {
    FileBytes out;
    for (double d : counts) {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        for (int b = 0; b < 8; ++b) {
            out.push_back(static_cast<uint8_t>(v >> (8 * b)));
        }
    }
    return out;
}

// v is the previous value and d the previous first difference. Counts 100, 103, 107 give the words
// 100, -97, 1: the steps are 100, 3, 4, and each word is the change in step.
FileBytes SignedSecondDifferenceData(const std::vector<int64_t>& counts) {
    FileBytes out;
    int64_t d = 0;
    int64_t v = 0;
    for (const int64_t x : counts) {
        const int64_t w = (x - v) - d;
        // 0x7FFF is left out of the range because it marks a restart.
        if (w >= -32768 && w < 0x7FFF) {
            be::PutI16(out, static_cast<int16_t>(w));
            d += w;
        } else {
            // Only the low 48 bits are written, so a count must fit in a signed 48-bit value. A
            // first count of -40000 becomes 7FFF, FFFF, FFFF63C0.
            const auto bits = static_cast<uint64_t>(x);
            be::PutU16(out, 0x7FFF);
            be::PutU16(out, static_cast<uint16_t>(bits >> 32));
            be::PutU32(out, static_cast<uint32_t>(bits));
            // After a restart the next word is a plain first difference, since no earlier step is
            // carried over.
            d = 0;
        }
        v = x;
    }
    return out;
}

FileBytes ThreeCharacterFile(const ThreeCharacterHeader& header, const FileBytes& data) {
    FileBytes bytes = ThreeCharacterHeaderBytes(header);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::string ReportOverviewText(const std::string& sampleName,
                               const std::vector<std::string>& signals) {
    std::string text = "\"Sample Name\",\"" + sampleName + "\",\"\"\r\n";
    text += "\"Report Title\",\"Area Percent Report\",\"\"\r\n";
    text += "\"Number of Signals\"," + std::to_string(signals.size()) + ",\"\"\r\n";
    for (size_t k = 0; k < signals.size(); ++k) {
        text += "\"Signal " + std::to_string(k + 1) + "\",\"" + signals[k] + "\",\"\"\r\n";
    }
    // Seven is the number of fields in each SignalReportText row; a field added there changes this
    // count.
    text += "\"Number of Columns\",7,\"\"\r\n";
    text += "\"Column 2\",\"Retention Time\",\"min\"\r\n";
    return text;
}

// The areas are summed first because each row ends with its share of the total: areas 30 and 10
// give 75 and 25. A total that is not positive gives 0 and avoids dividing by zero.
std::string SignalReportText(const std::vector<ReportRow>& rows) {
    double total = 0.0;
    for (const ReportRow& r : rows) {
        total += r.area;
    }
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ReportRow& r = rows[i];
        text += std::to_string(i + 1) + "," + Number(r.retentionMin) + ",\"" + r.type + "\"," +
                Number(r.widthMin) + "," + Number(r.area) + "," + Number(r.height) + "," +
                Number(total > 0.0 ? 100.0 * r.area / total : 0.0) + "\r\n";
    }
    return text;
}

std::string
TextReportText(const std::vector<std::pair<std::string, std::vector<ReportRow>>>& signals) {
    std::string text = "Sample Name: Mix\r\n\r\n"
                       "=====================================================================\r\n"
                       "                         Area Percent Report\r\n"
                       "=====================================================================\r\n"
                       "\r\n";
    for (size_t k = 0; k < signals.size(); ++k) {
        text += "Signal " + std::to_string(k + 1) + ": " + signals[k].first + "\r\n\r\n";
        text += "Peak RetTime Type  Width     Area      Height     Area  \r\n";
        text += "  #   [min]        [min]   [pA*s]      [pA]         %\r\n";
        text += "----|-------|----|-------|----------|----------|--------|\r\n";
        double total = 0.0;
        for (const ReportRow& r : signals[k].second) {
            total += r.area;
        }
        for (size_t i = 0; i < signals[k].second.size(); ++i) {
            const ReportRow& r = signals[k].second[i];
            char row[160];
            // The widths 4, 7, 4, 7, 10, 10 and 8 repeat the runs of dashes above, with a space
            // under each bar, so rule and format must change together. These are minimum widths: a
            // longer value pushes the rest of its row to the right.
            std::snprintf(row, sizeof row, "%4zu %7.3f %-4s %7.4f %10.5g %10.5f %8.5f\r\n", i + 1,
                          r.retentionMin, r.type.c_str(), r.widthMin, r.area, r.height,
                          total > 0.0 ? 100.0 * r.area / total : 0.0);
            text += row;
        }
        text += "Totals :                  " + Number(total, "%10.5g") + "\r\n\r\n\r\n";
    }
    text += "=====================================================================\r\n"
            "                         Summed Peaks Report\r\n"
            "=====================================================================\r\n\r\n";
    for (size_t k = 0; k < signals.size(); ++k) {
        text += "Signal " + std::to_string(k + 1) + ": " + signals[k].first + "\r\n";
    }
    text += "                          *** End of Report ***\r\n";
    return text;
}

// Low byte first, to match the FF FE mark: "A" gives FF FE 41 00. An empty text still yields the
// mark, and there is no 255-unit cut as in PutText.
FileBytes Utf16WithMark(const std::string& utf8) {
    FileBytes out{0xFF, 0xFE};
    for (uint16_t u : Utf16Units(utf8)) {
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

} // namespace writers
