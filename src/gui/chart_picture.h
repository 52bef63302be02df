#pragma once

#include <string>

#include "forms/controls.h"
#include "reports/chart_report.h"

namespace veltor {

// The window's chart drawn offscreen by the chart view and grabbed as a PNG picture for the reports.
class ChartViewPicture final : public ChartPicture {
public:
    explicit ChartViewPicture(const Chart& chart) : chart_(chart) {}
    std::string Png(int width_px, int height_px) const override;

private:
    const Chart& chart_;
};

}  // namespace veltor
