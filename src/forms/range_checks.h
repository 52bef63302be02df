#pragma once

#include <string_view>

#include "devices/error_params.h"
#include "devices/model_env.h"
#include "forms/main_form.h"
#include "medium/message_sink.h"

namespace veltor {

// Fills form.Device from the window. Fresh: the record is cleared first and the gas-data dialog of
// the medium is opened; false only when that dialog was cancelled. Not fresh: the inputs are read
// again over the record as it stands (gas data and ranges kept), no dialog.
bool BuildDeviceRecord(MainForm& form, Prompter& prompter, bool fresh);

// The working conditions (and, for the range types, both ends of the ranges) against the limits of
// the device and of the property method. False after the message that says why.
bool CheckConditionLimits(MainForm& form, Prompter& prompter);

// Limits of the ГСССД methods at p (MPa) and T (K); the ends are admissible.
bool CheckMr135Limits(Prompter& prompter, float p_mpa, float t_k);
bool CheckMr118Limits(Prompter& prompter, float p_mpa, float t_k);

// Water steam at p (MPa) and T (K): 1 admissible, -1 the temperature, -2 the pressure is not.
int CheckSteamLimits(MainForm& form, Prompter& prompter, float p_mpa, float t_k);

// Runs the device model at the lowest admissible, the working and the highest admissible pressure
// into Device.ranges ([0] the working pressure again, [1..3] the three points) and, for the error at
// a flow, checks the given flow against the rounded Qнаим and Qнаиб. False after a message.
bool CheckFlowRange(MainForm& form, Prompter& prompter);

// The pressure (MPa) and temperature (°C) ranges of device selection against the limits of the
// medium chosen in the selection list.
bool CheckSelectionConditions(MainForm& form, Prompter& prompter, float p_from_mpa, float p_to_mpa,
                              float t_from_c, float t_to_c);

// Pressure limits of the device, kPa.
struct PressureLimits {
    float min_kpa, max_kpa;
};
PressureLimits DeviceLimits(const DeviceInfo& rec);

// A numeric edit as the validation has already accepted it; 0 when it holds no number.
float EditValue(const Edit& edit);

// The pressure (MPa) and temperature (°C) ranges of the window into the record, with their middles.
void ReadConditionRanges(const MainForm& form, DeviceInfo& rec);
// The limits of the property method narrow the device's pressure range, never widen it.
void ApplyMethodLimits(DeviceInfo& rec);
// Decimals of the printed flows Qпор, Qнаим, Qпер, Qнаиб by family, execution and conditions.
void SetFlowDigits(DeviceInfo& rec);

// The medium code of the device's medium list item; kMediumNotAllowed where the device has none.
std::uint8_t MediumCodeOf(int device_type, int modification, int medium_index);

// What the models and the error figures read of the window.
ModelWindow ReadModelWindow(const MainForm& form);
ErrorReadings ReadErrorReadings(const MainForm& form);

// The display side effects of a model run: the compressibility into Edit_Setting_RU and, when
// "CB_GAZStract" is ticked, the medium summary box.
class FormModelObserver final : public ModelObserver {
public:
    FormModelObserver(MainForm& form, Prompter& prompter) : form_(form), prompter_(prompter) {}
    void ShowWorkingCompressibility(double value) override;
    void ShowMediumSummary(const MediumState& state) override;

private:
    MainForm& form_;
    Prompter& prompter_;
};

// The property service's message boxes shown through the window's prompter.
class PrompterMessageSink final : public MessageSink {
public:
    explicit PrompterMessageSink(Prompter& prompter) : prompter_(prompter) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override;

private:
    Prompter& prompter_;
};

// Runs the model of the record's family at (T K, p kPa) in the window's context.
bool RunDeviceModel(MainForm& form, Prompter& prompter, const DeviceInfo& rec, float t_k, float p_kpa);

}  // namespace veltor
