#pragma once

#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "calc/calc_run.h"

namespace veltor::test {

// One calculation run on a request the test fills in, its messages recorded, numbers printed with
// the comma.
class CalcRunTest : public ::testing::Test {
protected:
    SeparatorGuard comma{','};
    CalculationRequest req;
    CalcContext ctx;
    RecordingSink sink;
    CalculationResult out;
    CalcRun run{req, ctx, sink, out};
};

}  // namespace veltor::test
