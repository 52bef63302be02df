// The figures of a selection's fitting devices, side by side.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/error_budget.h"

namespace veltor {

// The fitting devices of a selection side by side: what each measures at the lower and at the upper
// pressure of the range and how well it covers the required flows. Flows at standard conditions
// (m3/h) over the temperature range (the narrower of the two ends: the larger Qнаим and Qпер, the
// smaller Qнаиб), errors in % with the additional errors when they are counted.
struct CandidateFigures {
    std::string device;      // the line of the candidate list
    int device_type = -1;
    int modification = -1;
    int dn_mm = 0;
    int beams = 0;           // 0 where the device has no beam count
    struct AtPressure {
        float p_mpa = 0.0f;  // absolute
        float q_naim = -1.0f, q_per = -1.0f, q_naib = -1.0f;
        // The error at the lower and at the upper required flow; -1 where it is not defined.
        float error_from = -1.0f, error_to = -1.0f;
        // The error against flow from Qнаим to Qнаиб, as the device states it there; a flow just
        // below Qпер and Qпер itself both stand, where the addition below Qпер makes a step.
        struct Point {
            float q = 0.0f, error = 0.0f;
            friend bool operator==(const Point&, const Point&) = default;
        };
        std::vector<Point> curve;
    };
    AtPressure low, high;
    // How far the required flows lie inside the flows measured at the required error: the smallest
    // of the four relative gaps, %; 0 where a required flow is just at the edge.
    float margin_pct = 0.0f;
    // The temperature of the range at which the device measures least at the upper pressure: where
    // the upper required flow is hardest to reach, and where an opened candidate is calculated.
    float t_upper_c = 0.0f;
    // The required error taken apart for this device (its size and family fix δd, A and B), with
    // the flows of its characteristic at the upper pressure.
    ErrorBudget required;
};

// What the candidates are compared against: the required flows at the lower pressure (from, to)
// and at the upper one, the required error (%) and the unit of the flows.
struct ComparedFlows {
    std::array<double, 4> bound_flows{};
    float required_error = 0.0f;
    std::string flow_unit;
};

}  // namespace veltor
