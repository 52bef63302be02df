// A batch of 1000 rows of "Расчет погрешности" (ВЕЛТОР-ВХ7 and ВЕЛТОР-Сонар, air and natural gas
// by ГОСТ 30319.2) on one and on two threads, against one evaluation of the same requests: the
// batch's own cost per row is the difference. The example table's mix of calculation types (every
// type, device selection included) gives the rows per second of a realistic batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "core/number_text.h"
#include "core/safe_file.h"
#include "selection/evaluate.h"

namespace {

using namespace veltor;

// 36 different calculations, repeated to the row count: two families in three sizes each, two media,
// three pressures and temperatures.
InputTable Rows(std::size_t count) {
    InputTable t;
    t.header = {"calculation_type", "device.family", "device.modification", "device.dn", "medium",
                "conditions", "pressure_mpa", "temperature_c", "setting", "gas_density.density_kg_m3",
                "gas_density.nitrogen_pct", "gas_density.carbon_dioxide_pct"};
    const char* const kDn[] = {"80", "100", "150"};
    const char* const kP[] = {"0,3", "0,5", "1,2"};
    const char* const kT[] = {"5", "20", "-10"};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = i % 36;
        const bool gas = k % 2 == 1;
        const bool sonar = (k / 2) % 2 == 1;
        std::vector<std::string> row = {
            "error_at_flow",
            sonar ? "ВЕЛТОР-Сонар" : "ВЕЛТОР-ВХ7",
            sonar ? "Полнопроходная" : "Полнопроходной - ППС",
            kDn[(k / 4) % 3],
            gas ? (sonar ? "газ природный, Метод расчета ГОСТ 30319.2-2015" : "Газ природный, Метод расчета ГОСТ30319.2-2015")
                : (sonar ? "воздух" : "Воздух"),
            "standard",
            kP[k % 3],
            kT[(k / 12) % 3],
            "400",
            gas ? "0,68" : "",
            gas ? "1,5" : "",
            gas ? "0,8" : ""};
        t.rows.push_back(std::move(row));
        t.row_numbers.push_back(static_cast<int>(i) + 2);
    }
    return t;
}

std::vector<RowRequest> Requests(std::size_t count) { return MakeRowRequests(Rows(count), std::nullopt); }

void BatchOnThreads(benchmark::State& state) {
    SetDecimalSeparator(',');
    const auto requests = Requests(1000);
    for (const auto& r : requests)
        if (!r.request) state.SkipWithError(r.refusal.c_str());
    for (auto _ : state) {
        BatchProgress progress;
        auto outcomes = RunBatch(requests, static_cast<int>(state.range(0)), ',', progress);
        benchmark::DoNotOptimize(outcomes);
        if (outcomes[0] && !outcomes[0]->refusal.empty()) state.SkipWithError(outcomes[0]->refusal.c_str());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}

// The same 36 calculations evaluated one after another, as the window's press and every row do.
void EvaluateAlone(benchmark::State& state) {
    SetDecimalSeparator(',');
    const auto requests = Requests(36);
    CalcContext ctx;
    Interaction nobody;
    class Quiet final : public MessageSink {
        void Message(std::string_view, std::string_view, MessageIcon) override {}
    } quiet;
    std::size_t i = 0;
    for (auto _ : state) {
        if (!requests[i].request) state.SkipWithError("not read");
        const Evaluation e = Evaluate(*requests[i].request, ctx, quiet, nobody);
        benchmark::DoNotOptimize(e.result.Device.ranges);
        i = (i + 1) % requests.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The rows of the example table (every calculation type) repeated to 200 rows.
void ExampleMix(benchmark::State& state) {
    SetDecimalSeparator(',');
    std::string error;
    const auto table = ReadInputTable(VELTOR_EXAMPLE_BATCH, error);
    if (!table) {
        state.SkipWithError(error.c_str());
        return;
    }
    InputTable repeated{table->header, {}, {}};
    for (std::size_t i = 0; i < 200; ++i) {
        repeated.rows.push_back(table->rows[i % table->rows.size()]);
        repeated.row_numbers.push_back(static_cast<int>(i) + 2);
    }
    const auto requests = MakeRowRequests(repeated, std::nullopt);
    for (auto _ : state) {
        BatchProgress progress;
        auto outcomes = RunBatch(requests, static_cast<int>(state.range(0)), ',', progress);
        benchmark::DoNotOptimize(outcomes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 200);
}

BENCHMARK(BatchOnThreads)->Name("BM_Batch1000Rows/threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EvaluateAlone)->Name("BM_EvaluateSameInputs")->Unit(benchmark::kMicrosecond);
BENCHMARK(ExampleMix)->Name("BM_ExampleMix200Rows/threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
