// The per-size catalogue of every family, and the sizes of an own diameter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/device_block.h"

namespace veltor {

// Per-size data of the transit-time acoustic executions. `d_m` is the bore (d20) of the full-bore
// and spool executions and the pipe (dtr_pogr) of the insertion executions. The control values go
// into kontr_zn: m_min -> [4], velocity -> [7], reynolds -> [8], m_max -> [6] and [9], dt -> [10].
struct AcousticDnRow {
    int dn_index = 0;
    int dn_mm = 0;
    float d_m = 0.0f;
    float m_min = 0.0f;        // minimum Mach number (Qнаим)
    float velocity = 0.0f;     // minimum flow velocity, m/s (Qпер)
    float reynolds = 0.0f;     // minimum Reynolds number (Qпер)
    float m_max = 0.0f;        // maximum Mach number (Qнаиб)
    float dt_us = 0.0f;        // smallest resolvable transit-time difference, µs (Qпор)
    Beam beam;                 // beams 0 and 1 are equal
};

enum class AcousticTable {
    SonarFullBore,          // ВЕЛТОР-Сонар "Полнопроходная"
    SonarInsert,            // ВЕЛТОР-Сонар "Врезная"
    SonarMonoImmersion,     // ВЕЛТОР-Сонар "Моно-погружная" (and rows 0..3 of "Погружная")
    SonarImmersion,         // ВЕЛТОР-Сонар "Погружная", rows 4..11 applied over the mono table
    SonarM,                 // ВЕЛТОР-Сонар-М "Полнопроходная"
    VortexSonarFullBore,    // ВЕЛТОР-ВХ7-Сонар "Полнопроходной"
    VortexSonarImmersion,   // ВЕЛТОР-ВХ7-Сонар "Погружной"
};

// The standard rows of a table (variants excluded), in dn_index order.
std::span<const AcousticDnRow> AcousticRows(AcousticTable table);

// The row of dn_index, or nothing for an index the table does not list. The DN50 rows of
// "Полнопроходная", Сонар-М and ВХ7-Сонар "Полнопроходной" depend on the measuring-range variant;
// DN100 of "Полнопроходная" has its own values with four beams.
std::optional<AcousticDnRow> FindAcousticRow(AcousticTable table, int dn_index, std::uint32_t range_variant = 0,
                                             bool four_beams = false);

// Probe geometry of the insertion executions: the probe's own bore and the pipe's expansion.
struct InsertionProbe {
    float d20 = 0.036f;
    float b20 = 0.0352f;
    float alf_dtr_pogr = 0.000016f;
    float immersion_m = 0.1f;    // y_pogr = immersion_m / dtr_pogr
};
inline constexpr InsertionProbe kInsertionProbe{};

// "Другой" (own diameter) of ВЕЛТОР-Сонар "Врезная" (table SonarInsert) and "Погружная" (table
// SonarImmersion; OwnDiameterTable finds it by family and execution). The standard sizes of such an execution in the order of its DN list, "Другой" the item after them
// ("Погружная": the first four rows of "Моно-погружная", then its own from DN400 on); empty for the
// other tables.
std::span<const AcousticDnRow> OwnDiameterSizes(AcousticTable table);
// The dn_index of "Другой": the item after the standard sizes.
int OwnDiameterIndex(AcousticTable table);
// The diameters an own diameter may have, mm, both ends admissible: the smallest to the largest
// standard size; the refusal of a diameter outside them, "Указанный Dy вне диапазона: 50 мм. - 600 мм.".
struct OwnDiameterRange {
    int from_mm = 0;
    int to_mm = 0;
};
OwnDiameterRange OwnDiameterRangeOf(AcousticTable table);
std::string OwnDiameterOutText(AcousticTable table);
// The standard row whose size range holds the typed diameter D (mm): the largest size not above D,
// or nothing below the smallest.
std::optional<int> OwnDiameterRow(AcousticTable table, double own_dn_mm);

// Per-size data of the vortex body (ВЕЛТОР-ВХ7 and ВЕЛТОР-Т20): bore d20 and the eleven control
// values in slot order: Qпор [0..2], Qнаим [3..5], Qпер [6..8] as Reynolds number, velocity (m/s)
// and dynamic pressure (Pa), Qнаиб [9..10] as velocity.
struct VortexDnRow {
    int dn_index = 0;
    int dn_mm = 0;
    float d20_m = 0.0f;
    std::array<float, 11> kontr_zn{};
};

std::span<const VortexDnRow> VortexRows();
std::optional<VortexDnRow> FindVortexRow(int dn_index);

}  // namespace veltor
