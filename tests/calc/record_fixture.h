#pragma once

#include <cstdint>

#include "core/device_info.h"

namespace veltor::test {

struct Flows {
    float por, naim, per, naib;
};

// A record of a family with its error figures and the four flows of its working range (m3/h).
inline DeviceInfo FlowRecord(std::uint8_t type, std::uint8_t modification, Flows q, float err_base, float err_at_min) {
    DeviceInfo rec;
    rec.device_type = type;
    rec.modification = modification;
    rec.sig_digits = 3;
    rec.flow_unit = "м3/ч";
    rec.err_base = err_base;
    rec.err_at_min = err_at_min;
    rec.ranges[0].q_por().value = q.por;
    rec.ranges[0].q_naim().value = q.naim;
    rec.ranges[0].q_per().value = q.per;
    rec.ranges[0].q_naib().value = q.naib;
    return rec;
}

}  // namespace veltor::test
