/*
 * Fills a device model's medium inputs from a record. CopyGasData sets the composition basis, the
 * standard density and the gas composition by medium code, starting from defaults. SetMediumGrid
 * lays out the temperature and pressure nodes around the working point that the gas methods read.
 */
#include "devices/model_env.h"

#include <algorithm>
#include <cstddef>

namespace veltor {

void CopyGasData(const DeviceInfo& rec, MediumInputs& inputs, bool all_codes) {
    auto& g = inputs.gas_composition;
    const auto& c = rec.composition;
    // Basis 0 and 1 pass through unchanged; any other value becomes 2.
    inputs.composition_basis = rec.composition_basis == 0 ? 0 : (rec.composition_basis == 1 ? 1 : 2);
    // Defaults of a typical natural gas; the record's data replace them by medium code.
    inputs.gas_density_st = 0.6799f;
    g = {};
    const float defaults[] = {0.8858f, 0.0668f, 3.05f, 89.27f, 2.26f, 1.06f, 0.0f, 0.01f};
    std::copy(std::begin(defaults), std::end(defaults), g.begin());

    const auto copy = [&](std::size_t to, std::size_t from, std::size_t n) {
        std::copy_n(c.begin() + static_cast<std::ptrdiff_t>(from), n, g.begin() + static_cast<std::ptrdiff_t>(to));
    };
    const auto code = inputs.medium_code;
    // With `all_codes`, codes 1 to 7 and 255 start from an empty composition, and other codes keep
    // the defaults. Without it, codes 1 and 2 overwrite only slots 0 and 1, so the defaults stay
    // in slots 2 to 7.
    if (all_codes && (code == 1 || code == 2 || code == 3 || code == 255 || (code >= 4 && code <= 7))) g = {};
    switch (code) {
        case 1:
        case 2:
            inputs.gas_density_st = rec.rho_st;
            g[0] = c[0];
            g[1] = c[1];
            break;
        case 3:
        case 255:
            copy(0, 0, 3);
            // Record slot 3 is skipped here, so record slots 4..12 land in slots 3..11.
            copy(3, 4, 9);
            g[12] = c[14];
            break;
        case 4:
            g = {};
            copy(0, 0, 3);
            copy(3, 4, 9);
            g[13] = c[15];
            g[14] = c[17];
            break;
        case 5:
            copy(0, 0, 3);
            copy(3, 4, 8);
            g[11] = c[12];
            g[12] = 0.0f;
            break;
        case 6:
        case 7:
            if (!all_codes) break;
            g = {};
            g[0] = c[0];
            g[1] = c[1];
            copy(2, 3, 9);
            g[11] = c[16];
            g[12] = c[18];
            g[13] = code == 6 ? c[15] : c[20];
            g[14] = c[17];
            g[15] = c[2];
            if (code == 7) {
                g[16] = c[19];
                g[17] = c[21];
            }
            break;
        default:
            break;
    }
}

void SetMediumGrid(MediumInputs& inputs, float t_k, float p_kpa) {
    for (std::size_t i = 0; i < kMediumGrid; ++i) {
        // At i = 0 the nodes are T - 2 K and p - 2 kPa, and each later node is 1 higher.
        const float step = static_cast<float>(i) - 2.0f;
        inputs.grid_t[i] = t_k + step;
        inputs.grid_p[i] = p_kpa + step;
    }
}

}  // namespace veltor
