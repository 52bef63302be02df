/*
 * Runs one calculation of any type but device selection, and tells which gas data and gas method a
 * request's medium needs. Calculate wraps the caller's sink in a KeepingSink so that each message
 * is also stored in the result, clears the context, and hands one CalcRun (request, context, sink,
 * result) to every step. The steps run in a fixed order: the device record, the checks that can
 * end the run early, the record again, the figures of the request's type, the tables, the chart
 * and the gauge-pressure statements.
 */
#include "calc/calculate.h"

#include "calc/calc_run.h"
#include "calc/error_budget.h"
#include "calc/error_characteristic.h"
#include "calc/lists.h"
#include "calc/pressure_kind.h"
#include "calc/record_builder.h"
#include "calc/result_grids.h"
#include "calc/result_texts.h"
#include "calc/sweeps.h"
#include "calc/validate.h"
#include "core/number_text.h"

namespace veltor {

std::uint8_t RequestMediumCode(const CalculationRequest& req) {
    return req.medium;
}

bool NeedsGasDensity(const CalculationRequest& req) {
    const std::uint8_t code = RequestMediumCode(req);
    // Gas density is needed for GERG-91 with any device, and for NX19 only with the vortex-sonar
    // device.
    return code == kMediumGerg91 || (req.device_type == kVortexSonar && code == kMediumNx19);
}

bool NeedsGasComposition(const CalculationRequest& req) {
    const std::uint8_t code = RequestMediumCode(req);
    // Every code from kMediumPetroleumVnic to kMediumMr118, both included, counts as a composition
    // medium.
    return code >= kMediumPetroleumVnic && code <= kMediumMr118;
}

std::uint8_t GasMethodCode(const CalculationRequest& r) {
    // A selection's medium is mapped to the code the kSonar, kSonarFullBore pair would use; any
    // other request keeps its own medium code.
    return r.type == SelectDevice ? SelectionMediumCode(kSonar, kSonarFullBore, r.medium) : RequestMediumCode(r);
}

bool SameGasMethod(const CalculationRequest& a, const CalculationRequest& b) {
    // A selection and a non-selection request never count as the same method, even when their
    // codes are equal.
    return (a.type == SelectDevice) == (b.type == SelectDevice) && GasMethodCode(a) == GasMethodCode(b);
}

CalculationResult Calculate(const CalculationRequest& req, CalcContext& ctx, MessageSink& shown, ResultParts parts) {
    CalculationResult out;
    KeepingSink messages(shown, out.messages);
    out.flow_unit = req.mass_flow ? kFlowUnitMass : kFlowUnitVolume;
    FillEmptyTables(out);
    ctx.Clear();
    CalcRun run{req, ctx, messages, out};

    // The record, the limits of the conditions and the flow ranges at the three pressures.
    BuildDeviceRecord(run, true);
    // If any check fails, the result is returned as it stands, without completed being set here
    // and without any later step running.
    if (!CheckConditionLimits(run) || !CheckTableReach(req, messages, out.marks) ||
        !CheckMediumPhase(req, messages, out.marks) || !CheckFlowRange(run)) return out;
    BuildDeviceRecord(run, false);
    if (const auto abbreviation = ShowRangeTexts(run)) out.abbreviation = *abbreviation;
    // A required error, taken apart into the basic error the device must show.
    if (req.type == FlowAtErrorCalc || IsRangeType(req.type))
        out.budget = RequiredErrorBudget(ErrorOptionsOf(req), out.Device, req.setting, req.additional_errors);

    // The flow and the error the results state, marked on the chart.
    double point_q = -1.0, point_error = -1.0;
    std::string point_label;
    switch (req.type) {
        case ErrorAtFlowCalc: {
            const DeviceInfo copy = out.Device;
            // ErrorAtFlow reads a snapshot of the device that was taken before err_required is
            // overwritten.
            out.Device.err_required = ErrorAtFlow(ErrorOptionsOf(req), copy, copy.flow_given);
            point_error = ShowErrorText(run);
            point_q = copy.flow_given;
            point_label = "Q = " + FlowText(copy, point_q) + "; δ = " + FormatFixed(point_error, 2) + " %";
            break;
        }
        case FlowAtErrorCalc: {
            const DeviceInfo copy = out.Device;
            // The snapshot keeps the device figures fixed while FlowsAtError, which is given run,
            // can still reach out.Device.
            point_q = FlowsAtError(run, copy, copy.err_required);
            point_error = copy.err_required;   // the device's own error that gives the δ asked for
            point_label = "δ ≤ " + ShortestText(static_cast<float>(req.setting)) + " %";
            break;
        }
        case ExternalInputsCalc: {
            SweepErrors(run);
            const DeviceInfo copy = out.Device;
            FillExternalInputsTable(run, copy);
            break;
        }
        default: break;
    }
    // Т20 has no error at standard conditions: its metrological table is the flow-range table.
    const bool t20 = out.Device.device_type == kT20;
    if (req.type == MetrologicalCalc && !t20) ShowErrorTable(run);
    // For Т20 the metrological type shows the range tables instead and flags them as the shown
    // table.
    if (req.type == RangeCheckCalc || (req.type == MetrologicalCalc && t20)) {
        ShowRangeTables(run);
        if (t20) {
            out.error_table_shown = false;
            out.range_table_shown = true;
        }
    }
    if (IsPointType(req.type) && parts.legend_and_chart) {
        BuildDeviceRecord(run, false);
        const DeviceInfo copy = out.Device;
        out.abbreviation = ShowLegendAndChart(run, copy);
        // point_q and point_error stay -1 for every type except error-at-flow and flow-at-error.
        MarkCalculatedPoint(out.chart, point_q, point_error, std::move(point_label));
    }
    // A gauge pressure is stated with the absolute pressure it stands for.
    if (req.gauge_pressure) {
        out.results.Add(GaugePressureStatement(req, req.p_mpa));
        if (IsRangeType(req.type)) out.results.Add(GaugePressureStatement(req, req.p_to_mpa));
    }
    out.completed = true;
    return out;
}

}  // namespace veltor
