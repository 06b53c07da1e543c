// The zoom state and peak switches that `trace` sets before it prepares the
// display trace; the fuzzing harness sets them through the same code.
#pragma once

#include <cstdint>
#include <optional>

#include "document/KelvorinDoc.h"

struct TraceState {
    std::optional<int32_t> first, count;
    std::optional<float> xOffset, xScale, yOffset, yScale;
    bool labels = false, baseline = false, retTime = false;
};

// Sets the members that the state gives; without a count the time window
// runs from the first sample to the end of the run.
void ApplyTraceState(CKelvorinDoc& doc, const TraceState& s);
