// Long synthetic runs for the benchmarks and for the large files that
// bench/compare times: a GC run of any length over one hour with a drifting
// baseline, detector noise and a table of named peaks with their baselines,
// and a selected-ion GC/MS run of any number of scans. Deterministic, so
// every run of the benchmarks reads the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// A GC/MS run written straight to path without holding its points in
// memory, so that files of a gigabyte and more can be made: scans scans over
// one hour, each of pointsPerScan (mass, intensity) points on the record
// dimension, with a time per point (records of 12 bytes; 16 with double
// masses). A full-scan run has masses that move a little from scan to scan
// (centroided data: thousands of distinct masses, most of which a full ion
// table leaves out); a selected-ion run has the same masses in every scan.
struct StreamedMsRun {
    int scans = 20000;
    int pointsPerScan = 600;
    bool fullScan = true;
    bool doubleMasses = false;
};
// Writes the file; false when it cannot be written.
bool WriteStreamedMsFile(const std::string& path, const StreamedMsRun& run);

// The bytes of a GC/MS scan file (type "2") of scans full scans, each of
// pairs (mass, abundance) pairs.
std::vector<uint8_t> ScanFile(int scans, int pairs);

// Where the real instrument files are: $ZENTROVA_REALDATA when set, else the
// folder beside the project that the build was configured with.
std::string RealDataDir();

} // namespace benchruns
