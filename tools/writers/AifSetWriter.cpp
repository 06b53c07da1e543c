/*
 * Produces the header, raw data and peak files of two run file sets as separate byte buffers. Each
 * function reads the same run structure on its own, so they can be called in any order, and the
 * caller keeps the files consistent by passing the same run to each. The raw data is either three
 * bytes per sample or one 16-bit word whose value range selects the step size.
 */
#include "tools/writers/AifSetWriter.h"

#include <algorithm>
#include <stdexcept>

#include "tools/writers/ByteOut.h"

namespace writers {

namespace {

constexpr size_t kPeakRecordBytes = 128;

// The mantissa of one gain range, rounded to its step and kept in range.
uint16_t InRange(int32_t value, int32_t base, int32_t step, uint16_t first, uint16_t last) {
    // Adding step / 2 rounds to the nearest step: 5890 with base 5888 and step 4 gives (2 + 2) / 4
    // = 1, hence the word 0x9001. Callers pass no value below base, so the division never meets a
    // negative number.
    const int32_t m = (value - base + step / 2) / step;
    return static_cast<uint16_t>(std::clamp<int32_t>(first + m, first, last));
}

} // namespace

Bytes WriteAifRunFile(const std::string& runName) {
    ByteOut out;
    out.Raw("ZENTROVA SYNTHETIC RUN ").Raw(runName).Raw("\r\n");
    out.PadTo(2310);
    return out.Take();
}

Bytes WriteAifHeader(const AifSetRun& run) {
    ByteOut out;
    out.U16LE(1);
    out.Text(run.sampleName, 40);
    out.Zeros(68 + 64);
    out.F32LE(run.runTimeMinutes);
    out.Zeros(46);
    out.Text(run.date, 8).Text(run.time, 8);
    out.Zeros(2);
    out.F32LE(0.0f).F32LE(0.0f);
    out.Zeros(94);
    // The widths above add up to 344, where this count starts.
    out.I32BE(run.declaredPoints.value_or(static_cast<int32_t>(run.counts.size())));
    return out.Take();
}

Bytes WriteAifRaw(const AifSetRun& run) {
    ByteOut out;
    for (uint32_t c : run.counts) {
        // Low byte first; bits 24 to 31 are dropped.
        out.U8(static_cast<uint8_t>(c))
            .U8(static_cast<uint8_t>(c >> 8))
            .U8(static_cast<uint8_t>(c >> 16));
    }
    return out.Take();
}

Bytes WriteAifPeaks(const AifSetRun& run) {
    ByteOut out;
    for (const RunSetPeak& p : run.peaks) {
        const size_t start = out.Size();
        out.U16LE(0);
        out.Text(p.name, 30);
        out.Zeros(26);
        out.F32LE(p.baseStartPoint).F32LE(p.baseStopPoint).F32LE(p.retentionPoint);
        out.Zeros(44);
        out.F32LE(p.baseStartValue).F32LE(p.baseStopValue);
        // PadTo takes an absolute size, so the record's start is added to fill each record to 128
        // bytes.
        out.PadTo(start + kPeakRecordBytes);
    }
    return out.Take();
}

Bytes WriteRHeader(const RSetRun& run) {
    ByteOut out;
    out.U16BE(1);
    out.Text(run.sampleName, 40);
    out.PadTo(174);
    out.F32BE(run.runTimeMinutes * 4.0f);
    out.PadTo(282);
    const float points = run.declaredPoints.value_or(static_cast<float>(run.samples.size()));
    // A run of 3000 points is stored as 12000.
    out.F32BE(points * 4.0f);
    out.PadTo(512);
    return out.Take();
}

Bytes WriteRRaw(const RSetRun& run) {
    ByteOut out;
    for (size_t i = 0; i < run.samples.size(); ++i) {
        const int32_t v = run.samples[i];
        if (run.encoding == RSampleEncoding::k24Bit) {
            const auto c = static_cast<uint32_t>(v);
            out.U8(static_cast<uint8_t>(c))
                .U8(static_cast<uint8_t>(c >> 8))
                .U8(static_cast<uint8_t>(c >> 16));
            continue;
        }
        const uint16_t w = GainRangedWord(v);
        // Words go out low byte first, so the file's second byte is the high byte of this word;
        // the check holds it to 0xE0 .. 0xEF.
        if (i == 0 && (w & 0xF000) != 0xE000) {
            throw std::invalid_argument("the first gain-ranged sample must lie in -2304 .. 1791");
        }
        out.U16LE(w);
    }
    return out.Take();
}

Bytes WriteRPeaks(const RSetRun& run) {
    ByteOut out;
    for (const RunSetPeak& p : run.peaks) {
        const size_t start = out.Size();
        out.U16BE(0);
        out.Text(p.name, 30);
        out.Zeros(26);
        out.F32BE(p.baseStartPoint * 4.0f)
            .F32BE(p.baseStopPoint * 4.0f)
            .F32BE(p.retentionPoint * 4.0f);
        out.Zeros(48);
        out.F32BE(p.baseStartValue / 10.0f).F32BE(p.baseStopValue / 10.0f);
        out.PadTo(start + kPeakRecordBytes);
    }
    return out.Take();
}

uint16_t GainRangedWord(int32_t value) {
    // Step 1, so nothing is rounded: -2304 becomes 0xE000 and 5887 becomes 0xFFFF.
    if (value >= -2304 && value <= 5887) {
        return static_cast<uint16_t>(value + 0xE900);
    }
    if (value >= 5888 && value <= 5888 + 4 * 0x4FFF) {
        return InRange(value, 0x1700, 4, 0x9000, 0xDFFF);
    }
    // The base 55040 lies below this range because values up to 87804 have already taken the finer
    // step; 87805 gives mantissa 2048 and the word 0x5800.
    if (value > 5888 + 4 * 0x4FFF && value <= 0xD700 + 16 * 0x3FFF) {
        return InRange(value, 0xD700, 16, 0x5000, 0x8FFF);
    }
    if (value > 0xD700 + 16 * 0x3FFF && value <= 0x3D700 + 64 * 0x3FFF) {
        return InRange(value, 0x3D700, 64, 0x1000, 0x4FFF);
    }
    throw std::invalid_argument("value outside the gain ranges");
}

} // namespace writers
