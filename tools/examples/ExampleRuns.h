// The data of some of the example runs, as the generator computes them
// before it writes their files: tests compare what the readers load from
// the committed files with these.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/AifSetWriter.h"
#include "tools/writers/NetcdfAia.h"
#include "tools/writers/TypedChromatogramWriter.h"

namespace examples {

// EXAMPLE1.CDF: an n-alkane standard on an FID, in the AIA format.
ncwrite::AiaChromatogram AlkaneStandard();

// EXAMPLE8.CH and its report EXAMPLE8.PRC: a type "8" file's header, its raw
// points (before the reader's factor 4/3) and the report's peak rows.
struct TypedRun {
    writers::TypedHeader header;
    std::vector<int32_t> raw;
    std::vector<writers::PeakRow> peaks;
};
TypedRun AlkaneType8();

// aif/WAXRUN: an AIF file set's header values, raw counts and peak records.
writers::AifSetRun WaxBlendAif();

} // namespace examples
