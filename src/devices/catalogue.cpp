/*
 * Holds the fixed per-size catalogues of the acoustic executions and the vortex body, and looks
 * rows up in them. FindAcousticRow first checks variant rows that replace a standard one for some
 * range variants or four beams, then falls back to AcousticRows and a search by dn_index. For the
 * two executions with an own diameter, OwnDiameterSizes supplies the size list that
 * OwnDiameterIndex, OwnDiameterRangeOf, OwnDiameterOutText and OwnDiameterRow all read, so their
 * counts, ends and row numbers agree.
 */
#include "devices/catalogue.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace veltor {
namespace {

// Shared by the full-bore, insert, SonarM and VortexSonar full-bore rows; ApplyRow copies a row's
// beam into beams 0 and 1.
constexpr Beam kFullBoreBeam{0.08973f, 0.3f};
// Beam of the probe rows: mono-immersion, immersion and VortexSonar immersion.
constexpr Beam kProbeBeam{0.105f, 0.238f};

// dn_index, DN, d (m), Mmin, U (m/s), Re, Mmax, Δt (µs), beam
constexpr AcousticDnRow kSonarFullBore[] = {
    {0, 50, 0.05f, 0.000163f, 0.1845f, 3999.0f, 0.0884f, 0.016f, kFullBoreBeam},
    {1, 80, 0.08f, 0.000161f, 0.182f, 4110.0f, 0.1015f, 0.008f, kFullBoreBeam},
    {2, 100, 0.1f, 0.000161f, 0.182f, 4100.0f, 0.1013f, 0.0077f, kFullBoreBeam},
    {3, 150, 0.15f, 0.00046f, 0.3f, 8000.0f, 0.11655f, 0.02f, kFullBoreBeam},
    {4, 200, 0.2f, 0.000387f, 0.3f, 8000.0f, 0.11654f, 0.02f, kFullBoreBeam},
    {5, 300, 0.3f, 0.00024f, 0.1845f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {6, 400, 0.4f, 0.000193f, 0.1845f, 8000.0f, 0.103037f, 0.02f, kFullBoreBeam},
};
// Variant rows are reached only through FindAcousticRow's checks, never through AcousticRows. They
// keep dn_index 0 and here differ from row 0 only in Mmax, 0.0325 against 0.0884.
constexpr AcousticDnRow kSonarFullBoreDn50Range100{0, 50, 0.05f, 0.000163f, 0.1845f, 3999.0f, 0.0325f, 0.016f, kFullBoreBeam};
constexpr AcousticDnRow kSonarFullBoreDn50G25{0, 50, 0.05f, 0.000048f, 0.1845f, 3999.0f, 0.01279f, 0.0045f, kFullBoreBeam};
// Replaces row 2 only when four beams are asked for; its control values match row 2 of the insert
// table apart from Mmax 0.1165.
constexpr AcousticDnRow kSonarFullBoreDn100FourBeams{2, 100, 0.1f, 0.000773f, 0.5f, 8000.0f, 0.1165f, 0.02f, kFullBoreBeam};

// Nine sizes, DN50..DN600, ascending in dn_mm as OwnDiameterRow's binary search needs. Their count
// makes dn_index 9 the own diameter.
constexpr AcousticDnRow kSonarInsert[] = {
    {0, 50, 0.05f, 0.000908f, 0.5f, 8000.0f, 0.08738f, 0.02f, kFullBoreBeam},
    {1, 80, 0.08f, 0.00058f, 0.5f, 8000.0f, 0.1005f, 0.02f, kFullBoreBeam},
    {2, 100, 0.1f, 0.000773f, 0.5f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {3, 150, 0.15f, 0.00046f, 0.3f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {4, 200, 0.2f, 0.000387f, 0.3f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {5, 300, 0.3f, 0.00024f, 0.1845f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {6, 400, 0.4f, 0.000193f, 0.1845f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {7, 500, 0.5f, 0.0001733f, 0.1845f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
    {8, 600, 0.6f, 0.0001432f, 0.1845f, 8000.0f, 0.11653f, 0.02f, kFullBoreBeam},
};

// Rows 0..3 double as the first four own-diameter sizes of the immersion execution. Row 4 stays in
// force only for the mono-immersion execution, since LoadSonarImmersion lays the immersion row 4
// over it.
constexpr AcousticDnRow kSonarMonoImmersion[] = {
    {0, 100, 0.1f, 0.000589f, 0.5f, 8000.0f, 0.1435f, 0.02f, kProbeBeam},
    {1, 150, 0.15f, 0.000708f, 0.5f, 8000.0f, 0.14115f, 0.02f, kProbeBeam},
    {2, 200, 0.2f, 0.000612f, 0.5f, 8000.0f, 0.15336f, 0.02f, kProbeBeam},
    {3, 300, 0.3f, 0.000613f, 0.5f, 8000.0f, 0.14705f, 0.02f, kProbeBeam},
    {4, 400, 0.4f, 0.000569f, 0.5f, 8000.0f, 0.089483f, 0.02f, kProbeBeam},
};

// Rows 4..11 of "Погружная"; rows 0..3 are those of "Моно-погружная".
constexpr AcousticDnRow kSonarImmersion[] = {
    {4, 400, 0.4f, 0.000569f, 0.5f, 8000.0f, 0.13635f, 0.02f, kProbeBeam},
    {5, 500, 0.5f, 0.000535f, 0.5f, 8000.0f, 0.128585f, 0.02f, kProbeBeam},
    {6, 600, 0.6f, 0.00051f, 0.5f, 8000.0f, 0.122574f, 0.02f, kProbeBeam},
    {7, 700, 0.7f, 0.000511f, 0.5f, 8000.0f, 0.117708f, 0.02f, kProbeBeam},
    {8, 800, 0.8f, 0.000511f, 0.5f, 8000.0f, 0.11365f, 0.02f, kProbeBeam},
    {9, 900, 0.9f, 0.000511f, 0.5f, 8000.0f, 0.110188f, 0.02f, kProbeBeam},
    {10, 1000, 1.0f, 0.000511f, 0.5f, 8000.0f, 0.10718f, 0.02f, kProbeBeam},
    {11, 2000, 2.0f, 0.000511f, 0.5f, 8000.0f, 0.089337f, 0.02f, kProbeBeam},
};

// The default row is the 200 m3/h variant.
constexpr AcousticDnRow kSonarM[] = {
    {0, 50, 0.05f, 0.000163f, 0.1845f, 3999.0f, 0.0644f, 0.016f, kFullBoreBeam},
};
// Returned for SonarM DN50 with range variant 100 instead of the single standard row.
constexpr AcousticDnRow kSonarMDn50Range100{0, 50, 0.05f, 0.000163f, 0.1845f, 3999.0f, 0.0323f, 0.016f, kFullBoreBeam};

constexpr AcousticDnRow kVortexSonarFullBore[] = {
    {0, 50, 0.05f, 0.000163f, 0.1845f, 3999.0f, 0.0884f, 0.02f, kFullBoreBeam},
    {1, 80, 0.08f, 0.000161f, 0.182f, 4110.0f, 0.1015f, 0.0183f, {0.144f, 0.4244f}},
    {2, 100, 0.1f, 0.000161f, 0.182f, 4100.0f, 0.1013f, 0.0204f, {0.185f, 0.384f}},
};
constexpr AcousticDnRow kVortexSonarFullBoreDn50Range100{0, 50, 0.05f, 0.000163f, 0.1845f, 3999.0f, 0.0325f, 0.02f, kFullBoreBeam};

// Rows 11..14 carry the control values of row 10 with their own pipe diameter.
constexpr AcousticDnRow kVortexSonarImmersion[] = {
    {0, 100, 0.1f, 0.00023f, 0.2635f, 2110.0f, 0.1448f, 0.0102f, kProbeBeam},
    {1, 150, 0.15f, 0.0006825f, 0.5f, 3960.0f, 0.14251f, 0.02567f, kProbeBeam},
    {2, 200, 0.2f, 0.0006186f, 0.5f, 3955.0f, 0.15453f, 0.02323f, kProbeBeam},
    {3, 300, 0.3f, 0.0005557f, 0.5f, 3958.7f, 0.148185f, 0.02083f, kProbeBeam},
    {4, 400, 0.4f, 0.000569f, 0.5f, 8000.0f, 0.13635f, 0.02f, kProbeBeam},
    {5, 500, 0.5f, 0.000535f, 0.5f, 8000.0f, 0.128585f, 0.02f, kProbeBeam},
    {6, 600, 0.6f, 0.00051f, 0.5f, 8000.0f, 0.122574f, 0.02f, kProbeBeam},
    {7, 700, 0.7f, 0.000511f, 0.5f, 8000.0f, 0.117708f, 0.02f, kProbeBeam},
    {8, 800, 0.8f, 0.000511f, 0.5f, 8000.0f, 0.11365f, 0.02f, kProbeBeam},
    {9, 900, 0.9f, 0.000511f, 0.5f, 8000.0f, 0.110188f, 0.02f, kProbeBeam},
    {10, 1000, 1.0f, 0.000511f, 0.5f, 8000.0f, 0.10718f, 0.02f, kProbeBeam},
    {11, 1200, 1.2f, 0.000511f, 0.5f, 8000.0f, 0.10718f, 0.02f, kProbeBeam},
    {12, 1400, 1.4f, 0.000511f, 0.5f, 8000.0f, 0.10718f, 0.02f, kProbeBeam},
    {13, 1600, 1.6f, 0.000511f, 0.5f, 8000.0f, 0.10718f, 0.02f, kProbeBeam},
    {14, 1800, 1.8f, 0.000511f, 0.5f, 8000.0f, 0.10718f, 0.02f, kProbeBeam},
    {15, 2000, 2.0f, 0.000511f, 0.5f, 8000.0f, 0.089337f, 0.02f, kProbeBeam},
};

// Lower boundaries (mm) of the size ranges of an own diameter; boundary k selects row k.

//  dn_index, DN, d20 (m), [0] Re, [1] U, [2] Pa, [3] Re, [4] U, [5] Pa, [6] Re, [7] U, [8] Pa, [9] U, [10] U
constexpr VortexDnRow kVortex[] = {
    {0, 50, 0.05f, {5140.0f, 0.23f, 0.0f, 5140.0f, 0.23f, 5.38f, 20200.0f, 0.258f, 0.0f, 35.4f, 35.4f}},
    {1, 80, 0.08f, {4672.0f, 0.12f, 0.0f, 4672.0f, 0.12f, 4.72f, 18670.0f, 0.0f, 0.0f, 44.2f, 44.2f}},
    {2, 100, 0.1f, {5864.0f, 0.1281f, 0.0f, 5864.0f, 0.1281f, 4.72f, 23391.0f, 0.0f, 0.0f, 44.2f, 44.2f}},
    {3, 150, 0.15f, {7050.0f, 0.1021f, 0.0f, 7050.0f, 0.1021f, 4.73f, 28200.0f, 0.0f, 0.0f, 44.02f, 44.02f}},
    {4, 200, 0.2f, {10560.0f, 0.1154f, 0.0f, 10560.0f, 0.1154f, 4.72f, 42200.0f, 0.0f, 0.0f, 44.21f, 44.21f}},
    {5, 300, 0.3f, {15560.0f, 0.1138f, 0.0f, 15560.0f, 0.1138f, 4.74f, 62500.0f, 0.0f, 0.0f, 47.156f, 47.156f}},
};

// Matches dn_index, not position, so a table starting above 0, such as kSonarImmersion at 4, still
// resolves. The row is returned by value.
template <class Row>
std::optional<Row> FindByIndex(std::span<const Row> rows, int dn_index) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.dn_index == dn_index; });
    if (it == rows.end()) return std::nullopt;
    return *it;
}

}  // namespace

std::span<const AcousticDnRow> AcousticRows(AcousticTable table) {
    switch (table) {
        case AcousticTable::SonarFullBore: return kSonarFullBore;
        case AcousticTable::SonarInsert: return kSonarInsert;
        case AcousticTable::SonarMonoImmersion: return kSonarMonoImmersion;
        case AcousticTable::SonarImmersion: return kSonarImmersion;
        case AcousticTable::SonarM: return kSonarM;
        case AcousticTable::VortexSonarFullBore: return kVortexSonarFullBore;
        case AcousticTable::VortexSonarImmersion: return kVortexSonarImmersion;
    }
    // Reached only for a value outside the enumerators; the empty span makes FindByIndex return
    // nothing.
    return {};
}

std::optional<AcousticDnRow> FindAcousticRow(AcousticTable table, int dn_index, std::uint32_t range_variant,
                                             bool four_beams) {
    switch (table) {
        case AcousticTable::SonarFullBore:
            // Checks run in order, each tied to index 0 (DN50) or 2 (DN100). E.g. SonarFullBore,
            // index 0, variant 100 gives Mmax 0.0325 instead of 0.0884.
            if (dn_index == 0 && range_variant == 25) return kSonarFullBoreDn50G25;
            if (dn_index == 0 && range_variant == 100) return kSonarFullBoreDn50Range100;
            if (dn_index == 2 && four_beams) return kSonarFullBoreDn100FourBeams;
            break;
        case AcousticTable::SonarM:
            if (dn_index == 0 && range_variant == 100) return kSonarMDn50Range100;
            break;
        case AcousticTable::VortexSonarFullBore:
            if (dn_index == 0 && range_variant == 100) return kVortexSonarFullBoreDn50Range100;
            break;
        default:
            break;
    }
    // Any combination not caught above, including range variants of tables without variant rows,
    // uses the standard row.
    return FindByIndex(AcousticRows(table), dn_index);
}

std::span<const AcousticDnRow> OwnDiameterSizes(AcousticTable table) {
    // Built once on first call: DN100..DN300 from the mono table, then DN400..DN2000, giving
    // twelve rows whose positions equal their dn_index 0..11.
    static const std::vector<AcousticDnRow> immersion = [] {
        const auto mono = std::span<const AcousticDnRow>(kSonarMonoImmersion).first(4);
        std::vector<AcousticDnRow> rows(mono.begin(), mono.end());
        rows.insert(rows.end(), std::begin(kSonarImmersion), std::end(kSonarImmersion));
        return rows;
    }();
    if (table == AcousticTable::SonarInsert) return kSonarInsert;
    if (table == AcousticTable::SonarImmersion) return immersion;
    return {};
}

// Gives 9 for the insert table and 12 for immersion, so "Другой" follows the last standard size; 0
// for tables without an own diameter.
int OwnDiameterIndex(AcousticTable table) { return static_cast<int>(OwnDiameterSizes(table).size()); }

OwnDiameterRange OwnDiameterRangeOf(AcousticTable table) {
    const auto sizes = OwnDiameterSizes(table);
    if (sizes.empty()) return {};
    // Insert gives 50..600 mm and immersion 100..2000 mm; an empty table gives {0, 0}.
    return {sizes.front().dn_mm, sizes.back().dn_mm};
}

std::string OwnDiameterOutText(AcousticTable table) {
    const OwnDiameterRange range = OwnDiameterRangeOf(table);
    // For the immersion table the message names 100 mm and 2000 mm.
    return "Указанный Dy вне диапазона: " + std::to_string(range.from_mm) + " мм. - " + std::to_string(range.to_mm) + " мм.";
}

std::optional<int> OwnDiameterRow(AcousticTable table, double own_dn_mm) {
    const auto sizes = OwnDiameterSizes(table);
    // The negated comparison also rejects NaN, which fails every comparison; e.g. 40 mm on the
    // insert table gives nothing.
    if (sizes.empty() || !(own_dn_mm >= sizes.front().dn_mm)) return std::nullopt;
    // upper_bound finds the first size above D, and the row before it is the answer. 250 mm finds
    // DN300 at position 5, giving row 4 (DN200); exactly 300 mm gives row 5; anything from 600 mm
    // up gives row 8.
    const auto above = std::upper_bound(sizes.begin(), sizes.end(), own_dn_mm,
                                        [](double mm, const AcousticDnRow& row) { return mm < row.dn_mm; });
    return static_cast<int>(above - sizes.begin()) - 1;
}

std::span<const VortexDnRow> VortexRows() { return kVortex; }

// Vortex rows are found by dn_index the same way; an index outside 0..5 gives nothing.
std::optional<VortexDnRow> FindVortexRow(int dn_index) { return FindByIndex(VortexRows(), dn_index); }

}  // namespace veltor
