// The calculation of one request of every type but device selection, and the facts of its gas method.
#pragma once

#include "calc/request.h"
#include "calc/result.h"
#include "medium/calc_context.h"
#include "medium/message_sink.h"

namespace veltor {

// One calculation of the request's type (every type but device selection) from the inputs to
// everything that is shown: the record with its ranges and sweep, the texts, the legend and chart,
// the grids. The context is cleared first; messages go to `messages` as they arise. The inputs
// have been validated; the gas data the method needs are in the request.
// What a caller shows of a result beyond its record, texts and tables: the legend and the chart of the
// point types cost most of a calculation, and a batch row prints neither.
struct ResultParts {
    bool legend_and_chart = true;
};
CalculationResult Calculate(const CalculationRequest& request, CalcContext& context, MessageSink& messages,
                            ResultParts parts = {});

// Whether the medium of the request needs gas data, and which: the density data of the natural-gas
// dialog, or the composition of the composition dialog. The medium code is that of the request's
// device and medium list.
bool NeedsGasDensity(const CalculationRequest& request);
bool NeedsGasComposition(const CalculationRequest& request);
std::uint8_t RequestMediumCode(const CalculationRequest& request);
// The medium code whose method computes the gas of the request (a selection's medium as
// ВЕЛТОР-Сонар measures it); the composition of a saved file lists that method's components.
std::uint8_t GasMethodCode(const CalculationRequest& request);
// Whether two requests compute their gas by the same method from the same kind of gas data.
bool SameGasMethod(const CalculationRequest& a, const CalculationRequest& b);

}  // namespace veltor
