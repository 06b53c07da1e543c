// Scan by scan access to the mass and abundance pairs of a GC/MS run, read
// straight from its data file: the scan records of a GC/MS scan file, or the
// mass and intensity values of an AIA mass-spectrometry file sliced by its
// scan index. The ion windows extract a mass window through it, whatever
// the kind of file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/KelvorinDoc.h"

struct ScanPair {
    double mass;      // as the file gives it (a scan file's mass word x 0.05)
    double abundance; // decoded
};

class IScanCursor {
public:
    virtual ~IScanCursor() = default;
    // Reads the next scan, from scan 1 on, into pairs. Its retention time in
    // minutes goes to *minutes where the scan itself records one; otherwise
    // *minutes is left alone (the document's scan time holds). False when no
    // scan remains or the file ends before the scan.
    virtual bool Next(std::vector<ScanPair>& pairs, float* minutes) = 0;
};

// A cursor over the scans of the document's data file; null when the file
// cannot be opened or holds no scan data of a kind read here (nothing is
// reported: the caller treats every scan as empty).
std::unique_ptr<IScanCursor> OpenScanCursor(const CKelvorinDoc& doc);

// The masses of the AIA intensity values are on a continuous scale; those of
// a scan file in steps of 1/20.
namespace scans {
// Milliseconds to minutes and the mass step, as the scan-file reader uses them.
constexpr float kMillisecondsToMinutes = 1.6666666851961054e-05f;
constexpr float kMassStep = 0.05000000074505806f;
} // namespace scans
