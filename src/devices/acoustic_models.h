// The transit-time acoustic families: flow limits at a point from their catalogue rows.
#pragma once

#include <optional>

#include "core/device_info.h"
#include "devices/catalogue.h"
#include "devices/model_env.h"

namespace veltor {

// Flow limits of the transit-time acoustic families at T (K) and p (kPa, absolute) into
// env.ctx.model_flows. False when K cannot be computed at the point (the property service has said
// so) or when the size of the record cannot be loaded (a message says why).
bool ModelSonar(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa);        // ВЕЛТОР-Сонар
bool ModelSonarM(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa);       // ВЕЛТОР-Сонар-М
bool ModelVortexSonar(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa);  // ВЕЛТОР-ВХ7-Сонар

// Loads the medium inputs, the control-value codes and the grid of the transit-time meters.
void SetupAcoustic(CalcContext& ctx, const DeviceInfo& rec, float t_k, float p_kpa);

// The table of the execution that takes an own diameter ("Другой": ВЕЛТОР-Сонар "Врезная" and
// "Погружная"); nothing for the others.
std::optional<AcousticTable> OwnDiameterTable(int device_type, int modification);

// Size loaders: the bore or pipe, the control values and the beams of the record's row. A row the
// table does not list leaves the block as it is and returns true; an own diameter below the first
// size range loads nothing and returns false.
bool LoadSonarFullBore(CalcContext& ctx, const DeviceInfo& rec, int beams);
bool LoadSonarInsert(CalcContext& ctx, const DeviceInfo& rec);
bool LoadSonarImmersion(CalcContext& ctx, const DeviceInfo& rec);
bool LoadSonarMonoImmersion(CalcContext& ctx, const DeviceInfo& rec);
bool LoadSonarMDn(CalcContext& ctx, const DeviceInfo& rec);
bool LoadVortexSonarFullBore(CalcContext& ctx, const DeviceInfo& rec);
bool LoadVortexSonarImmersion(CalcContext& ctx, const DeviceInfo& rec);

}  // namespace veltor
