// The vortex bodies (ВЕЛТОР-ВХ7, ВЕЛТОР-Т20): flow limits at a point.
#pragma once

#include "core/device_info.h"
#include "devices/model_env.h"

namespace veltor {

// Flow limits of the vortex body (ВЕЛТОР-ВХ7 and ВЕЛТОР-Т20) at T (K) and p (kPa, absolute) into
// env.ctx.model_flows: Qпор, Qнаим, Qпер, Qнаиб and the second maximum, at the conditions of the
// record (m3/h, or kg/h for the mass flow of steam). False when K cannot be computed at the point
// (the property service has said so) or when the steam table gives no compressibility.
bool ModelVortex(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa);

// Water steam ("Полнопроходной - ДДП" only): limits from the air limits and the steam table.
bool ModelVortexSteam(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa);

// Loads the medium inputs, the control-value codes and the grid of the vortex body.
void SetupVortex(CalcContext& ctx, const DeviceInfo& rec, float t_k, float p_kpa);

// d20 and the eleven control values of the record's size; another index leaves the block as it is.
void LoadVortexDn(CalcContext& ctx, const DeviceInfo& rec);

// The largest of three flows; values equal within the comparison tolerance keep the earlier one.
float Max3(float a, float b, float c);

// Marks all five flows of the last run wet or not when the window's record is water steam.
void CheckWetSteam(ModelEnv& env, float t_k, float p_kpa);

}  // namespace veltor
