// The save road on a map shaped like the game's: an "en" part of about 400 KB and eleven smaller parts, packed
// into the archive, Base64 and one durable store write, and loaded back, beside zlib compressing and
// uncompressing the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "foundation/Base64.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"
#include "tests/support/JsonSamples.h"

namespace {

constexpr const char* kSlot = "data_0";

// Builds the twelve parts from one generated profile, so the map is filled without any save file.
SaveMap MakeSaveMap() {
    const std::string profile = testsupport::ProfileLikeJson();
    // The + 1 keeps the closing brace and drops the comma. A separator must exist at or after byte
    // 409,600: with none found, npos + 1 is 0 and the part would be empty.
    SaveMap map;
    // Cut at a record boundary, so each part is JSON-like text of the right size.
    map.Set("en", profile.substr(0, profile.find("},{", 400 * 1024) + 1));
    static constexpr const char* kParts[] = {"it",      "lvl",  "items",  "quests", "tutorial", "news",
                                             "friends", "shop", "custom", "stats",  "settings"};
    size_t at = 0;
    for (const char* part : kParts) {
        // The lengths alternate between 4,000 and 5,000: offset 0 gives 4,000, offset 4,000 gives
        // 5,000, offset 9,000 gives 4,000 again. The eleven parts lie end to end and take 49,000
        // bytes from the middle of the profile.
        const size_t length = 4000 + (at % 3000);
        map.Set(part, profile.substr(profile.size() / 2 + at, length));
        at += length;
    }
    return map;
}

// Joins the texts without their keys. The result is zlib's input and also the byte count behind
// the rates of both sides.
std::string Joined(const SaveMap& map) {
    std::string all;
    for (const auto& [key, text] : map)
        all += text;
    return all;
}

// Members are initialized in the order they are declared, so `content_` must stay above its scope
// and `map` above `joined`, which is made from it.
class Fixture {
public:
    Fixture()
        : folder_(std::filesystem::temp_directory_path() / ("town_bench_" + std::to_string(::getpid()))),
          content_(TOWN_CONTENT_DIR),
          contentScope_(content_),
          map(MakeSaveMap()),
          joined(Joined(map)) {
        // The process id keeps programs running at the same time apart, but an id can come round
        // again, so a leftover folder is cleared before the store opens.
        std::filesystem::remove_all(folder_);
        store_ = engine::SqlitePreferenceStore::Open(folder_ / engine::SqlitePreferenceStore::kFileName);
        prefScope_ = std::make_unique<engine::PreferenceScope>(*store_);
        zipLoader::saveToPref(SaveSettings::Sole(), map, kSlot);
    }
    ~Fixture() {
        // The scope refers to the store and has to go first; the store is then closed before its
        // folder is deleted.
        prefScope_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
    engine::ResourceLoader content_;
    engine::ResourceScope contentScope_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::PreferenceScope> prefScope_;

public:
    const SaveMap map;
    const std::string joined;
};

// The fixture is made when a case first runs, so listing the cases creates no folder. Repetitions
// share it, and it is cleaned up at normal exit.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void OursPack(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(zipLoader::saveToPref(SaveSettings::Sole(), f.map, kSlot));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.joined.size()));
}

// The pack without its store write, whose durable commit waits on the disk and so on whatever else uses it.
void OursPackInMemory(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64::Encode(zipLoader::getZip(SaveSettings::Sole(), f.map)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.joined.size()));
}

void ZlibPack(benchmark::State& state) {
    Fixture& f = Shared();
    // compressBound gives the worst-case size, so compress2 can't run out of room.
    std::vector<Bytef> out(compressBound(f.joined.size()));
    for (auto _ : state) {
        // compress2 reads the room from `length` and overwrites it with the packed size, so the
        // full capacity is set again each round.
        uLongf length = out.size();
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(f.joined.data()), f.joined.size(), 3);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.joined.size()));
}

void OursLoad(benchmark::State& state) {
    Fixture& f = Shared();
    // Saving here, outside the timed loop, puts this map in the slot whatever ran before.
    zipLoader::saveToPref(SaveSettings::Sole(), f.map, kSlot);
    for (auto _ : state) {
        zipLoader loader;
        benchmark::DoNotOptimize(loader.loadFromPref(SaveSettings::Sole(), kSlot));
        // A complete load holds one entry more than was saved: 13 for the 12 parts.
        if (loader.loaded.Count() != f.map.Count() + 1) state.SkipWithError("the save did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.joined.size()));
}

void ZlibLoad(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<Bytef> packed(compressBound(f.joined.size()));
    uLongf packedLength = packed.size();
    // Packs once, untimed. Afterwards `packedLength` is the real packed size, which is what
    // uncompress is given rather than the buffer's capacity.
    compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(f.joined.data()), f.joined.size(), 3);
    std::vector<Bytef> out(f.joined.size());
    for (auto _ : state) {
        uLongf length = out.size();
        uncompress(out.data(), &length, packed.data(), packedLength);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.joined.size()));
}

const bool registered = [] {
    benchmark::RegisterBenchmark("save road, pack (saveToPref)|ours", OursPack)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save road, pack (saveToPref)|zlib compress2 level 3", ZlibPack)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save road, pack without the store write (getZip + Base64)|ours", OursPackInMemory)
        ->Unit(benchmark::kMillisecond);
    // ZlibPack is registered a second time because a row finds its reference only under the same
    // text before the bar.
    benchmark::RegisterBenchmark("save road, pack without the store write (getZip + Base64)|zlib compress2 level 3",
                                 ZlibPack)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save road, load (loadFromPref)|ours", OursLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save road, load (loadFromPref)|zlib uncompress", ZlibLoad)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
