// Scan by scan access to the mass and abundance pairs of a GC/MS run, read
// straight from its data file: the scan records of a GC/MS scan file, or the
// mass and intensity values of an AIA mass-spectrometry file sliced by its
// scan index. The ion windows extract a mass window through it, whatever
// the kind of file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "document/KelvorinDoc.h"

struct ScanPair {
    double mass;      // as the file gives it (a scan file's mass word x 0.05)
    double abundance; // decoded
};

// What a pass over the scans finds for the list of whole-number masses: the
// distinct masses (as single-precision numbers, up to one more than the ion
// table holds: enough to tell a full-scan run) and, for each whole-number
// mass, the number of scans that hold it. A mass x counts when it is a
// finite number from 0 to 1e6, for the whole number floor(x + 0.3).
struct NominalMasses {
    std::vector<float> distinct;
    std::map<int32_t, int32_t> scansOf;

    // Whether the distinct masses are as many as are kept.
    bool DistinctFull() const {
        return distinct.size() > static_cast<size_t>(CKelvorinDoc::kMaxIons);
    }
    // Adds a mass to the distinct ones while they are fewer than the cap.
    void AddDistinct(float mass) {
        if (!DistinctFull() &&
            std::find(distinct.begin(), distinct.end(), mass) == distinct.end()) {
            distinct.push_back(mass);
        }
    }
    // Whether a mass counts, and its whole number.
    static bool Counts(double mass) { return std::isfinite(mass) && mass >= 0.0 && mass <= 1.0e6; }
    static int32_t WholeNumber(double mass) {
        return static_cast<int32_t>(std::floor(static_cast<float>(mass) + 0.3f));
    }
};

class IScanCursor {
public:
    virtual ~IScanCursor() = default;
    // Reads the next scan, from scan 1 on, into pairs. Its retention time in
    // minutes goes to *minutes where the scan itself records one; otherwise
    // *minutes is left alone (the document's scan time holds). False when no
    // scan remains or the file ends before the scan.
    virtual bool Next(std::vector<ScanPair>& pairs, float* minutes) = 0;
    // Passes over the next scan without decoding its pairs; false as Next.
    virtual bool Skip() {
        std::vector<ScanPair> unused;
        return Next(unused, nullptr);
    }
    // Passes over the next n scans; false when they are not all there.
    virtual bool SkipScans(int32_t n);
    // One mass window summed over the next scans (up to scans of them) in a
    // single pass over the file's bytes where they lie (mapped or in
    // memory): to sums[s] are added, in the file's order, the abundances of
    // the pairs of the s-th of them whose mass x, in single precision, has
    // lo <= x < hi, as the pairs of Next would give them; the times that a
    // scan file's scans record go to minutes[s] where minutes is not null
    // (s from 1). Returns the number of scans read (fewer when the file ends
    // before them), or nullopt, with the cursor, sums and minutes as they
    // were, where the file cannot be read this way (not at hand where it
    // lies, values of another kind, or a file that changed under the pass):
    // Next then gives the same scan by scan.
    virtual std::optional<int32_t> SumWindowDirect(float lo, float hi, int32_t scans, double* sums,
                                                   float* minutes) {
        (void)lo, (void)hi, (void)scans, (void)sums, (void)minutes;
        return std::nullopt;
    }
    // The masses of the next scans (up to scans of them) added to found, in
    // one pass over the file's bytes where they lie, as the pairs of Next
    // would give them. Returns the number of scans read, or nullopt, with
    // the cursor and found as they were, where the file cannot be read this
    // way.
    virtual std::optional<int32_t> NominalMassesDirect(int32_t scans, NominalMasses& found) {
        (void)scans, (void)found;
        return std::nullopt;
    }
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

// One scan's mass spectrum: its pairs in the file's order, its time in
// minutes and its total (the sum of its abundances).
struct ScanSpectrum {
    int32_t scan = 0;
    float minutes = 0.0f;
    double total = 0.0;
    std::vector<ScanPair> pairs;
};

// The spectrum of scan (1 .. m_lPoints); nullopt for a scan outside the
// run or one the file does not hold. Pairs whose mass is not a finite,
// non-negative number are left out.
std::optional<ScanSpectrum> ReadScanSpectrum(const CKelvorinDoc& doc, int32_t scan);

// The scan whose time is nearest minutes (the earlier one of two equally
// near); 0 for a run without scans.
int32_t NearestScan(const CKelvorinDoc& doc, double minutes);

// Subtracts a background spectrum from a spectrum: the background's
// abundance at each whole-number mass (a mass x counts for M when
// M - 0.3 <= x < M + 0.7) is taken off the spectrum's pairs of that mass, in
// their order; what would fall below 0 is held at 0.
void SubtractBackground(ScanSpectrum& spectrum, const ScanSpectrum& background);
