#include "devices/error_params.h"

#include <cmath>

#include "core/compare.h"

namespace veltor {
namespace {

struct ErrorPair {
    float base, at_min;
};

// ВЕЛТОР-Сонар "Полнопроходная" and Сонар-М by beam item ("1", "2", "4", none):
// [beams][повышенная РУ, повышенная СУ, обычная РУ, обычная СУ]
constexpr ErrorPair kFullBorePairs[4][4] = {
    {{0.8f, 4.0f}, {0.9f, 4.5f}, {0.9f, 4.5f}, {1.0f, 5.0f}},
    {{0.6f, 2.5f}, {0.75f, 3.0f}, {0.8f, 3.0f}, {1.0f, 3.5f}},
    {{0.5f, 1.5f}, {0.65f, 2.0f}, {0.6f, 2.0f}, {0.7f, 2.5f}},
    {{0.55f, 2.0f}, {0.7f, 2.5f}, {0.7f, 2.5f}, {0.8f, 3.0f}},
};

// ВЕЛТОР-Сонар "Врезная" by beam item: [beams][РУ, СУ]
constexpr ErrorPair kInsertPairs[4][2] = {
    {{1.2f, 6.5f}, {1.5f, 7.0f}},
    {{1.1f, 4.5f}, {1.25f, 5.0f}},
    {{0.75f, 3.5f}, {0.9f, 3.0f}},
    {{0.9f, 4.0f}, {1.0f, 4.0f}},
};

// The row of the figures of a beam count: one, two, four beams, then the row of none given.
int BeamRow(int beams) { return beams == 1 ? 0 : beams == 2 ? 1 : beams == 4 ? 2 : 3; }

void Apply(DeviceInfo& rec, ErrorPair pair) {
    rec.err_base = pair.base;
    rec.err_at_min = pair.at_min;
}

}  // namespace

void SetErrorParams(const ErrorOptions& window, DeviceInfo& rec) {
    const bool su = rec.standard_conditions == 1;
    switch (rec.device_type) {
        case kSonar: {
            rec.flow_unit = kFlowUnitVolume;
            const int beams = BeamRow(window.beams);
            if (rec.modification == kSonarFullBore) {
                const int column = (rec.accuracy_group == 1 ? 0 : 2) + (su ? 1 : 0);
                Apply(rec, kFullBorePairs[beams][column]);
            } else if (rec.modification == kSonarInsert) {
                Apply(rec, kInsertPairs[beams][su ? 1 : 0]);
            } else {
                Apply(rec, su ? ErrorPair{1.8f, 7.0f} : ErrorPair{1.4f, 6.5f});
            }
            break;
        }
        case kSonarM:
            break;  // the record builder has set the one-beam pair
        case kVortex:
            if (su) {
                Apply(rec, window.fine_class ? ErrorPair{0.7f, 2.5f} : ErrorPair{1.0f, 2.5f});
            } else {
                Apply(rec, window.fine_class ? ErrorPair{0.6f, 2.0f} : ErrorPair{0.9f, 2.0f});
            }
            break;
        case kVortexSonar:
            if (window.modification == kVortexSonarFullBore) {
                rec.err_base = su ? 1.0f : 0.9f;
                if (rec.dn_index == 0) {
                    rec.err_at_min = su ? 5.0f : 4.5f;
                } else {
                    rec.err_at_min = su ? 3.5f : 3.0f;
                }
            } else {
                Apply(rec, su ? ErrorPair{1.5f, 7.0f} : ErrorPair{1.2f, 6.8f});
            }
            break;
        case kT20:
            Apply(rec, {1.0f, 3.0f});
            break;
        default:
            break;
    }
}

AdditionalErrors AdditionalErrorParts(const ErrorOptions& window, const DeviceInfo& rec) {
    AdditionalErrors parts;
    if (rec.device_type == kSonar) {
        // 255 (both groups of a selection candidate) counts as the ordinary group here.
        if (rec.accuracy_group > 0 && rec.accuracy_group != kBothAccuracyGroups) {
            if (rec.dn_index == 1) parts.size = 0.15;
            if (rec.dn_index == 3) parts.size = 0.1;
        } else if (rec.accuracy_group == 0 && rec.dn_index == 0) {
            parts.size = 0.3;
        }
    }

    const double a1 = (20.0 - window.t_ambient_from) * 0.1 * 0.15;
    const double a2 = (20.0 - window.t_ambient_to) * 0.1 * 0.15;
    const double b1 = (20.0 - window.t_ambient_from) * 0.002 * 3;
    const double b2 = (20.0 - window.t_ambient_to) * 0.002 * 3;
    // The worst end of the range, whichever side of 20 °C it lies: a device at 40 °C is as far off
    // its calibration as one at 0 °C. (The larger signed value would leave a range above 20 °C
    // with its nearer end, 20...50 °C with none at all.)
    parts.ambient_a = GreaterThan(std::fabs(a1), std::fabs(a2)) ? std::fabs(a1) : std::fabs(a2);
    parts.ambient_b = GreaterThan(std::fabs(b1), std::fabs(b2)) ? std::fabs(b1) : std::fabs(b2);
    if (rec.device_type != kSonar || rec.dn_index < 3) parts.ambient_b = 0.0;
    return parts;
}

float CombineErrors(const ErrorOptions& window, Combine mode, bool addition, float delta, const DeviceInfo& rec) {
    if (!window.standard_conditions) return -1.0f;
    const AdditionalErrors p = AdditionalErrorParts(window, rec);
    const double others =
        p.fixed * p.fixed + p.size * p.size + p.ambient_a * p.ambient_a + p.ambient_b * p.ambient_b;
    double d = delta;
    if (mode == Combine::kTakeOut) {
        if (addition) d -= p.addition;
        const double r = d * d - others;
        return static_cast<float>(r > 0 ? std::sqrt(r) : r);
    }
    double r = std::sqrt(d * d + others);
    if (addition) r += p.addition;
    return static_cast<float>(r);
}

}  // namespace veltor
