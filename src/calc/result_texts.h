// The results text, the legend and the chart of the point calculations.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "calc/calc_run.h"
#include "core/device_info.h"

namespace veltor {

// The line of abbreviations under the results; it explains the "*" of a flow of water steam found
// wet when one of the record's flows is so marked.
std::string AbbreviationLine(const DeviceInfo& rec);

// The flow ranges of Device at its working point in a message box, when "Диапазоны расходов" is
// ticked. Gives the abbreviation line for the families that mark wet steam (ВЕЛТОР-ВХ7 and
// ВЕЛТОР-Т20), nothing otherwise or when no box was shown.
std::optional<std::string> ShowRangeTexts(CalcRun& run);

// The error at a flow that the chart plots.
using ErrorFunction = std::function<float(const DeviceInfo& rec, float q)>;

// The divisor that sets how far beyond Qпер the flow axis of the chart reaches.
double ChartDivisor(const DeviceInfo& rec, double q_naib);

// Fills the legend with the four characteristic flows and the chart with the error characteristic
// of the record swept over flow; gives the abbreviation line. The second form plots ErrorAtFlow at
// the request's conditions.
std::string ShowLegendAndChart(CalculationResult& out, const DeviceInfo& rec, const ErrorFunction& error);
std::string ShowLegendAndChart(CalcRun& run, const DeviceInfo& rec);

// Marks the calculation's own point on a drawn chart, at a flow and an error of the characteristic,
// with the values the results state.
void MarkCalculatedPoint(Chart& chart, double q, double error, std::string label);

// The text of a view as it reads: its lines one under another, every break of a line ("\r",
// "\n\r", "\r\n") a new line.
std::string VisibleText(const RichText& text);
std::string VisibleLine(const std::string& line);

}  // namespace veltor
