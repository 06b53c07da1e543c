/*
 * Serialises one run into a byte buffer in a single forward pass, so each fixed offset depends on
 * the fields before it being written in this order, with PadTo filling the gaps. A run whose
 * method lacks the leading mark ends after its points; otherwise the same buffer goes on with the
 * peaks and names.
 */
#include "tools/writers/FixedHeaderWriter.h"

#include "tools/writers/ByteOut.h"

namespace writers {

namespace {

void CountedText(ByteOut& out, const std::string& text) {
    out.U16LE(static_cast<uint16_t>(text.size())).Raw(text);
}

} // namespace

Bytes WriteFixedHeaderFile(const FixedHeaderRun& run) {
    ByteOut out;
    out.Raw("ZNTRV");
    out.Text(run.sampleName, 60);
    out.Zeros(2);
    out.Text(run.dateTime, 24);
    out.Zeros(10);
    out.Text(run.instrument, 20);
    out.Zeros(2);
    out.Text(run.operatorName, 20);
    out.Text(run.method, 24);
    out.PadTo(309).U8(0x1A).PadTo(312);
    out.F32LE(run.pointsPerSecond);
    out.F32LE(0.0f);
    // declaredPoints changes this count alone: the loop below still writes all of run.points, so
    // the two can disagree.
    const int32_t n = run.declaredPoints.value_or(static_cast<int32_t>(run.points.size()));
    out.I32LE(n);
    out.PadTo(344);
    for (float v : run.points) {
        out.F32LE(v);
    }
    if (run.method.empty() || run.method[0] != '!') {
        return out.Take();
    }

    out.Zeros(12);
    // The position is stored 25 bytes before the table itself.
    const size_t positionAt = out.Size();
    // positionAt + 4 is the first byte after this field. With two points the field lies at 344 + 8
    // + 12 = 364 and holds 364 + 4 - 25 = 343.
    out.U32LE(static_cast<uint32_t>(positionAt + 4 - 25));
    // Bytes the reader passes over, with plausible contents.
    out.U16LE(static_cast<uint16_t>(run.peaks.size()));
    CountedText(out, "Integration events");
    out.U16LE(3);
    CountedText(out, "Calibration");
    out.Zeros(344);
    CountedText(out, "Area %");
    CountedText(out, "");
    CountedText(out, "Zentrova synthetic");
    for (int k = 0; k < 6; ++k) {
        out.U16LE(0);
    }
    // Peak data is split over two passes with the names between them. Both passes follow
    // run.peaks, so the k-th entries of each belong to the same peak.
    for (const FixedHeaderPeak& p : run.peaks) {
        out.F32LE(p.retentionMinutes).Zeros(16);
    }
    out.U16LE(static_cast<uint16_t>(run.names.size()));
    for (const FixedHeaderName& name : run.names) {
        out.Text(name.name, 20).U16LE(name.peakNumber).Zeros(2);
    }
    for (const FixedHeaderPeak& p : run.peaks) {
        out.I32LE(p.baseStartPoint).F32LE(p.baseStartValue).I32LE(p.retentionPoint).Zeros(4);
        out.I32LE(p.baseStopPoint).F32LE(p.baseStopValue).Zeros(18);
    }
    return out.Take();
}

} // namespace writers
