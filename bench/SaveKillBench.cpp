// Saving processes killed at random moments, 1,000 times: a child saves a map shaped like the game's (an "en"
// part of about 400 KB) through the save road into the SQLite store again and again, the parent kills it with
// SIGKILL, opens the file as the next run would and reads slot 0. The case's time is the whole run; it fails when
// any run finds slot 0 unreadable or holding another profile than the last one reported saved or the one under
// way, and prints its figures to the error stream.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/PreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "foundation/InvariantNumber.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"
#include "tests/support/JsonSamples.h"
#include "tests/support/SaveKills.h"

namespace {

constexpr int kKills = 1000;
constexpr const char* kSlot = "data_0";

void KilledSaves(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("town_bench_kills_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / engine::SqlitePreferenceStore::kFileName;
    engine::ResourceLoader content(TOWN_CONTENT_DIR);
    engine::ResourceScope contentScope(content);
    const std::string profile = testsupport::ProfileLikeJson();
    SaveMap map;
    map.Set("en", profile.substr(0, profile.find("},{", 400 * 1024) + 1));
    map.Set("it", profile.substr(profile.size() / 2, 5000));
    testsupport::KillReport report;
    for (auto _ : state) {
        std::unique_ptr<engine::PreferenceStore> store = engine::SqlitePreferenceStore::Open(file);
        auto scope = std::make_unique<engine::PreferenceScope>(*store);
        const auto save = [&](int number) {
            map.Set("lvl", InvariantNumber::Format(number));
            return zipLoader::saveToPref(SaveSettings::Sole(), map, kSlot);
        };
        save(1);
        report = testsupport::KillSaves(kKills, 20261228u, std::chrono::milliseconds(100), save, [&] {
            // The next run: the file opened afresh, slot 0 read whole.
            scope.reset();
            store = engine::SqlitePreferenceStore::Open(file);
            scope = std::make_unique<engine::PreferenceScope>(*store);
            zipLoader loader;
            loader.loadFromPref(SaveSettings::Sole(), kSlot);
            if (!loader.Fault().empty() || loader.loaded.Get("en") != map.Get("en")) return -1;
            return InvariantNumber::ParseInteger<int>(loader.loaded.Get("lvl")).value_or(-1);
        });
        scope.reset();
        store.reset();
    }
    std::filesystem::remove_all(folder);
    std::fprintf(stderr, "save road, %d saving processes killed: %d profiles lost, %lld saves reported done\n",
                 report.runs, report.lost, static_cast<long long>(report.saves));
    state.counters["kills"] = report.runs;
    state.counters["lost"] = report.lost;
    if (report.runs != kKills || report.lost != 0) state.SkipWithError("a killed save lost the profile");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("save road, 1000 saving processes killed (whole run)|ours", KilledSaves)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
    return true;
}();

}  // namespace
