// The working blocks of one calculation: medium inputs, tables and the gas set up.
#pragma once

#include <array>
#include <functional>

#include "core/device_block.h"
#include "core/model_flows.h"
#include "medium/gas_method.h"
#include "medium/medium_types.h"
#include "medium/message_sink.h"

namespace veltor {

using GasMethodLookup = std::function<const GasMethod*(MediumCode)>;

// The set-up of one gas by one method and what it wrote into the inputs and the record.
struct KeptGasSetup {
    const GasMethod* method = nullptr;
    MediumInputs gas;            // the inputs it was made from; the grids and the sum are not compared
    GasSetup setup;
    MediumRecord constants;      // name, rho_st, r_gas and k_adiabatic as the set-up wrote them
    float composition_sum = 0.0f;

    bool Fits(const GasMethod* m, const MediumInputs& in) const {
        return method != nullptr && method == m && gas.medium_code == in.medium_code &&
               gas.composition_basis == in.composition_basis && gas.gas_density_st == in.gas_density_st &&
               gas.gas_composition == in.gas_composition;
    }
};

// The working state of one calculation, shared by the device models and the property service:
// the device block, the medium inputs, the current medium record, the medium state of the last
// point, the slot flows and the flow limits of the last model run. Every calculation clears it
// and every model run overwrites it; two calculations in two contexts do not meet.
struct CalcContext {
    DeviceBlock e_uzv;
    MediumInputs inputs;
    MediumRecord CurrentMedium;
    MediumState medium_state;                           // the block of the last EvaluateMediumAt
    std::array<float, kControlSlots> kontr_q_ru{};     // flow per slot at working conditions, m3/h
    std::array<float, kControlSlots> kontr_q_su{};     // flow per slot at standard conditions, m3/h
    ModelFlows model_flows;
    // The gas method of the current medium stopped with its calculation error (it has been shown):
    // nothing is computed from this medium until it is selected again.
    bool medium_failed = false;

    // Connections, kept by Clear(): the message boxes (none shown when null) and the gas methods.
    MessageSink* messages = nullptr;
    GasMethodLookup gas_method_for = &GasMethodFor;

    // The set-up of the last gas, also kept by Clear(): the property service uses it only for the
    // method and gas it was made for and replaces it when either changes.
    KeptGasSetup gas_setup;

    // Clears the working state before a calculation, as the Calculate command does.
    void Clear() {
        e_uzv = {};
        inputs = {};
        CurrentMedium = {};
        medium_state = {};
        kontr_q_ru = {};
        kontr_q_su = {};
        model_flows = {};
        medium_failed = false;
    }
};

}  // namespace veltor
