#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/crypto/Md5.h"
#include "engine/device/DeviceFacts.h"
#include "engine/display/Screen.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/time/CalendarClock.h"
#include "engine/time/Random.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueue.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Clocks.h"
#include "foundation/CurrentBundle.h"
#include "foundation/EntityDatabase.h"
#include "foundation/GameVersion.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/SaveMap.h"
#include "player/ServerDataTransfer.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "screens/cards/UIRecipeSelector.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "tests/support/FarmRulesReset.h"
#include "tests/support/LanguageStart.h"
#include "tests/support/TownReset.h"
#include "tests/support/TutorialRun.h"
#include "world/MapObject.h"
#include "world/views/EntityFarmView.h"

namespace testsupport {

// The main scene's game, headless, in a world of its own: a manual calendar, a seeded random source, an
// in-memory preference store, a fixed device and a data folder that goes with the world. Its town grows to a
// given size from a seed through the game's own registry and definitions: a fifth farms (each bought, seeded
// and every other one automated), a twenty-fifth production buildings with busy queues, the rest plain
// buildings and townspeople. A run is a script of frames: the calendar moves with each frame, jumps where the
// script says, and taps farms and producers chosen by the script's own generator, so two worlds of one seed
// play the same game. The benchmarks and the determinism test share it; one world lives at a time.
class TownWorld {
public:
    static constexpr float kDelta = 0.02f;
    static constexpr int32_t kCoin = 0;

    explicit TownWorld(uint32_t seed) : seed_(seed), script_(seed), random_(seed) {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-world-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dataPath_ = pattern;
        dataScope_ = std::make_unique<engine::DataFolderScope>(dataPath_);
        // The device id goes into every save; a fixed one keeps the saves of two worlds alike.
        engine::DataFolder::Write("ids/imei", "0123456789abcdef0123456789abcdef");
        facts_.application.version = "1.0";
        ResetShared();
        engine::Screen::SetSize(720, 1280);
        testsupport::StartLanguage();
        runtime_ = std::make_unique<engine::Runtime>();
    }
    ~TownWorld() {
        runtime_.reset();
        ResetShared();
        dataScope_.reset();
        std::error_code ec;
        if (!dataPath_.empty()) std::filesystem::remove_all(dataPath_, ec);
    }
    TownWorld(const TownWorld&) = delete;
    TownWorld& operator=(const TownWorld&) = delete;

    // Loads the main scene and runs frames until the own player has loaded; false when it did not.
    bool Start() {
        if (loader_.LoadScene("scenes/main.json").empty()) return false;
        for (int i = 0; i < 6; ++i)
            Frame();
        // The runs are about the town, not the first tutorial's welcome, whose window would hold back the
        // windows queued after it.
        QuietFirstSteps();
        Player* own = Player::Current();
        return own && own->Loaded();
    }

    // Adds entities to the own town until it holds `count`, then lets every view be built.
    void Grow(int count) {
        const EntitiesController& town = Town();
        EntityDatabase& database = *EntityDatabase::instance();
        Player::Current()->Items->AddItem(kCoin, 1e12);
        const int existing = static_cast<int>(town.GetEntities().size());
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))) * 3;
        std::uniform_int_distribution<int> place(0, side);
        for (int i = existing; i < count; ++i) {
            const engine::Vector3 at(static_cast<float>(place(script_)), 0.0f, static_cast<float>(place(script_)));
            if (i % 5 == 0) {
                static constexpr const char* kFarms[] = {"farm_apple", "farm_orchard", "farm_grove"};
                AddFarm(database.GetByName(kFarms[Pick(3)]), at, i % 10 == 0);
            } else if (i % 25 == 1) {
                AddProducer(database.GetByName(Pick(2) == 0 ? "sawmill" : "workshop"), at);
            } else {
                EntityBase::Create(database.GetByName(Pick(2) == 0 ? "fountain" : "townsman"), at);
            }
        }
        ShowAll(kDelta);
    }

    // The views come five a frame; a big town gets them all in the next frame, as the later frames would have
    // it, and their starts the frame after.
    void ShowAll(float delta) {
        EntitiesController& town = Town();
        const int32_t batch = town.ShowBatch;
        town.ShowBatch = static_cast<int32_t>(town.GetEntities().size()) + 1;
        Frame(delta);
        Frame(delta);
        town.ShowBatch = batch;
    }

    // One frame: the calendar moves by the frame's time first.
    void Frame(float delta = kDelta) {
        calendar_.Advance(static_cast<int64_t>(delta * static_cast<double>(engine::ticks::kPerSecond)));
        runtime_->Step(delta);
    }
    // The calendar jumps (a day away, say) before the next frame.
    void Jump(int64_t seconds) { calendar_.Advance(seconds * engine::ticks::kPerSecond); }

    // The script's taps: a farm every 7th frame, a producer's goods claimed and queued again every 11th. What is
    // tapped is drawn from the script's generator, never from the game's.
    void Taps(int64_t frame) {
        EntitiesController& town = Town();
        const auto& all = town.GetEntities();
        if (all.empty()) return;
        if (frame % 7 == 0) {
            if (auto* farm = dynamic_cast<EntityFarm*>(all[Pick(static_cast<int>(all.size()))].Get())) {
                if (ComponentMapObjectData* map = farm->map()) map->OnObjectSelect();
            }
        }
        if (frame % 11 == 0) {
            EntityBase* entity = all[Pick(static_cast<int>(all.size()))].Get();
            auto* queue = entity ? entity->GetData<ComponentJobQueueData>() : nullptr;
            if (queue && (queue->GotDrop() || queue->GotJob())) {
                queue->ClaimDropAll(false, nullptr, DisplayType::Normal);
                Busy(*queue);
            }
        }
    }

    // Frames `from` to `to` (excluded) of the script, with the day's jump at frame `jumpAt`. The game's random
    // source starts each frame from the seed and the frame's number, so what a reload's frames drew (views,
    // walkers) does not shift the draws of the frames after it.
    void Play(int64_t from, int64_t to, int64_t jumpAt = -1) {
        for (int64_t frame = from; frame < to; ++frame)
            PlayFrame(frame, jumpAt);
    }
    // Frames from `from` on until one in which the per-second work of the component kinds ran; the next frame's
    // number. A load runs that work at once and starts its count again, so a reload right after it leaves the
    // count where an unbroken run has it.
    int64_t PlayUntilSecond(int64_t from) {
        auto* queues = Kind<ComponentJobQueue>();
        int64_t frame = from;
        do {
            PlayFrame(frame++, -1);
        } while (queues && queues->timer != 0.0f && frame < from + 200);
        return frame;
    }

    // Every producer's waiting goods are dropped. A save keeps the drops but not a running bonus period, so a
    // town loaded again keeps a bonus drop that the period's end would have taken away; the script empties the
    // drop lists before the point where one of its runs reloads, in every run alike. (Claiming them would not
    // do: a full storage refuses the goods and they stay.)
    void ClearDrops() {
        for (const auto& entity : Town().GetEntities()) {
            auto* queue = entity ? entity->GetData<ComponentJobQueueData>() : nullptr;
            if (queue && queue->GotDrop()) queue->ClearDrop();
        }
    }

    // Saves the own profile (forced) and answers the unpacked save texts; empty when it was not saved.
    SaveMap Save() {
        Player* own = Player::Current();
        if (!own || !own->Save(true)) return {};
        return Player::param;
    }
    // The own profile loads again from its slot, as a reload within the run does, and its town gets its views,
    // in frames in which no time passes.
    bool Reload() {
        Player* own = Player::Current();
        if (!own) return false;
        own->Load(std::nullopt, false);
        for (int i = 0; i < 6; ++i)
            Frame(0.0f);
        if (!own->Loaded()) return false;
        ShowAll(0.0f);
        return true;
    }

    // Every key and text of a save map, in key order, as one text. The archive's closing entry "_fix", which a
    // loaded map keeps and the next save writes again, is the archive's, not the town's.
    static std::string Canonical(const SaveMap& map) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& [key, text] : map)
            if (key != "_fix") pairs.emplace_back(key, text);
        std::sort(pairs.begin(), pairs.end());
        std::string all;
        for (const auto& [key, text] : pairs)
            all += key + "\n" + text + "\n";
        return all;
    }
    static std::string Hash(const SaveMap& map) { return engine::Md5::Hex(Canonical(map)); }
    // Where two saves first differ: the key and a little of both texts there; empty when they are the same.
    static std::string FirstDifference(const SaveMap& a, const SaveMap& b) {
        const std::string left = Canonical(a), right = Canonical(b);
        if (left == right) return {};
        size_t at = 0;
        while (at < left.size() && at < right.size() && left[at] == right[at])
            ++at;
        const size_t line = left.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t keyStart = line == std::string::npos ? 0 : line + 1;
        const size_t from = at > 60 ? at - 60 : 0;
        return left.substr(keyStart, std::min<size_t>(left.find('\n', keyStart) - keyStart, 8)) + "... at " +
               std::to_string(at) + ": \"" + left.substr(from, 120) + "\" against \"" + right.substr(from, 120) + "\"";
    }

    static EntitiesController& Town() { return *Player::Current()->Entities; }
    engine::Runtime& Runtime() { return *runtime_; }
    engine::ManualCalendarClock& Calendar() { return calendar_; }

    // The class-wide state of the game that a new process starts without.
    static void ResetShared() {
        ResetPlayerState();
        Clocks::Reset();
        ResetItemsState();
        ResetTownState();
        CurrentBundle::ResetCache();
        GameVersion::ResetCurrent();
        ResetFarmState();
        MapObject::onMapObjectSelect.Clear();
        ResetFarmRules();
    }

private:
    void PlayFrame(int64_t frame, int64_t jumpAt) {
        random_.Seed(seed_ * 7919u + static_cast<uint32_t>(frame));
        if (frame == jumpAt) Jump(24 * 3600);
        CloseUnansweredWindows();
        Taps(frame);
        Frame();
    }
    // The seed chooser and a found seed's message wait for a press the script never gives, and a reload closes
    // them where the running game would keep them open: the script closes them as they open.
    static void CloseUnansweredWindows() {
        if (UIRecipeSelector* chooser = UIRecipeSelector::instance(); chooser && chooser->IsOpened())
            chooser->CloseNow();
        if (UICardUpgradeMessage* message = UICardUpgradeMessage::instance(); message && message->IsOpened())
            message->CloseNow();
    }
    template <class T>
    static T* Kind() {
        for (iComponent* kind : Town().components)
            if (auto* typed = dynamic_cast<T*>(kind)) return typed;
        return nullptr;
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(script_); }

    void AddFarm(EntityData* definition, engine::Vector3 at, bool automated) {
        auto* farm = dynamic_cast<EntityFarm*>(EntityBase::Create(definition, at));
        if (!farm || farm->ItemsProduced.empty() || !farm->Buy()) return;
        farm->SetRecipe(
            farm->ItemsProduced[static_cast<size_t>(Pick(static_cast<int>(farm->ItemsProduced.size())))].Production);
        if (!automated) return;
        if (EntityFarmSettings* rules = EntityFarmSettings::Instance()) {
            for (int step = 0; step < 3; ++step)
                EntityFarmSettings::ApplyNextUpgrade(farm, rules->FarmBonusList);
        }
    }

    void AddProducer(EntityData* definition, engine::Vector3 at) {
        EntityBase* producer = EntityBase::Create(definition, at);
        auto* queue = producer ? producer->GetData<ComponentJobQueueData>() : nullptr;
        if (!queue) return;
        queue->SetSlotCount(4);
        Busy(*queue);
    }
    // Fills the queue with jobs of 5 s to 2 min.
    void Busy(ComponentJobQueueData& queue) {
        const size_t room = static_cast<size_t>(queue.GetQueueSlots()) + 1;
        while (!queue.GetJobs() || queue.GetJobs()->size() < room) {
            const int32_t duration = 5 + Pick(116);
            if (!queue.AddJob(duration, 7, 1)) break;
        }
    }

    uint32_t seed_;
    std::mt19937 script_;
    std::filesystem::path dataPath_;
    std::unique_ptr<engine::DataFolderScope> dataScope_;
    engine::FakeDeviceFacts facts_;
    engine::DeviceScope deviceScope_{facts_};
    engine::ManualCalendarClock calendar_{engine::ticks::FromCivil({2026, 3, 10, 10, 0, 0}),
                                          2 * engine::ticks::kPerHour};
    engine::ClockScope clockScope_{calendar_};
    engine::SeededRandom random_;
    engine::RandomScope randomScope_{random_};
    engine::ResourceLoader content_{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope_{content_};
    engine::MemoryPreferenceStore prefs_;
    engine::PreferenceScope prefScope_{prefs_};
    std::unique_ptr<engine::Runtime> runtime_;
    engine::SceneLoader loader_;
};

}  // namespace testsupport
