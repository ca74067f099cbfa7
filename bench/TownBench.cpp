// The town at scale: generated towns of 1,250, 5,000 and 20,000 entities of the shipped definitions (see
// tests/support/TownWorld.h), headless. The frame without drawing, the farms' catch-up after days away, the draw
// list, the save and the load of the whole profile beside zlib on the same bytes, a determinism run and the
// memory of a long run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/JsonObject.h"
#include "player/PlayerStored.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"
#include "tests/support/TownWorld.h"

namespace {

using testsupport::TownWorld;

constexpr uint32_t kSeed = 27;

// One world lives at a time (the game's class-wide state is one), so a case asking for another size has the
// town built again.
std::unique_ptr<TownWorld> shared;
int sharedSize = 0;

TownWorld& World(int entities) {
    if (!shared || sharedSize != entities) {
        shared.reset();
        shared = std::make_unique<TownWorld>(kSeed);
        sharedSize = entities;
        if (!shared->Start()) std::fprintf(stderr, "the main scene did not load\n");
        shared->Grow(entities);
        shared->Play(0, 100);
        // Before the statics that the world's objects still use at their end.
        static const bool dropped = std::atexit([] { shared.reset(); }) == 0;
        (void)dropped;
    }
    return *shared;
}

void Frame(benchmark::State& state) {
    TownWorld& world = World(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Frame();
}

// Every iteration the calendar jumps, and the clock's quick time with it, as the next frame's clock step would
// set it; the farm rules' quick-tick handler then runs the catch-up, which is what is timed.
void CatchUp(benchmark::State& state) {
    TownWorld& world = World(static_cast<int>(state.range(0)));
    const int64_t seconds = state.range(1) * 24 * 3600;
    for (auto _ : state) {
        state.PauseTiming();
        world.Jump(seconds);
        Clocks::QuickTime += seconds * Clocks::TicksPerSecond();
        state.ResumeTiming();
        EntityFarmSettings::OnTickGlobal();
    }
    // Years have gone by: the next case gets a town of today.
    sharedSize = 0;
}

void Draw(benchmark::State& state) {
    TownWorld& world = World(static_cast<int>(state.range(0)));
    engine::SceneDrawer drawer;
    engine::DrawList list;
    drawer.Draw(world.Runtime(), list);
    for (auto _ : state)
        drawer.Draw(world.Runtime(), list);
    state.counters["renderers"] = static_cast<double>(drawer.LastDrawn().size());
}

// The engine's town-sized scene of the drawing tests: 5,000 roots, each with a sprite and a shadow sprite in a
// sorting group under it, all in the view of the tilted town camera, 10,000 renderers in all. It stands alone in
// a runtime of its own, so the shared world goes first.
void DrawSprites(benchmark::State& state) {
    shared.reset();
    engine::Runtime runtime;
    engine::Screen::SetSize(720, 1280);
    engine::Object* cameraObject = engine::Object::Create("camera");
    cameraObject->GetTransform().SetPosition({-20, 25, -20});
    cameraObject->GetTransform().SetEulerAngles({35, 45, 0});
    cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(40);
    auto texture = std::make_shared<engine::Texture>("unit", engine::Image(8, 8));
    auto sprite =
        std::make_shared<engine::Sprite>("unit", texture, engine::Rect(0, 0, 8, 8), engine::Vector2(0.5f, 0.5f), 8.0f);
    for (int i = 0; i < 5000; ++i) {
        engine::Object* entity = engine::Object::Create("entity");
        entity->GetTransform().SetPosition({static_cast<float>(i % 70), 0, static_cast<float>(i / 70)});
        engine::Object* body = engine::Object::Create("body", entity);
        body->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
        engine::Object* shadow = engine::Object::Create("shadow", entity);
        shadow->AddComponent<engine::SortingGroup>()->SetSortingOrder(-1);
        engine::Object::Create("blot", shadow)->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    }
    engine::SceneDrawer drawer;
    engine::DrawList list;
    drawer.Draw(runtime, list);
    for (auto _ : state)
        drawer.Draw(runtime, list);
    state.counters["renderers"] = static_cast<double>(drawer.LastDrawn().size());
}

// The texts of every stored part, joined: what zlib gets for its floor.
std::string Joined(const SaveMap& map) {
    std::string all;
    for (const auto& [key, text] : map)
        all += text;
    return all;
}

void Pack(benchmark::State& state) {
    TownWorld& world = World(static_cast<int>(state.range(0)));
    const std::string joined = Joined(world.Save());
    for (auto _ : state)
        if (!Player::Current()->Save(true)) state.SkipWithError("the profile was not saved");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * joined.size()));
}

// The load without its frames: the slot unpacked, and every stored part given its text as the load does.
void Load(benchmark::State& state) {
    TownWorld& world = World(static_cast<int>(state.range(0)));
    const std::string joined = Joined(world.Save());
    const Player* own = Player::Current();
    std::vector<JsonObjectPtr> texts;
    for (auto _ : state) {
        zipLoader loader;
        if (loader.loadFromPref(SaveSettings::Sole(), Player::SlotKey(0)).Empty()) state.SkipWithError("no save");
        texts.clear();
        for (const auto& part : own->Components) {
            const std::string& text = part ? loader.loaded.Get(part->GetNameShort()) : std::string();
            texts.push_back(text.empty() ? nullptr : JsonObject::FromJson(text));
        }
        for (size_t i = 0; i < texts.size(); ++i)
            if (PlayerStored* part = own->Components[i].Get()) part->BeforeDeserialize(texts[i]);
        for (size_t i = 0; i < texts.size(); ++i)
            if (PlayerStored* part = own->Components[i].Get()) part->Deserialize(texts[i]);
        // The frame after the load, untimed: the objects of the town that went are deleted at its end, as
        // they are in the game, rather than piling up over the iterations (which made the figure grow with
        // their count).
        state.PauseTiming();
        world.Frame(0.0f);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * joined.size()));
    // The loaded town's views, for the cases that draw it.
    world.ShowAll(0.0f);
}

void ZlibPack(benchmark::State& state) {
    const std::string joined = Joined(World(static_cast<int>(state.range(0))).Save());
    std::vector<Bytef> out(compressBound(joined.size()));
    for (auto _ : state) {
        uLongf length = out.size();
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(joined.data()), joined.size(), 3);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * joined.size()));
}

void ZlibLoad(benchmark::State& state) {
    const std::string joined = Joined(World(static_cast<int>(state.range(0))).Save());
    std::vector<Bytef> packed(compressBound(joined.size()));
    uLongf packedLength = packed.size();
    compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(joined.data()), joined.size(), 3);
    std::vector<Bytef> out(joined.size());
    for (auto _ : state) {
        uLongf length = out.size();
        uncompress(out.data(), &length, packed.data(), packedLength);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * joined.size()));
}

// The determinism test's script at 5,000 entities and 10,000 frames: twice, and once with a save and a reload
// at frame 5,000; the three saves must be the same texts. The time is that of the three runs.
SaveMap Scripted(bool reload) {
    constexpr int64_t kFrames = 10000, kJumpAt = 2500, kReloadAfter = 5000;
    TownWorld world(kSeed);
    if (!world.Start()) return {};
    world.Grow(5000);
    world.Play(0, kReloadAfter, kJumpAt);
    const int64_t next = world.PlayUntilSecond(kReloadAfter);
    world.ClearDrops();
    if (reload && (world.Save().Empty() || !world.Reload())) return {};
    world.Play(next, kFrames);
    return world.Save();
}

void Determinism(benchmark::State& state) {
    for (auto _ : state) {
        shared.reset();  // one world at a time
        const SaveMap first = Scripted(false);
        const SaveMap second = Scripted(false);
        const SaveMap reloaded = Scripted(true);
        const std::string twice = TownWorld::FirstDifference(first, second);
        const std::string across = TownWorld::FirstDifference(first, reloaded);
        if (!twice.empty()) std::fprintf(stderr, "determinism: two runs differ in %s\n", twice.c_str());
        if (!across.empty()) std::fprintf(stderr, "determinism: the reloaded run differs in %s\n", across.c_str());
        if (first.Empty() || !twice.empty() || !across.empty())
            state.SkipWithError("the three runs saved different towns");
    }
}

// Resident memory now, from the kernel's count of the process's pages.
double ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}
// Bytes the allocator hands out now.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// A fresh 20,000-entity town runs 600 frames; the peak is the highest resident count seen at any frame (from the
// world's start, so the earlier cases' memory is in it as far as the allocator kept it). The heap must not grow
// between frame 100 and frame 600.
void Memory(benchmark::State& state) {
    for (auto _ : state) {
        shared.reset();  // the shared world goes first
        double peak = ResidentBytes();
        TownWorld big(kSeed);
        if (!big.Start()) state.SkipWithError("the main scene did not load");
        big.Grow(20000);
        peak = std::max(peak, ResidentBytes());
        double at100 = 0;
        for (int64_t frame = 0; frame < 600; ++frame) {
            big.Play(frame, frame + 1);
            peak = std::max(peak, ResidentBytes());
            if (frame == 99) at100 = HeapBytes();
        }
        const double growth = HeapBytes() - at100;
        state.counters["resident_bytes"] = peak;
        state.counters["growth_bytes"] = growth;
        // A few kilobytes of bookkeeping may move; a leak of a record per entity or per frame is far more.
        if (growth > 64 * 1024) state.SkipWithError("the heap grew between frame 100 and frame 600");
    }
}

double Fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

// The machine is shared: beside the median each timed case shows its fastest repetition.
benchmark::internal::Benchmark* Timed(const std::string& name, void (*run)(benchmark::State&)) {
    return benchmark::RegisterBenchmark(name.c_str(), run)->ComputeStatistics("min", Fastest);
}

const bool registered = [] {
    for (int entities : {1250, 5000, 20000}) {
        const std::string size = std::to_string(entities / 1000) + "," + (entities % 1000 == 0 ? "000" : "250");
        Timed("frame of the " + size + "-entity town, no drawing|ours", Frame)
            ->Arg(entities)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int entities : {1250, 5000, 20000}) {
        const std::string farms = std::to_string(entities / 5);
        Timed("catch-up of " + farms + " farms, 30 days away|ours", CatchUp)
            ->Args({entities, 30})
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
    Timed("catch-up of 1000 farms, 1 day away|ours", CatchUp)
        ->Args({5000, 1})
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    Timed("draw list of the 5,000-entity town|ours", Draw)->Arg(5000)->Unit(benchmark::kMillisecond);
    Timed("draw list of 5,000 entities with 10,000 sprites in view|ours", DrawSprites)->Unit(benchmark::kMillisecond);
    // The smaller town first: the two sizes show how the cost grows with the town.
    Timed("save of the 1,250-entity town (Player::Save)|ours", Pack)->Arg(1250)->Unit(benchmark::kMillisecond);
    Timed("load of the 1,250-entity town (unpack + every part)|ours", Load)->Arg(1250)->Unit(benchmark::kMillisecond);
    Timed("save of the 5,000-entity town (Player::Save)|ours", Pack)->Arg(5000)->Unit(benchmark::kMillisecond);
    Timed("save of the 5,000-entity town (Player::Save)|zlib compress2 level 3", ZlibPack)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond);
    Timed("load of the 5,000-entity town (unpack + every part)|ours", Load)->Arg(5000)->Unit(benchmark::kMillisecond);
    Timed("load of the 5,000-entity town (unpack + every part)|zlib uncompress", ZlibLoad)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("determinism, 5,000 entities, 10,000 frames, 3 runs compared|ours", Determinism)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "peak resident memory, 20,000-entity town, 600 frames (heap growth from frame 100 to 600)|ours", Memory)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
