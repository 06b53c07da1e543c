// The lookup of ions by mass that both ion-table readers use: it must find
// what a walk over the ion slots comparing floats would find.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "readers/IonsByMass.h"

namespace {

// The first slot from 1 whose mass equals this one, as floats compare, or 0.
int WalkOverSlots(const std::vector<float>& slots, float mass) {
    for (size_t k = 1; k < slots.size(); ++k) {
        if (slots[k] == mass) {
            return static_cast<int>(k);
        }
    }
    return 0;
}

TEST(IonsByMass, FindsWhatAWalkOverTheSlotsFinds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A full table: masses a step apart (neighbours in their bits), masses
    // of one bit pattern modulo the table, 0.0 and a NaN.
    std::vector<float> slots = {0.0f}; // slot 0 is not used
    for (int k = 0; slots.size() <= static_cast<size_t>(CKelvorinDoc::kMaxIons) - 3; ++k) {
        slots.push_back(50.0f + 0.05f * static_cast<float>(k));
        slots.push_back(std::ldexp(1.0f + static_cast<float>(k) / 64.0f, 8));
    }
    slots.push_back(0.0f);
    slots.push_back(nan);
    ASSERT_LE(slots.size() - 1, static_cast<size_t>(CKelvorinDoc::kMaxIons));
    ions::IonsByMass table;
    for (size_t k = 1; k < slots.size(); ++k) {
        if (table.Find(slots[k]) == 0) {
            table.Add(slots[k], static_cast<int>(k));
        }
    }
    std::vector<float> asked(slots.begin() + 1, slots.end());
    for (float m : {-0.0f, nan, 49.95f, 51.0f, 1000.0f, std::numeric_limits<float>::infinity(),
                    std::nextafter(50.0f, 60.0f), 256.0f, -256.0f}) {
        asked.push_back(m);
    }
    for (int k = 0; k < 5000; ++k) {
        asked.push_back(35.0f + 0.01f * static_cast<float>(k)); // a full-scan run's masses
    }
    for (const float mass : asked) {
        EXPECT_EQ(table.Find(mass), WalkOverSlots(slots, mass)) << mass;
    }
    EXPECT_NE(table.Find(0.0f), 0);
    EXPECT_EQ(table.Find(-0.0f), table.Find(0.0f)); // the same mass
    EXPECT_EQ(table.Find(nan), 0);                  // equal to nothing
}

} // namespace
