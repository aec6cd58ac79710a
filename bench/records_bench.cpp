// Targets: a durable SaveData save + load round trip within 5 ms, also when
// saves come a moment apart as in play (the store's last good copy is then
// written between them, off the frame); a 1,000-row table shaped like the
// detergent stages parsed within 0.5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/records/csv_parser.h"
#include "core/records/master_stage_data.h"
#include "core/records/save_data.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

namespace {

namespace fs = std::filesystem;

// Lives on the same disk as the build, so every commit pays a real sync.
class BenchDataDir {
  public:
    BenchDataDir() {
        std::random_device rd;
        dir_ = fs::current_path() / ("records-bench-" + std::to_string(rd()));
        engine::SaveStore::SetDataDir(dir_);
    }
    ~BenchDataDir() {
        engine::SaveStore::SetDataDir({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

  private:
    fs::path dir_;
};

void BM_SaveDataRoundTrip(benchmark::State& state) {
    BenchDataDir dir;
    template_::SaveData save;
    template_::SaveData loaded;
    int level = 1;
    for (auto _ : state) {
        save.level = level;
        save.stageId = level % 7;
        save.isCleared = (level & 1) != 0;
        if (!save.Save() || !loaded.Load() || loaded.level != level)
            state.SkipWithError("round trip failed");
        level = level % 999 + 1;
    }
}
BENCHMARK(BM_SaveDataRoundTrip)->Unit(benchmark::kMillisecond);

// The frame's share of a save in play: saves come seconds apart, so whatever
// follows a save in the background has finished before the next one.
void BM_SaveDataSpacedSaves(benchmark::State& state) {
    BenchDataDir dir;
    template_::SaveData save;
    int level = 1;
    for (auto _ : state) {
        save.level = level;
        if (!save.Save()) state.SkipWithError("save failed");
        level = level % 999 + 1;
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDataSpacedSaves)->Unit(benchmark::kMillisecond)->Iterations(300);

std::string Game2Table(int rows) {
    std::string csv = "id,minLevel,maxLevel,type1,type2,type3,rate1,rate2,rate3,memo\n";
    for (int i = 1; i <= rows; ++i) {
        const int min = (i - 1) % 999 + 1;
        csv += std::to_string(i) + "," + std::to_string(min) + "," +
               std::to_string(std::min(999, min + 40)) + "," + std::to_string(i % 5 + 1) + "," +
               std::to_string((i + 2) % 5 + 1) + "," + (i % 3 == 0 ? "" : "3") + ",0.5,0.3,0.2," +
               "stage " + std::to_string(i) + "\r\n";
    }
    return csv;
}

void BM_ParseGame2Table(benchmark::State& state) {
    const std::string csv = Game2Table(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto rows = CsvParser::Parse<MasterGame2StageData>(csv);
        if (!rows || rows->size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseGame2Table)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
