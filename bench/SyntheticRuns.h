// Long synthetic runs for the benchmarks and for the large files that
// bench/compare times: a GC run of any length over one hour with a drifting
// baseline, detector noise and a table of named peaks with their baselines,
// and a selected-ion GC/MS run of any number of scans. Deterministic, so
// every run of the benchmarks reads the same bytes.
#pragma once

#include <cstddef>
#include <string>

#include "tools/writers/NetcdfAia.h"

namespace benchruns {

// A GC run of samples points spread evenly over runSeconds, with peaks
// named peaks (each with baseline start and stop) spread over the run.
ncwrite::AiaChromatogram LongGcRun(size_t samples, int peaks, double runSeconds = 3600.0);

// A selected-ion run: scans scans one after the other over runSeconds, each
// holding the same ions masses (a scan index and point counts included).
ncwrite::AiaMassSpec SelectedIonRun(int scans, int ions, double runSeconds = 3600.0);

// The netCDF bytes of the two runs.
ncwrite::Bytes LongGcFile(size_t samples, int peaks);
ncwrite::Bytes SelectedIonFile(int scans, int ions);

// Where the real instrument files are: $ZENTROVA_REALDATA when set, else the
// folder beside the project that the build was configured with.
std::string RealDataDir();

} // namespace benchruns
