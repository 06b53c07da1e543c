// The ions of a GC/MS run found so far, by their exact mass, for the readers
// that build the ion table point by point.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "document/KelvorinDoc.h"

namespace ions {

// The ions found so far, by their exact mass: a small open-addressed table,
// so that a point costs a probe or two, also for a mass that a full table
// leaves out, instead of a walk over every ion. Masses compare as floats do:
// 0.0 and -0.0 are the same mass, and a mass that is not a number matches
// none (each one is a new ion while there is room).
class IonsByMass {
public:
    // The ion of this mass, or 0.
    int Find(float mass) const {
        if (!(mass == mass)) {
            return 0;
        }
        const uint32_t key = Key(mass);
        for (size_t i = Start(key);; i = (i + 1) % kSlots) {
            if (m_ion[i] == 0 || m_key[i] == key) {
                return m_ion[i];
            }
        }
    }
    void Add(float mass, int ion) {
        if (!(mass == mass)) {
            return;
        }
        const uint32_t key = Key(mass);
        size_t i = Start(key);
        while (m_ion[i] != 0) {
            i = (i + 1) % kSlots;
        }
        m_key[i] = key;
        m_ion[i] = static_cast<int16_t>(ion);
    }

private:
    // Room for four times the ions the table can hold, so probes stay short
    // and an empty slot always ends them.
    static constexpr size_t kSlots = 256;
    static_assert(kSlots >= 4 * CKelvorinDoc::kMaxIons);
    static uint32_t Key(float mass) { return mass == 0.0f ? 0u : std::bit_cast<uint32_t>(mass); }
    static size_t Start(uint32_t key) { return (key * 2654435761u) >> 24; }

    std::array<uint32_t, kSlots> m_key{};
    std::array<int16_t, kSlots> m_ion{};
};

} // namespace ions
