/*
 * Builds the 1024-byte header, the two integer point encodings and the peak report texts of typed
 * chromatogram files. The parts come back separately, and the caller joins them in file order,
 * using AppendText for text that follows binary data. Both encoders keep running state from one
 * point to the next, so a signal has to be encoded in a single call. The companion report and the
 * embedded section share the same column line and peak lines.
 */
#include "tools/writers/TypedChromatogramWriter.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tools/writers/BigEndian.h"

namespace writers {

namespace {

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace

FileBytes TypedHeaderBytes(const TypedHeader& h) {
    FileBytes out(kTypedHeaderBytes, 0);
    // Each text takes a length byte plus its field and ends where the next begins: 0 + 1 + 3 = 4,
    // then 4 + 1 + 19 = 24.
    be::PutText(out, 0, h.typeString, 3);
    be::PutText(out, 4, h.dataName, 19);
    be::PutText(out, 24, h.sampleName, 61);
    be::PutText(out, 86, h.description, 61);
    be::PutText(out, 148, h.operatorName, 29);
    be::PutText(out, 178, h.dateTime, 29);
    be::PutText(out, 208, h.instrument, 9);
    be::PutText(out, 218, h.inlet, 9);
    be::PutText(out, 228, h.method, 19);
    be::SetI32(out, 248, h.value248);
    for (size_t w = 0; w < 3; ++w) {
        be::SetI16(out, 252 + 2 * w, h.words252[w]);
    }
    be::SetI32(out, 278, h.pointCount);
    // Offsets 282 and 286 hold singles for "81" and integers for every other type string.
    if (h.typeString == "81") {
        be::SetF32(out, 282, h.startTimeMsSingle);
        be::SetF32(out, 286, h.endTimeMsSingle);
        be::SetI32(out, 298, h.values298[0]);
        be::SetI32(out, 302, h.values298[1]);
        be::SetI16(out, 530, h.intervalNumerator);
        be::SetI16(out, 532, h.intervalDenominator);
    } else {
        be::SetI32(out, 282, h.startTimeMs);
        be::SetI32(out, 286, h.endTimeMs);
        be::SetI32(out, 290, h.largestRaw);
        be::SetI32(out, 294, h.bottomRaw);
    }
    return out;
}

// An empty input yields only the closing zero word.
FileBytes BlockDeltaData(const std::vector<int32_t>& points) {
    constexpr size_t kBlockWords = 0x0FFF;
    FileBytes out;
    int64_t previous = 0;
    for (size_t first = 0; first < points.size(); first += kBlockWords) {
        const size_t count = std::min(kBlockWords, points.size() - first);
        // The low 12 bits count points, not words: an escaped point takes three words but counts
        // once. 5000 points give the headers 0x1FFF and 0x1389 (905 points). The previous value
        // carries over from block to block.
        be::PutU16(out, static_cast<uint16_t>(0x1000 | count));
        for (size_t i = first; i < first + count; ++i) {
            // Widened to 64 bits because the difference of two 32-bit values can overflow 32 bits.
            const int64_t difference = int64_t{points[i]} - previous;
            // -32768 is the escape word itself, so it goes out as a value too.
            if (difference > -32768 && difference <= 32767) {
                be::PutI16(out, static_cast<int16_t>(difference));
            } else {
                be::PutU16(out, 0x8000);
                be::PutI32(out, points[i]);
            }
            previous = points[i];
        }
    }
    be::PutU16(out, 0x0000);
    return out;
}

FileBytes SecondDifferenceData(const std::vector<int64_t>& values) {
    constexpr int64_t kMax48 = (int64_t{1} << 48) - 1;
    FileBytes out;
    int64_t d = 0;
    int64_t v = 0;
    for (const int64_t x : values) {
        // Checked before encoding because the restart form has room for only 48 bits; one bad
        // value abandons the whole result.
        if (x < 0 || x > kMax48) {
            throw std::runtime_error("second-difference value outside 48 bits");
        }
        const int64_t w = (x - v) - d;
        if (w >= -32768 && w < 0x7FFF) {
            be::PutI16(out, static_cast<int16_t>(w));
            d += w;
        } else {
            be::PutU16(out, 0x7FFF);
            be::PutU16(out, static_cast<uint16_t>(x >> 32));
            be::PutU32(out, static_cast<uint32_t>(x));
            // The restart stores the value itself, so the step starts again from zero: 40000 then
            // 40010 gives a restart followed by the word 10.
            d = 0;
        }
        v = x;
    }
    return out;
}

// An empty name leaves an empty field, so the later columns keep their places. The percentage is
// passed in because it depends on all rows.
std::string PeakLine(const PeakRow& row, double areaPercent) {
    return Fixed(row.retentionMin, 3) + ",BB," + row.name + "," + Fixed(row.area, 1) + "," +
           Fixed(row.height, 1) + "," + Fixed(row.widthMin, 3) + "," + Fixed(areaPercent, 2) + "," +
           Fixed(row.baseStartMin, 3) + "," + Fixed(row.baseStopMin, 3) + "," +
           Fixed(row.baseStartValue, 1) + "," + Fixed(row.baseStopValue, 1) + "\r\n";
}

namespace {

std::string PeakLines(const std::vector<PeakRow>& rows) {
    double total = 0.0;
    for (const PeakRow& row : rows) {
        total += row.area;
    }
    std::string text;
    for (const PeakRow& row : rows) {
        // Without a positive total each share is written as 0.00 instead of dividing by it.
        text += PeakLine(row, total > 0.0 ? 100.0 * row.area / total : 0.0);
    }
    return text;
}

// The names follow the field order of PeakLine; change both together.
const char* const kColumns =
    "Ret.,Type,Name,Area,Height,Width,Area%,Base Start,Base Stop,Start Value,Stop Value\r\n";

} // namespace

std::string PeakReportText(const std::string& title, const std::vector<PeakRow>& rows) {
    return "Peak Report\r\n" + title + "\r\n\r\n" + kColumns + PeakLines(rows);
}

std::string EmbeddedPeakSectionText(const std::string& reportName,
                                    const std::vector<PeakRow>& rows) {
    // The leading line break puts the name on a line of its own wherever the section is appended.
    // reportName is written as given, so the caller supplies any "PRC" ending.
    return "\r\nPeak report " + reportName + "\r\n" + kColumns + PeakLines(rows) +
           "End of report\r\n";
}

void AppendText(FileBytes& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace writers
