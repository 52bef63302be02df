// The characteristic flows of one model run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace veltor {

// One flow of a model run with the wet-steam mark of water steam found below saturation.
struct FlowEntry {
    float value = 0.0f;
    std::uint8_t wet_steam = 0;

    friend bool operator==(const FlowEntry&, const FlowEntry&) = default;
};

// Flow limits of one model run: Qпор, Qнаим, Qпер, Qнаиб, the second maximum and K = Z/Zst at the
// working point. The same layout is kept four times in a record's range-check results.
struct ModelFlows {
    static constexpr std::size_t kEntries = 5;
    enum Index : std::size_t { kQPor = 0, kQNaim = 1, kQPer = 2, kQNaib = 3, kQNaib2 = 4 };

    std::array<FlowEntry, kEntries> entries{};
    float k_work = 0.0f;

    FlowEntry& q_por() { return entries[kQPor]; }
    FlowEntry& q_naim() { return entries[kQNaim]; }
    FlowEntry& q_per() { return entries[kQPer]; }
    FlowEntry& q_naib() { return entries[kQNaib]; }
    FlowEntry& q_naib2() { return entries[kQNaib2]; }
    const FlowEntry& q_por() const { return entries[kQPor]; }
    const FlowEntry& q_naim() const { return entries[kQNaim]; }
    const FlowEntry& q_per() const { return entries[kQPer]; }
    const FlowEntry& q_naib() const { return entries[kQNaib]; }
    const FlowEntry& q_naib2() const { return entries[kQNaib2]; }

    friend bool operator==(const ModelFlows&, const ModelFlows&) = default;
};

}  // namespace veltor
