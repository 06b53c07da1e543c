// The AIA mass-spectrometry reader: sample information, scan times, the
// total ion current and the peak table of a GC/MS run in a netCDF file, and
// later, on demand, its ion table from the mass and intensity records.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/KelvorinDoc.h"
#include "document/ScanSpacing.h"
#include "platform/Parallel.h"
#include "readers/BinaryReader.h"
#include "readers/IonsByMass.h"
#include "readers/ReaderMessages.h"
#include "readers/netcdf/AiaFile.h"
#include "readers/scans/DirectValues.h"
#include "readers/scans/PieceCopies.h"

namespace {

using netcdf::NcAttribute;
using netcdf::NcVariable;

// Scan times are stored in seconds and held in minutes.
constexpr double kMinutesPerSecond = 1.0 / 60.0;

// Names are read into a 500-byte buffer: 499 characters.
constexpr size_t kNameChars = 499;

// Scans are numbered from 1 and their times must stay inside m_pfTime.
constexpr int64_t kMaxScans = CKelvorinDoc::kScanTimeCapacity - 1;

class MassSpecHeader : public netcdf::NcHeaderVisitor {
public:
    explicit MassSpecHeader(CKelvorinDoc& doc) : m_doc(doc) {}

    void OnNumRecs(int64_t numrecs) override { records = numrecs; }

    void OnDimension(const netcdf::NcDimension& d) override {
        if (d.name == "scan_number") {
            scanDimension = d.length;
            scans = d.length;
        }
    }

    void OnGlobalAttribute(const NcAttribute& a) override {
        const bool isText = a.type == netcdf::NC_CHAR;
        // An attribute of another type has no text (its values are numbers).
        const std::string text = isText ? netcdf::AttributeText(a, aia::kTextChars) : std::string();
        auto& info = m_doc.m_strInfo;
        if (a.name == "sample_name" && isText) {
            aia::SetSampleName(m_doc, text);
            info[aia::kSampleLine] += text;
        } else if (a.name == "experiment_title") {
            aia::SetSampleName(m_doc, text);
            info[aia::kSampleLine] += m_doc.m_strSampleName;
        } else if (a.name == "operator_name" && isText) {
            info[aia::kOperatorLine] += text;
        } else if (a.name == "experiment_date_time_stamp" && isText) {
            info[aia::kDateLine] += text; // as stored, not re-formatted
        } else if (a.name == "dataset_origin") {
            info[aia::kOriginLine] += text;
        } else if (a.name == "external_file_ref_0" && isText) {
            info[aia::kMethodLine] += text;
        }
    }

    void OnVariable(const NcVariable& v) override {
        if (peaks.Take(v)) {
            return;
        }
        if (v.name == "ordinate_values") {
            scans = v.count; // overrides the scan count
        } else if (v.name == "scan_acquisition_time") {
            scanTimes = &v;
        } else if (v.name == "total_intensity") {
            tic = &v;
        } else if (v.name == "intensity_values") {
            m_doc.m_lIonDataOffset = static_cast<int32_t>(v.begin);
        } else if (v.name == "mass_values") {
            m_doc.m_lMassDataOffset = static_cast<int32_t>(v.begin);
        } else if (v.name == "ion_mass") {
            ionMass = &v;
        }
    }

    int64_t records = 0;
    int64_t scanDimension = 0;
    int64_t scans = 0;
    const NcVariable* scanTimes = nullptr;
    const NcVariable* tic = nullptr;
    aia::PeakVariables peaks;
    const NcVariable* ionMass = nullptr;

private:
    CKelvorinDoc& m_doc;
};

// An intensity as the ion table holds it: truncated toward zero to 32 bits,
// out-of-range values held at the limits, a value that is not a number as 0.
int32_t IntensityValue(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

// Scan times that hold the null or fill value were not recorded: each is put
// where its recorded neighbours place it (between them, or beyond the first
// or last at their mean spacing). False when no time at all was recorded.
bool PlaceUnrecordedTimes(std::vector<double>& seconds, const NcVariable& v) {
    const auto isRecorded = [&](size_t i) {
        return std::isfinite(seconds[i]) && !aia::IsNullValue(v, seconds[i]);
    };
    // Most runs record every time: then nothing is placed, and no table of
    // the recorded ones is made.
    size_t unrecorded = 0;
    while (unrecorded < seconds.size() && isRecorded(unrecorded)) {
        ++unrecorded;
    }
    if (unrecorded == seconds.size()) {
        return true;
    }
    std::vector<size_t> recorded;
    recorded.reserve(seconds.size());
    for (size_t i = 0; i < seconds.size(); ++i) {
        if (isRecorded(i)) {
            recorded.push_back(i);
        }
    }
    if (recorded.empty()) {
        return false;
    }
    const size_t a = recorded.front();
    const size_t b = recorded.back();
    const double spacing = b > a ? (seconds[b] - seconds[a]) / static_cast<double>(b - a) : 0.0;
    size_t next = 0; // the first recorded index at or after i
    for (size_t i = 0; i < seconds.size(); ++i) {
        while (next < recorded.size() && recorded[next] < i) {
            ++next;
        }
        if (next < recorded.size() && recorded[next] == i) {
            continue;
        }
        if (next == 0) {
            seconds[i] = seconds[a] - static_cast<double>(a - i) * spacing;
        } else if (next == recorded.size()) {
            seconds[i] = seconds[b] + static_cast<double>(i - b) * spacing;
        } else {
            const size_t p = recorded[next - 1];
            const size_t q = recorded[next];
            seconds[i] = seconds[p] + (seconds[q] - seconds[p]) * static_cast<double>(i - p) /
                                          static_cast<double>(q - p);
        }
    }
    return true;
}

// The mass and intensity of the points of a run, read a block at a time as
// the ion table goes through them in order.
class PointBlocks {
public:
    PointBlocks(const netcdf::NcData& data, const NcVariable& mass, const NcVariable& intensity,
                int64_t points)
        : m_data(data), m_mass(mass), m_intensity(intensity), m_points(points) {}

    // Makes point r one of the block's; false when it cannot be read.
    bool Reach(int64_t r) {
        if (r >= m_first && r < m_first + m_size) {
            return true;
        }
        const int64_t n = std::min(kBlockPoints, m_points - r);
        m_first = r;
        m_data.Numbers(m_mass, r, n, m_massValues);
        m_data.Numbers(m_intensity, r, n, m_intensityValues);
        m_size = static_cast<int64_t>(std::min(m_massValues.size(), m_intensityValues.size()));
        return m_size > 0;
    }
    double Mass(int64_t r) const { return m_massValues[static_cast<size_t>(r - m_first)]; }
    double Intensity(int64_t r) const {
        return m_intensityValues[static_cast<size_t>(r - m_first)];
    }

private:
    static constexpr int64_t kBlockPoints = 64 * 1024;
    const netcdf::NcData& m_data;
    const NcVariable& m_mass;
    const NcVariable& m_intensity;
    int64_t m_points;
    int64_t m_first = 0;
    int64_t m_size = 0;
    std::vector<double> m_massValues, m_intensityValues;
};

} // namespace

void CKelvorinDoc::ReadAiaMassSpec() {
    m_bAiaMS = 1;
    m_bMassSpec = 1;
    std::memset(m_szSampleName, 0, sizeof m_szSampleName);
    aia::SetInfoCaptions(*this);

    std::optional<aia::OpenedFile> opened = aia::OpenAiaFile(*this);
    if (!opened) {
        return;
    }
    const netcdf::NcHeader& header = opened->header;
    const netcdf::NcData data(*opened->file, header);
    MassSpecHeader kept(*this);
    netcdf::VisitNcHeader(header, kept);
    bool cutShort = false;

    // Records per scan of a selected-ion run; 0 without scans.
    const int64_t perScan = kept.scanDimension > 0 ? kept.records / kept.scanDimension : 0;
    m_nIonsPerScan =
        static_cast<int16_t>(std::min<int64_t>(perScan, std::numeric_limits<int16_t>::max()));

    int64_t scans = kept.scans;
    if (scans > kMaxScans) {
        MessageBox("This run has more scans than the viewer holds; only the first " +
                       std::to_string(kMaxScans) + " are shown.",
                   kAppName, MB_ICONEXCLAMATION);
        scans = kMaxScans;
    }
    // A run is its scans' times and total ion currents; without them nothing
    // is shown rather than a made-up trace.
    if (scans > 0 && !(kept.scanTimes && netcdf::NcData::IsNumeric(*kept.scanTimes) && kept.tic &&
                       netcdf::NcData::IsNumeric(*kept.tic))) {
        MessageBox("This netCDF file has no scan times or total ion current "
                   "(scan_acquisition_time, total_intensity); no scans were loaded.",
                   "Error", MB_ICONSTOP);
        scans = 0;
    } else if (scans == 0 && kept.records > 0) {
        MessageBox("This netCDF file has no scan_number dimension; no scans were loaded.", "Error",
                   MB_ICONSTOP);
    }
    if (scans == 0) {
        m_strNoPointsReason = "it has no scans (no scan_number dimension, or one of length 0)";
    }
    std::vector<double> seconds = aia::ReadValues(data, kept.scanTimes, scans, &cutShort);
    if (!seconds.empty() && !PlaceUnrecordedTimes(seconds, *kept.scanTimes)) {
        MessageBox("This netCDF file records no scan time (every scan_acquisition_time holds the "
                   "null or fill value); no scans were loaded.",
                   "Error", MB_ICONSTOP);
        seconds.clear();
    }
    const std::vector<double> tic = aia::ReadValues(data, kept.tic, scans, &cutShort);
    // The scans are those that have both a time and a total ion current.
    m_lPoints = static_cast<int32_t>(
        std::min({scans, static_cast<int64_t>(seconds.size()), static_cast<int64_t>(tic.size())}));
    AllocateSignal(int64_t{m_lPoints} + 1);
    double largest = 0.0;
    for (int32_t i = 1; i <= m_lPoints; ++i) {
        const size_t k = static_cast<size_t>(i) - 1;
        m_pfTime[static_cast<size_t>(i)] =
            static_cast<float>(aia::Finite(seconds[k]) * kMinutesPerSecond);
        const double v = aia::Finite(tic[k]);
        m_pdSignal[static_cast<size_t>(i)] = v;
        if (v > largest) {
            largest = v;
        }
    }

    // The peak table; its times stay in the file's seconds.
    aia::ReadPeakTable(*this, data, kept.peaks, {&m_pstrPeakName, kNameChars, 1.0, 1.0, false},
                       &cutShort);
    if (kept.peaks.names && m_nPeaks > 0) {
        m_nNamedPeaks = m_nPeaks;
        const auto masses = aia::ReadValues(data, kept.ionMass, m_nPeaks, &cutShort);
        for (size_t i = 0; i < masses.size(); ++i) {
            m_pstrPeakIonText[i] = FormatFixed(static_cast<float>(aia::Finite(masses[i])), 3);
        }
    }

    if (cutShort) {
        MessageBox(aia::kCutShortMessage, kAppName, MB_ICONEXCLAMATION);
    }

    m_dSignalMax = 1.2 * largest;
    m_dRangeMax = m_dSignalMax;
    m_dRangeMin = 0.0;
    m_dShownMax = m_dRangeMax;
    m_lPointsShown = m_lPoints;
    if (m_lPoints >= 1) {
        m_fInterval = ScanSpacingSeconds(m_pfTime, m_lPoints);
        m_fStartTime = m_pfTime[1];
        m_fEndTime = m_pfTime[static_cast<size_t>(m_lPoints)];
    }
}

namespace {

// A scan's points: [first, second) of the point dimension.
using Slice = std::pair<int64_t, int64_t>;

// What an ion table pass found besides the table.
struct IonTableState {
    bool cutShort = false;
    bool leftOut = false;
    bool stopped = false; // the user asked to stop
};

// Makes slot k (an ion just found) hold a zero for every scan.
void OpenIonSlot(CKelvorinDoc& doc, int k, size_t scans) {
    doc.m_pplIonAbund[static_cast<size_t>(k)].assign(scans + 1, 0);
}

// Makes slot k (an ion just found) room for every scan, with zeros in the
// scans before scan upTo; the others are left for the pass to write.
void OpenIonSlotUpTo(CKelvorinDoc& doc, int k, size_t scans, size_t upTo) {
    auto& slot = doc.m_pplIonAbund[static_cast<size_t>(k)];
    slot.resize(scans + 1);
    std::fill(slot.begin(), slot.begin() + static_cast<ptrdiff_t>(std::min(upTo, scans + 1)), 0);
}

// Zeros in the scans [from, to) of every slot of the table.
void ClearIonSlots(CKelvorinDoc& doc, size_t from, size_t to) {
    for (int k = 1; k <= doc.m_nIons; ++k) {
        auto& slot = doc.m_pplIonAbund[static_cast<size_t>(k)];
        const size_t end = std::min(to, slot.size());
        if (from < end) {
            std::fill(slot.begin() + static_cast<ptrdiff_t>(from),
                      slot.begin() + static_cast<ptrdiff_t>(end), 0);
        }
    }
}

// The mass found at each position of the scan before, and its ion: the
// scans of a selected-ion run hold the same masses in the same order, so
// that most points are told by one comparison. A mass equal to the one
// remembered is the same ion, as IonsByMass::Find would tell; a mass that
// was not kept stays not kept once the table is full.
struct RememberedIons {
    static constexpr int kPositions = 256;
    float mass[kPositions] = {};
    int ion[kPositions] = {};
    bool known[kPositions] = {};
};

// A piece of the scans read for the ion table on one of the machine's
// cores. The pieces look their masses up in the table as it stands and
// write their abundances into its slots, each its own scans. A piece that
// meets a mass the table lacks while it has room is read again at its turn,
// against the table as the pieces before it left it, adding the ions it
// finds; the pieces after it are then read again against the larger table.
// Once the table is full a mass it lacks is left out. The first piece finds
// the first ions this way, and a selected-ion run, whose scans all hold the
// same masses, needs no other piece read twice.
struct PieceIons {
    bool overflowed = false; // a mass the table lacks while it has room
    // The masses at the positions of the scans, the piece's last scan that
    // has a position giving its mass (set: whether a scan of the piece has).
    float scanMass[CKelvorinDoc::kIonMassCapacity] = {};
    bool scanMassSet[CKelvorinDoc::kIonMassCapacity] = {};
    bool cutShort = false;
    bool leftOut = false;
};

// How a piece of the scans is read: looked up in the table, which does not
// change (the pieces at once), or against the table, adding the ions found
// while it has room (one piece at a time).
enum class PieceMode { LookUp, AgainstTable };

// The scans [from, to) point by point: masses of type M and intensities of
// type I, point r at index r - shift of the columns, the abundances written
// into the table's slots.
template <typename M, typename I>
void IonPiecePass(PieceMode mode, CKelvorinDoc& doc, ions::IonsByMass& table,
                  const std::vector<Slice>& slices, size_t from, size_t to,
                  const direct::Column& mass, const direct::Column& intensity, int64_t shift,
                  int64_t readable, PieceIons& piece) {
    constexpr int kRemembered = RememberedIons::kPositions;
    constexpr int kMaxIons = CKelvorinDoc::kMaxIons;
    RememberedIons remembered;
    const size_t scans = slices.size() - 1;
    ClearIonSlots(doc, from, to); // the scans of the piece are its own to write
    for (size_t s = from; s < to; ++s) {
        const auto [start, end] = slices[s];
        int j = 0; // the point within the scan, from 1
        for (int64_t r = start; r < end; ++r) {
            if (r >= readable) {
                piece.cutShort = true;
                return; // no scan after it has points in the file
            }
            const auto at = static_cast<size_t>(r - shift);
            const float massValue = static_cast<float>(
                static_cast<double>(bin::LoadBE<M>(mass.begin + at * mass.stride)));
            if (++j < CKelvorinDoc::kIonMassCapacity) {
                piece.scanMass[j] = massValue;
                piece.scanMassSet[j] = true;
            }
            int k = 0;
            if (j < kRemembered && remembered.known[j] && remembered.mass[j] == massValue) {
                k = remembered.ion[j];
            } else {
                // Ions are told apart by their exact mass, the first match
                // winning.
                k = table.Find(massValue);
                if (k == 0 && doc.m_nIons < kMaxIons) {
                    if (mode == PieceMode::LookUp) {
                        piece.overflowed = true; // read again against the table
                        return;
                    }
                    // Zeros up to the end of the piece; the pieces after it
                    // are read again, and write their scans of every slot.
                    k = ++doc.m_nIons;
                    doc.m_pfIonMass[static_cast<size_t>(k)] = massValue;
                    OpenIonSlotUpTo(doc, k, scans, to);
                    table.Add(massValue, k);
                }
                if (j < kRemembered && (k != 0 || doc.m_nIons >= kMaxIons)) {
                    remembered.mass[j] = massValue;
                    remembered.ion[j] = k;
                    remembered.known[j] = true;
                }
            }
            if (k == 0) {
                piece.leftOut = true; // the table is full: this mass is not kept
                continue;
            }
            doc.m_pplIonAbund[static_cast<size_t>(k)][s] = IntensityValue(
                static_cast<double>(bin::LoadBE<I>(intensity.begin + at * intensity.stride)));
        }
    }
}

// What a piece found beside the abundances, in the order of the scans.
void MergePiece(CKelvorinDoc& doc, const PieceIons& piece, IonTableState& state) {
    for (int j = 1; j < CKelvorinDoc::kIonMassCapacity; ++j) {
        if (piece.scanMassSet[j]) {
            doc.m_afScanMass[j] = piece.scanMass[j];
        }
    }
    state.leftOut = state.leftOut || piece.leftOut;
    state.cutShort = state.cutShort || piece.cutShort;
}

// The ion table in one pass over the file's bytes, its pieces read on the
// machine's cores in the order of the scans, which gives the table a pass
// point by point would give; false, with the table in any state, where the
// file cannot be read that way (not at hand where it lies, values of
// another kind, or a file that changed under the pass).
bool DirectIonTable(CKelvorinDoc& doc, const CFile& file, const netcdf::NcData& data,
                    const std::vector<Slice>& slices, const NcVariable& mass,
                    const NcVariable& intensity, int64_t recordSize, IonTableState& state,
                    const ProgressCheck& check) {
    const uint8_t* const base = file.Direct();
    const auto massColumn = direct::ColumnOf(base, file.GetLength(), mass, recordSize);
    const auto intensityColumn = direct::ColumnOf(base, file.GetLength(), intensity, recordSize);
    if (!massColumn || !intensityColumn || !direct::WithType(mass.type, [](auto) {}) ||
        !direct::WithType(intensity.type, [](auto) {})) {
        return false;
    }
    const int64_t readable = std::min(data.ReadableCount(mass, 0, mass.count),
                                      data.ReadableCount(intensity, 0, intensity.count));
    const size_t scans = slices.size() - 1;
    const std::vector<direct::Piece> pieces = direct::CutIntoPieces(slices, 1, slices.size());
    direct::PieceCopies copies(*file.SharedContent(), base, *massColumn, mass.elementSize,
                               *intensityColumn, intensity.elementSize);
    copies.Prepare(pieces, slices);
    ions::IonsByMass table;
    const auto read = [&](PieceMode mode, size_t p, unsigned worker, PieceIons& out) {
        out = PieceIons{};
        const auto points = direct::PointsOf(pieces[p], slices);
        const auto pass = [&](const direct::Column& m, const direct::Column& a, int64_t shift) {
            direct::WithType(mass.type, [&](auto mt) {
                direct::WithType(intensity.type, [&](auto it) {
                    IonPiecePass<decltype(mt), decltype(it)>(mode, doc, table, slices,
                                                             pieces[p].from, pieces[p].to, m, a,
                                                             shift, readable, out);
                });
            });
        };
        return copies.Run(std::min(points.first, readable), std::min(points.second, readable),
                          worker, pass);
    };
    // A block of pieces at a time, so that progress is told and the user
    // can stop between blocks.
    constexpr size_t kBlockPieces = 64;
    std::vector<PieceIons> block(std::min(kBlockPieces, pieces.size()));
    size_t covered = 1; // the scans before it are in the table
    for (size_t b = 0; b < pieces.size() && !state.cutShort; b += kBlockPieces) {
        if (check &&
            !check(static_cast<int64_t>(pieces[b].from - 1), static_cast<int64_t>(scans))) {
            state.stopped = true;
            return true;
        }
        const size_t count = std::min(kBlockPieces, pieces.size() - b);
        // The pieces from the next to take on, looked up at once; after one
        // read again against the table, the rest again.
        for (size_t next = 0; next < count && !state.cutShort;) {
            std::atomic<bool> failed{false};
            auto pass = [&](size_t i, unsigned worker) {
                if (!read(PieceMode::LookUp, b + next + i, worker, block[next + i])) {
                    failed = true;
                }
            };
            parallel::ForEach(count - next, pass);
            if (failed) {
                return false;
            }
            while (next < count && !state.cutShort) {
                PieceIons& piece = block[next];
                const bool again = piece.overflowed;
                if (again && !read(PieceMode::AgainstTable, b + next, 0, piece)) {
                    return false;
                }
                MergePiece(doc, piece, state);
                covered = pieces[b + next].to;
                ++next;
                if (again) {
                    break;
                }
            }
        }
    }
    // The scans after a cut-short scan hold none of the file's points.
    ClearIonSlots(doc, covered, scans + 1);
    return file.StillWhole();
}

} // namespace

bool CKelvorinDoc::BuildAiaIonTable(const ProgressCheck& check) {
    if (m_lPoints < 0) {
        MessageBox("num_records < 0", "Error", MB_ICONSTOP);
    }
    const size_t scans = static_cast<size_t>(std::max(m_lPoints, 0));
    // A slot is opened (a zero for every scan) when its ion is found; the
    // others hold nothing, which reads as 0 everywhere.
    const auto emptyTable = [this] {
        for (auto& slot : m_pplIonAbund) {
            CKelvorinDoc::IonAbundances().swap(slot);
        }
        m_nIons = 0;
    };
    emptyTable();
    m_bIonArrays = 1;
    m_bIonsPending = 1;

    std::optional<aia::OpenedFile> opened = aia::OpenAiaFile(*this);
    if (!opened) {
        m_bIonsPending = 0; // the table stays empty; the message has been shown
        return true;
    }
    const netcdf::NcHeader& header = opened->header;
    const netcdf::NcData data(*opened->file, header);
    const NcVariable* mass = header.FindVariable("mass_values");
    const NcVariable* intensity = header.FindVariable("intensity_values");
    if (!mass || !intensity || !netcdf::NcData::IsNumeric(*mass) ||
        !netcdf::NcData::IsNumeric(*intensity)) {
        m_bIonsPending = 0;
        return true;
    }
    const int64_t points = std::min(mass->count, intensity->count);

    // A scan's points: where the file has scan_index, those from its index up
    // to the next scan's (the last scan: its point_count, else to the end);
    // otherwise the same number of points in every scan, one scan after the
    // other. A scan never starts before the end of the one before it, so a
    // damaged index cannot make the points be read over and over.
    const NcVariable* scanIndex = header.FindVariable("scan_index");
    if (scanIndex && (!netcdf::NcData::IsNumeric(*scanIndex) || scanIndex->count < 1)) {
        scanIndex = nullptr;
    }
    const NcVariable* pointCount = header.FindVariable("point_count");
    // The index of every scan and of the one after the last, read at once.
    std::vector<double> scanStarts;
    if (scanIndex) {
        data.Numbers(*scanIndex, 0, int64_t{m_lPoints} + 1, scanStarts);
    }
    const auto indexAt = [&](int64_t i) -> std::optional<int64_t> {
        if (i < 0 || i >= static_cast<int64_t>(scanStarts.size()) ||
            !std::isfinite(scanStarts[static_cast<size_t>(i)])) {
            return std::nullopt;
        }
        return static_cast<int64_t>(
            std::clamp(scanStarts[static_cast<size_t>(i)], 0.0, static_cast<double>(points)));
    };
    // Every scan's points (slice 0 unused); a scan without an index has none.
    std::vector<Slice> slices(scans + 1, Slice{0, 0});
    int64_t previousEnd = 0;
    for (int32_t s = 1; s <= m_lPoints; ++s) {
        int64_t start = 0, end = 0;
        if (scanIndex) {
            const auto first = indexAt(s - 1);
            std::optional<int64_t> next;
            if (s < scanIndex->count) {
                next = indexAt(s);
            } else if (first) {
                const auto count = pointCount ? data.Number(*pointCount, s - 1) : std::nullopt;
                if (count && *count >= 0.0 && std::isfinite(*count)) {
                    // The slice ends at the end of the points at the latest;
                    // the counts may be as large as the points (2^62), so the
                    // sum is not formed.
                    const int64_t room = points - *first;
                    next = *first + std::min(room, static_cast<int64_t>(std::min(
                                                       *count, static_cast<double>(points))));
                } else {
                    next = points;
                }
            }
            if (!first || !next) {
                continue; // no index for this scan: no points
            }
            start = std::max(*first, previousEnd);
            end = std::max(start, *next);
        } else {
            start = std::min(points, int64_t{s - 1} * m_nIonsPerScan);
            end = std::min(points, start + m_nIonsPerScan);
        }
        previousEnd = end;
        slices[static_cast<size_t>(s)] = {start, end};
    }

    IonTableState state;
    if (!DirectIonTable(*this, *opened->file, data, slices, *mass, *intensity, header.recordSize,
                        state, check)) {
        // Point by point through the file's reads.
        emptyTable();
        state = IonTableState{};
        PointBlocks blocks(data, *mass, *intensity, points);
        ions::IonsByMass ions;
        for (size_t s = 1; s < slices.size() && !state.cutShort; ++s) {
            if (!progress::AtScan(check, static_cast<int64_t>(s),
                                  static_cast<int64_t>(slices.size() - 1))) {
                return false;
            }
            int j = 0; // the point within the scan, from 1
            for (int64_t r = slices[s].first; r < slices[s].second; ++r) {
                if (!blocks.Reach(r)) {
                    state.cutShort = true;
                    break;
                }
                const float massValue = static_cast<float>(blocks.Mass(r));
                if (++j < kIonMassCapacity) {
                    m_afScanMass[j] = massValue;
                }
                // Ions are told apart by their exact mass, the first match
                // winning.
                int k = ions.Find(massValue);
                if (k == 0) {
                    if (m_nIons >= kMaxIons) {
                        state.leftOut = true; // the table is full: this mass is not kept
                        continue;
                    }
                    k = ++m_nIons;
                    m_pfIonMass[static_cast<size_t>(k)] = massValue;
                    ions.Add(massValue, k);
                    OpenIonSlot(*this, k, scans);
                }
                m_pplIonAbund[static_cast<size_t>(k)][s] = IntensityValue(blocks.Intensity(r));
            }
        }
    }
    if (state.stopped) {
        emptyTable(); // a table read in part is not kept
        return false;
    }
    for (int k = 1; k <= m_nIons; ++k) {
        m_pstrIonLabel[static_cast<size_t>(k)] =
            FormatFixed(m_pfIonMass[static_cast<size_t>(k)], 2);
    }
    m_bIonsPending = 0;

    if (state.cutShort) {
        MessageBox(aia::kCutShortMessage, kAppName, MB_ICONEXCLAMATION);
    }
    if (state.leftOut) {
        readermsg::ReportIonLimit(*this);
    }
    return true;
}
