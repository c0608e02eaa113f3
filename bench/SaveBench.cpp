// Cost of writing and loading the progression document at a late-game size:
// 4 islands with 10 bots each. Writes are measured with and without fsync.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveDataModel.h"

namespace {

namespace fs = std::filesystem;

// The random suffix gives each benchmark run its own folder, so the remove_all at its end does not
// delete files another run is using.
fs::path MakeFolder() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("drill-save-bench-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

// Gives every benchmark the same content, so the save, serialize and load times refer to one
// document size. The available level is raised three times before islands 0 to 3 are written.
void Fill(game::ProgressionSaveModel& doc) {
    for (int i = 0; i < 3; ++i) doc.IncrementMaxAvailableLevelIdx();
    for (int island = 0; island < 4; ++island) {
        doc.UpdateLevelLayerIdx(island, 40 + island);
        doc.UpdateLevelCarData(island, game::CarProgressionData{5, 4, 6, 3});
        doc.UnlockAndSetCarSkin(island, "Skin" + std::to_string(island));
        doc.SetProgressionRewardEarned(island, game::ELevelProgressionReward::Coins);
        // The same ten names are used on each island, and b % 5 yields the values 0 to 4 twice
        // over.
        for (int b = 0; b < 10; ++b) doc.UpdateLevelBotData(island, game::BotProgressionData("Bot" + std::to_string(b), b % 5));
    }
}

// The three save benchmarks differ only in these two flags; setting up and filling the document
// happen before the timed loop.
void SaveProgression(benchmark::State& state, bool sync, bool syncFolder = false) {
    fs::path folder = MakeFolder();
    game::SaveWriteOptions options;
    options.syncToDisk = sync;
    options.syncFolder = syncFolder;
    {
        game::SaveDataModel store(folder, options);
        store.RegisterSave(std::make_unique<game::ProgressionSaveModel>());
        auto& doc = store.Get<game::ProgressionSaveModel>();
        Fill(doc);
        for (auto _ : state) doc.Save();
        // Taken from the serialized text after the loop, so it is the length of the document's
        // text and not a size read from disk.
        state.counters["bytes"] = static_cast<double>(doc.SerializeToText().size());
    }
    fs::remove_all(folder);
}

void BM_SaveProgressionWithFsync(benchmark::State& state) { SaveProgression(state, true); }
void BM_SaveProgressionWithoutFsync(benchmark::State& state) { SaveProgression(state, false); }
void BM_SaveProgressionWithFileAndFolderFsync(benchmark::State& state) { SaveProgression(state, true, true); }

// Times only turning the document into text. The folder exists because the store needs one, and
// the loop does not call Save.
void BM_SerializeProgression(benchmark::State& state) {
    fs::path folder = MakeFolder();
    {
        game::SaveWriteOptions options;
        options.syncToDisk = false;
        game::SaveDataModel store(folder, options);
        store.RegisterSave(std::make_unique<game::ProgressionSaveModel>());
        auto& doc = store.Get<game::ProgressionSaveModel>();
        Fill(doc);
        for (auto _ : state) benchmark::DoNotOptimize(doc.SerializeToText());
    }
    fs::remove_all(folder);
}

void BM_LoadProgression(benchmark::State& state) {
    fs::path folder = MakeFolder();
    {
        game::SaveWriteOptions options;
        options.syncToDisk = false;
        game::SaveDataModel store(folder, options);
        store.RegisterSave(std::make_unique<game::ProgressionSaveModel>());
        Fill(store.Get<game::ProgressionSaveModel>());
    }
    for (auto _ : state) {
        // A new store in each pass prevents a document already in memory from being measured. The
        // time therefore includes constructing, registering and destroying the store.
        game::SaveDataModel store(folder);
        store.RegisterSave(std::make_unique<game::ProgressionSaveModel>());
        benchmark::DoNotOptimize(store.Get<game::ProgressionSaveModel>().LevelsProgressionData().size());
    }
    fs::remove_all(folder);
}

} // namespace

// The save benchmarks use wall time because waiting for the disk in fsync takes hardly any CPU
// time and would otherwise barely show.
BENCHMARK(BM_SaveProgressionWithFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveProgressionWithoutFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveProgressionWithFileAndFolderFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SerializeProgression)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadProgression)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
