#pragma once

#include <array>

namespace veltor::test {

using Composition = std::array<float, 24>;

// Natural gas "gas A" of the AGA8 reference set, mol %, in the order the composition methods share
// for their first eleven entries: 0 N2, 1 CO2, 3 methane, 4 ethane, 5 propane, 6 n-butane,
// 7 i-butane, 8 n-pentane, 9 i-pentane, 10 n-hexane.
inline Composition GasA() {
    Composition c{};
    c[0] = 0.2595f;
    c[1] = 0.5956f;
    c[3] = 96.5222f;
    c[4] = 1.8186f;
    c[5] = 0.4596f;
    c[6] = 0.1007f;
    c[7] = 0.0977f;
    c[8] = 0.0324f;
    c[9] = 0.0473f;
    c[10] = 0.0664f;
    return c;
}

}  // namespace veltor::test
