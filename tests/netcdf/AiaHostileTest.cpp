// Damaged files: valid AIA files with bytes changed at random (a fixed seed,
// so every run tries the same files). Whatever the change, the readers keep
// the document's tables inside their bounds and say what they refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/NetcdfFixtures.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "tools/writers/NetcdfAia.h"

namespace {

// A small linear congruential generator whose state runs on from one file to the next. Each
// damaged file therefore depends on all draws before it, and one more or one fewer call to Next
// changes every later file.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : m_state(seed) {}
    uint32_t Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, and callers take small
        // remainders, so the lowest eight are dropped. Results stay below 2^24.
        return m_state >> 8;
    }
    // A copy of bytes with a few bytes replaced, mostly in the header, where
    // one byte changes the meaning of everything after it.
    Bytes Mutate(const Bytes& bytes, size_t headerSize) {
        Bytes out = bytes;
        const uint32_t changes = 1 + Next() % 4;
        for (uint32_t i = 0; i < changes; ++i) {
            // One draw in four ranges over the whole file, the rest over the header. The header
            // size must be above zero and no larger than the file, or the remainder or the index
            // below goes wrong.
            const size_t range = Next() % 4 == 0 ? out.size() : headerSize;
            const size_t at = Next() % range;
            const uint32_t kind = Next() % 3;
            // Numbers in the file are big-endian, so 0xFF in a leading byte turns a signed field
            // negative and 0x7F makes it huge.
            out[at] = kind == 0 ? static_cast<uint8_t>(Next()) : kind == 1 ? 0xFF : 0x7F;
        }
        if (Next() % 5 == 0) {
            // The new length is 0 to size - 1, so at least one byte goes and the file may end up
            // empty. Cutting last keeps the offsets drawn above valid.
            out.resize(Next() % out.size()); // and cut short
        }
        return out;
    }

private:
    uint32_t m_state;
};

// Meant for the undamaged file: the size found there steers all mutations of it.
size_t HeaderSize(const Bytes& bytes) {
    CFile file(std::make_shared<const Bytes>(bytes));
    return static_cast<size_t>(netcdf::ReadNcHeader(file).header.headerSize);
}

// Accepts a refused file as well as a loaded one; only the bounds and the agreement between fields
// count.
void ExpectBounded(const CKelvorinDoc& doc, const DocumentFixture& fx) {
    EXPECT_GE(doc.m_lPoints, 0);
    EXPECT_LE(doc.m_lPoints, CKelvorinDoc::kMaxSignalPoints);
    if (doc.HasSignal()) {
        // One slot more than the points, because slot 0 is unused and stays zero.
        EXPECT_EQ(doc.m_pdSignal.size(), static_cast<size_t>(doc.m_lPoints) + 1);
        EXPECT_EQ(doc.m_pdSignal[0], 0.0);
    } else {
        EXPECT_EQ(doc.m_lPoints, 0);
    }
    EXPECT_GE(doc.m_nPeaks, 0);
    EXPECT_LE(doc.m_nPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_LE(doc.m_nNamedPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_GE(doc.m_nIons, 0);
    EXPECT_LE(doc.m_nIons, CKelvorinDoc::kMaxIons);
    EXPECT_LE(doc.m_strSampleName.size(), 60u);
    EXPECT_TRUE(doc.m_dRangeMax == doc.m_dRangeMax); // never NaN
    for (const ShownMessage& m : fx.platform.m_messages) {
        EXPECT_FALSE(m.text.empty());
    }
}

TEST(AiaHostile, DamagedChromatogramsStayInBounds) {
    ncwrite::AiaChromatogram run;
    run.sampleName = "hostile";
    run.signal = {1, 2, 3, 4, 5, 4, 3, 2};
    run.pointTimes = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 3; ++i) {
        ncwrite::AiaPeak p;
        p.name = "P" + std::to_string(i);
        p.retentionSeconds = 2.0 + i;
        run.peaks.push_back(p);
    }
    const Bytes good = ncwrite::AiaChromatogramWriter(run).Write();
    const size_t header = HeaderSize(good);
    Mutator mutator(12345);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        // A new fixture each round, so the messages counted below belong to this file alone.
        DocumentFixture fx;
        const auto doc = ncfix::ReadChromatogram(fx, mutator.Mutate(good, header));
        SCOPED_TRACE(i);
        ExpectBounded(*doc, fx);
        refused += fx.platform.m_messages.empty() ? 0 : 1;
    }
    EXPECT_GT(refused, 0); // the mutations did reach the checks
}

TEST(AiaHostile, DamagedMassSpectraStayInBounds) {
    ncwrite::AiaMassSpec run;
    run.experimentTitle = "hostile";
    for (int s = 0; s < 6; ++s) {
        ncwrite::AiaScan scan;
        scan.seconds = 10.0 * s;
        // Scans have 3 and 4 points in turn, and their masses move up by one each time, so the ion
        // table meets new masses in later scans.
        for (int m = 0; m < 3 + s % 2; ++m) {
            scan.points.push_back({50.0 + m + s, 10.0 * (m + 1)});
        }
        run.scans.push_back(scan);
    }
    const Bytes good = ncwrite::AiaMassSpecWriter(run).Write();
    const size_t header = HeaderSize(good);
    Mutator mutator(777);
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        DocumentFixture fx;
        const auto doc = ncfix::ReadMassSpec(fx, mutator.Mutate(good, header));
        SCOPED_TRACE(i);
        // Strictly less: scans are one-based, so the last one uses index m_lPoints of the time
        // table.
        EXPECT_LT(doc->m_lPoints, CKelvorinDoc::kScanTimeCapacity);
        // Called for refused files too, and before the bounds check so that the ion count it
        // leaves is covered.
        doc->BuildAiaIonTable();
        ExpectBounded(*doc, fx);
        refused += fx.platform.m_messages.empty() ? 0 : 1;
    }
    EXPECT_GT(refused, 0);
}

} // namespace
