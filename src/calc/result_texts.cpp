#include "calc/result_texts.h"

#include <algorithm>
#include <cmath>

#include "core/compare.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "calc/error_characteristic.h"
#include "calc/record_builder.h"

namespace veltor {

namespace {

constexpr unsigned kRed = 0xFF0000;


bool Wet(const DeviceInfo& rec, ModelFlows::Index i) { return rec.ranges[0].entries[i].wet_steam != 0; }

bool AnyWet(const DeviceInfo& rec) {
    for (auto i : {ModelFlows::kQPor, ModelFlows::kQNaim, ModelFlows::kQPer, ModelFlows::kQNaib})
        if (Wet(rec, i)) return true;
    return false;
}

// Keeps the series in ascending order of flow; a point at the flow of earlier ones goes after them.
void AddPoint(std::vector<ChartPoint>& series, double x, double y, unsigned colour, std::string label = {}) {
    const auto at = std::upper_bound(series.begin(), series.end(), x,
                                     [](double v, const ChartPoint& p) { return v < p.x; });
    series.insert(at, ChartPoint{x, y, std::move(label), colour});
}

// Acoustic families: the sweep starts at Qпор, or at half of it when Qпор lies below Qнаим, and the
// characteristic gets its point at Qнаим after the sweep.
// ВЕЛТОР-ВХ7: the sweep starts at Qпор with only the marker below Qнаим.
void SweepFromThreshold(Chart& chart, const DeviceInfo& rec, const CharacteristicFlows& f, const ErrorFunction& error,
                        double step, double tail) {
    const bool vortex = rec.device_type == kVortex;
    const double s = vortex || NearlyEqual(f.q_por, f.q_naim) ? f.q_por : f.q_por / 2.0;
    // A threshold close to the minimum flow shares its label, in flow units by the size.
    const double close = rec.dn_index <= 2 ? 5.0 : 11.0;
    const std::string start_label = vortex ? (LessThan(f.q_naim - f.q_por, close) ? "A,B" : "A")
                                           : (NearlyEqual(s, f.q_naim) ? "A,B" : "A");
    const unsigned marker_colour = vortex ? kRed : kSeries1Colour;
    // Each flow is named once: a threshold that already carries B leaves the point at Qнаим unnamed.
    const bool b_named = start_label == "A,B";
    int n = 0;
    for (long i = 0;; ++i) {
        const double x = s + static_cast<double>(i) * step;
        if (!AtMost(x, f.q_naib)) break;
        if (vortex && LessThan(x, f.q_naim)) {
            if (i == 0) {
                AddPoint(chart.Series1, x, 0.0, marker_colour, start_label);
                n = 1;
            }
            continue;
        }
        const double y = error(rec, static_cast<float>(x));
        if (y <= 0.0) continue;   // 0 adds nothing; -1 is no error at all
        if (!LessThan(x, f.q_naim) && LessThan(x, tail)) AddPoint(chart.SeriesError, x, y, kRed);
        if (i == 0) {
            AddPoint(chart.Series1, x, 0.0, marker_colour, start_label);
            n = 1;
        }
        if (!NearlyEqual(f.q_naim, f.q_per)) {
            if (!LessThan(x, f.q_naim) && n == 1) {
                AddPoint(chart.SeriesError, x, y, kRed, b_named ? "" : "B");
                n = 2;
            }
            if (!LessThan(x, f.q_per) && n == 2) {
                AddPoint(chart.SeriesError, x, y, kRed, "C");
                n = 3;
            }
        } else if (!LessThan(x, f.q_naim) && n == 1) {
            AddPoint(chart.SeriesError, x, y, kRed, b_named ? "C" : "B,C");
            n = 3;
        }
        if (!LessThan(x, tail) && n == 3) {
            AddPoint(chart.SeriesError, x, y, kRed, "D");
            n = 4;
        }
    }
    if (!vortex) {
        const double y = error(rec, static_cast<float>(f.q_naim));
        if (y > 0.0) AddPoint(chart.SeriesError, f.q_naim, y, kRed);
    }
}

// ВЕЛТОР-Т20: the sweep starts at Qнаим, labelled B as in the legend; the end is labelled D.
void SweepFromMinimum(Chart& chart, const DeviceInfo& rec, const CharacteristicFlows& f, const ErrorFunction& error,
                      double step, double tail) {
    const double s = f.q_naim;
    int n = 0;
    for (long i = 0;; ++i) {
        const double x = s + static_cast<double>(i) * step;
        if (!AtMost(x, f.q_naib)) break;
        const double y = error(rec, static_cast<float>(x));
        if (y <= 0.0) continue;
        if (i == 0) {
            AddPoint(chart.SeriesError, x, y, kRed, "B");
            if (NearlyEqual(f.q_naim, f.q_per)) n = 1;
        }
        if (!NearlyEqual(f.q_naim, f.q_per) && n == 0 && NearlyEqual(y, rec.err_base)) {
            AddPoint(chart.SeriesError, x, y, kRed);
            n = 1;
        }
        if (LessThan(x, tail)) AddPoint(chart.SeriesError, x, y, kRed);
        if (!LessThan(x, tail) && n == 1) {
            AddPoint(chart.SeriesError, x, y, kRed, "D");
            n = 2;
        }
    }
}

}  // namespace

std::string AbbreviationLine(const DeviceInfo& rec) {
    if (!AnyWet(rec)) return "Сокращения: РУ - рабочие условия, СУ - стандартные условия.";
    return "Сокращения: РУ - рабочие условия, СУ - стандартные условия, * - влажный пар.";
}

std::optional<std::string> ShowRangeTexts(CalcRun& run) {
    if (!run.req.show_flow_ranges) return std::nullopt;
    const DeviceInfo& rec = run.out.Device;
    const CharacteristicFlows f = RoundedFlows(rec);
    const bool marks = rec.device_type == kVortex || rec.device_type == kT20;
    const auto flow = [&](double q, ModelFlows::Index i) { return FlowText(rec, q, marks && Wet(rec, i)); };
    const std::string conditions = "\n\rпри\n\rP абс.= " + FormatFixed(rec.p_work / 1000.0, 6) + " MПа." +
                                   "\n\rT газа= " + FormatFixed(static_cast<double>(rec.t_work) - 273.15, 2) +
                                   " град. С.";
    std::string text;
    if (rec.device_type == kT20) {
        text = "Q наим.= " + flow(f.q_naim, ModelFlows::kQNaim) + ";\n\rQ наиб.= " + flow(f.q_naib, ModelFlows::kQNaib) +
               ";" + conditions;
    } else {
        const bool acoustic = rec.device_type == kSonar || rec.device_type == kSonarM;
        text = "Q пор.= " + flow(f.q_por, ModelFlows::kQPor) + (acoustic ? ";\n\r Q наим.= " : ";\n\rQ наим.= ") +
               flow(f.q_naim, ModelFlows::kQNaim) + ";\n\rQ перех.= " + flow(f.q_per, ModelFlows::kQPer) +
               ";\n\rQ наиб.= " + flow(f.q_naib, ModelFlows::kQNaib) + ";" + conditions;
    }
    run.Say("Диапазоны измеряемых расходов!", text, MessageIcon::kInformation);
    if (!marks) return std::nullopt;
    return AbbreviationLine(rec);
}

double ChartDivisor(const DeviceInfo& rec, double q_naib) {
    const double p = rec.p_work;
    const bool working = rec.standard_conditions == 0;
    const auto acoustic_standard = [&]() {
        if (AtMost(p, 500.0)) return 30.0;
        if (AtMost(q_naib, 400.0)) return 1.0;
        if (AtMost(q_naib, 1000.0)) return 5.0;
        if (AtMost(q_naib, 3000.0)) return 20.0;
        if (AtMost(q_naib, 6000.0)) return 30.0;
        return 40.0;
    };
    switch (rec.device_type) {
        case kVortex:
            if (working) {
                if (LessThan(p, 100.0)) return 1.0;
                return LessThan(q_naib, 500.0) ? 10.0 : 20.0;
            }
            if (LessThan(p, 500.0)) {
                if (AtMost(q_naib, 200.0)) return 30.0;
                if (AtMost(q_naib, 1000.0)) return 1.0;
                return 5.0;
            }
            return acoustic_standard();
        case kT20:
            if (AtMost(q_naib, 400.0)) return 1.0;
            if (AtMost(q_naib, 1000.0)) return 5.0;
            if (AtMost(q_naib, 6000.0)) return 15.0;
            return 40.0;
        default:
            if (working) return LessThan(p, 500.0) ? 50.0 : 40.0;
            return acoustic_standard();
    }
}

std::string ShowLegendAndChart(CalculationResult& out, const DeviceInfo& rec, const ErrorFunction& error) {
    const CharacteristicFlows f = RoundedFlows(rec);
    const bool t20 = rec.device_type == kT20;

    RichText& legend = out.legend;
    legend.visible = true;
    legend.Clear();
    legend.Add(" Условные обозначения:");
    legend.Add("");
    if (!t20) legend.Add(" А = Q пор.: " + FlowText(rec, f.q_por, Wet(rec, ModelFlows::kQPor)));
    legend.Add(" B = Q наим.: " + FlowText(rec, f.q_naim, Wet(rec, ModelFlows::kQNaim)));
    if (!t20) legend.Add(" C = Q перех.: " + FlowText(rec, f.q_per, Wet(rec, ModelFlows::kQPer)));
    legend.Add(" D = Q наиб.: " + FlowText(rec, f.q_naib, Wet(rec, ModelFlows::kQNaib)));
    if (!t20) legend.bold_lines = {0};

    Chart& chart = out.chart;
    chart.SeriesError.clear();
    chart.Series1.clear();
    const double divisor = ChartDivisor(rec, f.q_naib);
    const double x_max = (f.q_naib - f.q_per) / divisor + f.q_per;
    const double step = 0.001 * x_max;
    chart.x_max = x_max;
    chart.y_max = static_cast<double>(rec.err_at_min) + 1.0;
    // The axes name their quantities and units; a flow axis compressed above Qпер says so, as the
    // report's axis does.
    chart.x_title = "Q, " + (rec.flow_unit == kFlowUnitMass ? std::string(kFlowUnitMass) : std::string("м³/ч")) +
                    (divisor > 1.0 ? ". Значение Qнаиб. условно не показано." : "");
    chart.y_title = "δ, %";
    // Without flows there is nothing to sweep.
    if (std::isfinite(step) && step > 0.0 && error) {
        const double tail = x_max - 40.0 * step;
        if (t20)
            SweepFromMinimum(chart, rec, f, error, step, tail);
        else
            SweepFromThreshold(chart, rec, f, error, step, tail);
    }
    // The compressed part of the axis lies on the flat end of the characteristic, between Qпер and
    // the point D that stands for Qнаиб; the break is drawn there and the axis ends at Qнаиб.
    if (divisor > 1.0)
        for (const ChartPoint& p : chart.SeriesError)
            if (p.label == "D" && p.x > f.q_per) {
                chart.x_end = p.x;
                chart.q_end = f.q_naib;
                chart.x_break = f.q_per + 0.8 * (p.x - f.q_per);
                chart.end_label = FormatFixed(f.q_naib, DecimalsForSignificant(f.q_naib, rec.sig_digits));
            }
    return AbbreviationLine(rec);
}

void MarkCalculatedPoint(Chart& chart, double q, double error, std::string label) {
    if (!(q > 0.0) || !(error > 0.0) || chart.SeriesError.empty()) return;
    chart.SeriesUser.push_back({chart.ChartX(q), error, std::move(label), kUserPointColour});
}

std::string ShowLegendAndChart(CalcRun& run, const DeviceInfo& rec) {
    const ErrorOptions window = ErrorOptionsOf(run.req);
    const CharacteristicFlows flows = RoundedFlows(rec);
    // The chart plots the record it was given: its rounded flows are worked out once for the sweep.
    return ShowLegendAndChart(run.out, rec, [window, flows, &rec](const DeviceInfo& r, float q) {
        return &r == &rec ? ErrorAtFlow(window, r, flows, q) : ErrorAtFlow(window, r, q);
    });
}

std::string VisibleLine(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r' || c == '\n') {
            // A pair of different break characters is one break.
            if (i + 1 < line.size() && (line[i + 1] == '\r' || line[i + 1] == '\n') && line[i + 1] != c) ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

std::string VisibleText(const RichText& text) {
    std::string out;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (i) out += '\n';
        out += VisibleLine(text.lines[i]);
    }
    return out;
}

}  // namespace veltor
