#pragma once

#include <cstdint>

#include "forms/main_form.h"

namespace veltor {

inline constexpr std::uint8_t kReadOk = 1;
inline constexpr std::uint8_t kReadFailed = 255;

// One numeric edit as read: the value and kReadOk, or 0 and kReadFailed.
struct NumberField {
    float value = 0.0f;
    std::uint8_t status = kReadFailed;
};

// A flow range "от" .. "до" of two edits; the spare values stay -1.
struct FlowPair {
    float from = 0.0f, to = 0.0f;
    float spare1 = -1.0f, spare2 = -1.0f;
    std::uint8_t status = kReadFailed;
};

// The required flow ranges of device selection at the lower and at the upper pressure.
struct BoundFlows {
    float pmin_from = 0.0f, pmin_to = 0.0f, pmax_from = 0.0f, pmax_to = 0.0f;
    std::uint8_t status = kReadFailed;
};

// "Рассчитать": one calculation of the window's type from the inputs to the results.
void Button_CalculateClick(MainForm& form, Prompter& prompter);

// The inputs of every calculation type but device selection. False after the message that says
// why (the offending edit painted red where there is one).
bool ValidateInputs(MainForm& form, Prompter& prompter);

// The "до" ends of the pressure and temperature ranges against the lower ends (K, kPa).
bool ValidateRangeInputs(MainForm& form, Prompter& prompter, float t_from_k, float p_from_kpa);

// Readers of the selection inputs: the text normalised and written back, red when it is no number.
NumberField ReadNumber(Edit& edit);
FlowPair ReadFlowPair(Prompter& prompter, Edit& from, Edit& to);
BoundFlows ReadBoundFlows(MainForm& form, Prompter& prompter);

}  // namespace veltor
