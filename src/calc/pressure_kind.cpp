/*
 * Turns a typed pressure into the absolute pressure the models take and into the texts that echo
 * it. A gauge pressure gets the request's atmospheric pressure added as decimals. An absolute
 * pressure passes through unchanged and has no gauge statement.
 */
#include "calc/pressure_kind.h"

#include "core/decimals.h"
#include "core/number_text.h"

namespace veltor {
namespace {

// The sum of the two numbers as typed, so that 0,4 + 0,101325 is 0,501325 and not its float neighbour.
double AbsoluteDecimal(const CalculationRequest& req, float typed_mpa) {
    if (!req.gauge_pressure) return ShortestDecimal(typed_mpa);
    return ShortestDecimal(typed_mpa) + ShortestDecimal(req.atmospheric_mpa);
}

std::string AbsoluteText(const CalculationRequest& req, float typed_mpa) {
    const double p = AbsoluteDecimal(req, typed_mpa);
    return FormatFixed(p, DecimalsFor(p, 6));
}

}  // namespace

float AbsolutePressure(const CalculationRequest& req, float typed_mpa) {
    // An absolute pressure is returned as typed, not rebuilt from its shortest decimal, so it
    // keeps its exact float value.
    if (!req.gauge_pressure) return typed_mpa;
    return static_cast<float>(AbsoluteDecimal(req, typed_mpa));
}

std::string GaugePressureStatement(const CalculationRequest& req, float typed_mpa) {
    if (!req.gauge_pressure) return {};
    return "Избыточное давление " + ShortestText(typed_mpa) + " МПа (абсолютное " + AbsoluteText(req, typed_mpa) +
           " МПа)";
}

std::string TypedPressureText(const CalculationRequest& req, float typed_mpa) {
    if (!req.gauge_pressure) return "давление P= " + ShortestText(typed_mpa) + " МПа";
    return "избыточное давление P= " + ShortestText(typed_mpa) + " МПа (абсолютное " + AbsoluteText(req, typed_mpa) +
           " МПа)";
}

}  // namespace veltor
