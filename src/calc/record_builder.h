// Building the device record of a request and running the device models over it.
#pragma once

#include <array>
#include <cstdint>

#include "calc/calc_run.h"
#include "calc/lists.h"
#include "calc/validate.h"
#include "devices/error_params.h"
#include "devices/model_env.h"

namespace veltor {

// Fills out.Device from the request. Fresh: the record is cleared first and takes the gas data of
// the request. Not fresh: the inputs are written again over the record as it stands (gas data and
// ranges kept).
void BuildDeviceRecord(CalcRun& run, bool fresh);

// The working conditions (and, for the range types, both ends of the ranges) against the limits of
// the device, of the property method and of water steam. False after the message that says why.
bool CheckConditionLimits(CalcRun& run);

// Water steam at a point of the run, its maxima before its minima; a point above a maximum clears the
// results of the calculation before.
SteamLimit CheckSteamLimits(CalcRun& run, const ConditionPoint& point);

// Runs the device model at the lowest admissible, the working and the highest admissible pressure
// into Device.ranges ([0] the working pressure again, [1..3] the three points) and, for the error at
// a flow, checks the given flow against the rounded Qнаим and Qнаиб. False after a message.
bool CheckFlowRange(CalcRun& run);

// Pressure limits of the device, kPa.
struct PressureLimits {
    float min_kpa, max_kpa;
};
PressureLimits DeviceLimits(const DeviceInfo& rec);

// The pressure (MPa) and temperature (°C) ranges of the request into the record, with their middles.
void ReadConditionRanges(const CalculationRequest& req, DeviceInfo& rec);
// The limits of the property method narrow the device's pressure range, never widen it.
void ApplyMethodLimits(DeviceInfo& rec);
// Decimals of the printed flows Qпор, Qнаим, Qпер, Qнаиб by family, execution and conditions.
void SetFlowDigits(DeviceInfo& rec);
// The gas data of the request into the record, in the layout of its medium code.
void ApplyGasData(const CalculationRequest& req, DeviceInfo& rec);

// What the models and the error figures read of the request.
ModelOptions ModelOptionsOf(const CalcRun& run);
ErrorOptions ErrorOptionsOf(const CalculationRequest& req);

// Runs the model of the record's family at (T K, p kPa) in the run's context.
bool RunDeviceModel(CalcRun& run, const DeviceInfo& rec, float t_k, float p_kpa);

}  // namespace veltor
