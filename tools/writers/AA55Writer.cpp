/*
 * Builds file images in memory: a run whose start stores the position of a data header with the
 * 32-bit counts right behind it, and a peak table of fixed-size records. Most fields sit where the
 * widths written before them put them, so changing one width moves everything after it. A table
 * can stand alone or be appended to an existing file's bytes.
 */
#include "tools/writers/AA55Writer.h"

#include <stdexcept>

#include "tools/writers/ByteOut.h"

namespace writers {

Bytes WriteAA55File(const AA55Run& run) {
    // PadTo never shrinks the output, so a smaller position would leave the header at 58 while the
    // stored pointer names an earlier byte.
    if (run.headerPosition < 58) {
        throw std::invalid_argument("the data header must follow its position at offset 54");
    }
    ByteOut out;
    out.U16LE(0xAA55);
    out.Raw("ZENTROVA SYNTHETIC RUN");
    out.PadTo(54).U32LE(run.headerPosition).PadTo(run.headerPosition);

    const int32_t points = run.declaredPoints.value_or(static_cast<int32_t>(run.counts.size()));
    out.U32LE(1); // 0: record kind, not read
    out.I32LE(points);
    out.Zeros(12);
    out.F32LE(run.intervalSeconds);
    out.Zeros(12);
    out.Text(run.dateTime, 24);
    out.Zeros(160);
    for (int k = 0; k < 4; ++k) {
        out.F64LE(0.0); // 220: four doubles, kept and not used
    }
    out.F64LE(run.voltsPerCount); // 252: F, then three more
    out.F64LE(0.0).F64LE(0.0).F64LE(0.0);
    out.Text(run.method, 64);
    out.Zeros(108);
    out.Text(run.operatorName, 20);
    out.Zeros(6);
    out.I32LE(0).I32LE(0).I32LE(0).I32LE(0);                           // 482
    out.F32LE(run.fullScaleCount).F32LE(0.0f).F32LE(0.0f).F32LE(0.0f); // 498: C first
    out.Zeros(30);
    out.Text(run.sampleName, 30);
    // The header takes 574 bytes, so with the default position 256 the counts begin at byte 830.
    for (int32_t count : run.counts) {
        out.I32LE(count);
    }
    return out.Take();
}

Bytes WriteResultTable(const ResultTable& table) {
    ByteOut out;
    out.Raw("RESULTS").I16LE(table.version);
    out.PadTo(367);
    const int32_t count = table.declaredCount.value_or(static_cast<int32_t>(table.peaks.size()));
    out.I16LE(static_cast<int16_t>(count));
    out.Zeros(4);
    // The fields before this filler take 58 bytes: 58 + 150 = 208, 58 + 122 = 180.
    const size_t unused = table.version == 3 ? 150 : 122;
    for (const ResultPeak& peak : table.peaks) {
        out.Text(peak.name, 20);
        out.Zeros(10);
        out.F32LE(peak.baseStart).F32LE(peak.baseStop).F32LE(peak.retention);
        out.F32LE(peak.anchor1Time).F32LE(peak.anchor2Time);
        out.F32LE(peak.anchor1Value).F32LE(peak.anchor2Value);
        out.Zeros(unused);
    }
    return out.Take();
}

Bytes AppendResultSection(Bytes data, const ResultTable& table) {
    ByteOut out;
    out.Append(data);
    out.Raw("\r\n[RESULT_FILE]\r\n");
    // The table is built in its own buffer, so its offset 367 counts from the table's start.
    out.Append(WriteResultTable(table));
    return out.Take();
}

} // namespace writers
