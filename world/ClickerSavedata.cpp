#include "world/ClickerSavedata.h"

#include <algorithm>
#include <cstdint>

#include "engine/reflect/ClassRegistry.h"
#include "engine/time/BinaryDate.h"
#include "engine/time/CalendarClock.h"
#include "engine/time/FrameTime.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "player/Player.h"
#include "screens/boiler/UIBoiler.h"
#include "screens/boiler/UIBoilerOverlay.h"

REGISTER_CLASS(ClickerSavedata, PlayerStored)

using Group = ClickerManager::ClickerGroup;

namespace {

double Now() {
    return engine::FrameTime::Current().Time();
}

}  // namespace

// ---- timer ----

ClickerSavedata::ClickInfo::ClickInfo(GroupHandle group, double nextDecrease) : Group(std::move(group)) {
    NextDecrease = nextDecrease;
    if (nextDecrease <= 0.0) {
        const auto shared = Group.lock();
        NextDecrease = shared ? shared->StartTime : 0.0;
    }
}

void ClickerSavedata::ClickInfo::AddClick() {
    const auto shared = Group.lock();
    NextDecrease = Now() + (shared ? shared->RestoreSpeed : 0.0f) * 60.0;
}

// ---- groups ----

ClickerSavedata::GroupHandle ClickerSavedata::Handle(Group* group) {
    if (!group || !group->Owner) return {};
    return group->Owner->FindGroup<Group>(group->Index());
}

Group* ClickerSavedata::Get(const GroupHandle& handle) {
    return handle.lock().get();
}

ClickerSavedata::ClickInfo* ClickerSavedata::FindById(int32_t id) {
    for (ClickInfo& info : clicksList)
        if (Group* group = Get(info.Group); group && group->Index() == id) return &info;
    return nullptr;
}

void ClickerSavedata::AddClick(Group* group) {
    if (!group) return;
    if (ClickInfo* info = FindById(group->Index())) {
        info->AddClick();
        return;
    }
    GroupHandle handle = Handle(group);
    if (handle.expired()) return;
    ClickInfo& added = clicksList.emplace_back(std::move(handle), ClickInfo::Freed);
    added.AddClick();
}

void ClickerSavedata::AddStartClicker(Group* group) {
    if (!group || FindById(group->Index())) return;
    GroupHandle handle = Handle(group);
    if (handle.expired()) return;
    clicksList.emplace_back(std::move(handle), group->StartTime);
}

bool ClickerSavedata::IsAvailable(const Group* group) const {
    for (const ClickInfo& info : clicksList) {
        if (Get(info.Group) != group) continue;
        return info.NextDecrease < 0.0 || Now() >= info.NextDecrease;
    }
    return true;
}

bool ClickerSavedata::NeedShowArrow(const Group* group) const {
    return std::none_of(groupsInfo.begin(), groupsInfo.end(),
                        [&](const GroupHandle& seen) { return Get(seen) == group; });
}

void ClickerSavedata::ArrowHide(Group* group) {
    if (!group || !NeedShowArrow(group)) return;
    GroupHandle handle = Handle(group);
    if (!handle.expired()) groupsInfo.push_back(std::move(handle));
}

// ---- the check ----

void ClickerSavedata::Update() {
    Check();
}

void ClickerSavedata::Check() {
    if (!Player || !Player->IsCurrent()) return;
    const double now = Now();
    if (now - lastCheck < CheckInterval) return;
    lastCheck = now;
    ClickerManager* manager = ClickerManager::Instance();
    for (size_t i = clicksList.size(); i-- > 0;) {
        ClickInfo& info = clicksList[i];
        if (info.NextDecrease < 0.0 || now < info.NextDecrease) continue;
        if (UIBoilerOverlay::IsCouldronMode) {
            info.NextDecrease += UIBoiler::BoilerDuration();
            continue;
        }
        const auto group = info.Group.lock();
        if (!group || !manager) continue;
        const int32_t before = group->Usages;
        // The activation may add timers; the index stays valid, the reference may not.
        manager->ActivateAuto(group.get());
        if (group->Usages > before) clicksList[i].FreeClick();
    }
}

// ---- stored form ----

JsonObjectPtr ClickerSavedata::Serialize() {
    auto json = std::make_shared<JsonObject>();
    json->Set("t", engine::BinaryDate::FromLocalAt(engine::CalendarClock::Current().UtcTicks()));
    // A new day starts every group again: its record holds no timer, and a load reads none from it. The running
    // game drops its timers too, or it would differ from the same profile loaded again. The groups the player has
    // seen stay: a load keeps the ones it reads, so the record keeps them as well.
    const bool newDay = Player && Player->IsDateChangedNow();
    if (newDay) {
        clicksList.clear();
        if (ClickerManager* manager = ClickerManager::Instance()) manager->Activate(true);
    }
    const double now = Now();
    if (!newDay && !clicksList.empty()) {
        auto timers = std::make_shared<JsonArray>();
        for (const ClickInfo& info : clicksList) {
            Group* group = Get(info.Group);
            if (!group) continue;
            auto timer = std::make_shared<JsonObject>();
            timer->Set("i", group->Index());
            timer->Set("t", static_cast<float>(info.NextDecrease - now));
            timers->Add(timer);
        }
        json->Set("c", timers);
    }
    if (!groupsInfo.empty()) {
        auto seen = std::make_shared<JsonArray>();
        for (const GroupHandle& handle : groupsInfo) {
            Group* group = Get(handle);
            if (!group) continue;
            auto entry = std::make_shared<JsonObject>();
            entry->Set("i", group->Index());
            seen->Add(entry);
        }
        json->Set("gi", seen);
    }
    return json;
}

double ClickerSavedata::SecondsSinceSave() const {
    const ::Player* player = Player ? Player.Get() : ::Player::Current();
    if (!player) return 0.0;
    const int64_t ticks = engine::CalendarClock::Current().LocalTicks() - player->LastSave;
    return static_cast<double>(ticks) / static_cast<double>(engine::ticks::kPerSecond);
}

void ClickerSavedata::Deserialize(const JsonObjectPtr& data) {
    clicksList.clear();
    groupsInfo.clear();
    ClickerManager* manager = ClickerManager::Instance();
    if (!manager) return;
    if (const JsonArrayPtr seen = JSONHelper::Get<JsonArrayPtr>(data, "gi", nullptr)) {
        for (const AnyValue& value : *seen) {
            const auto entry = Extensions::Cast<JsonObjectPtr>(value, nullptr);
            if (auto group = manager->FindGroup<Group>(JSONHelper::Get<int32_t>(entry, "i", -1)))
                if (NeedShowArrow(group.get())) groupsInfo.push_back(group);
        }
    }
    const ::Player* player = Player ? Player.Get() : ::Player::Current();
    if (player && player->IsDateChanged) return;
    const JsonArrayPtr timers = JSONHelper::Get<JsonArrayPtr>(data, "c", nullptr);
    if (!timers) return;
    // The stored time is what was left at the save: the time the game was closed is taken off, and what is left
    // counts from now on this run's clock. A timer that ran out meanwhile is due at StartTime, as after a fresh
    // start, or at once when the clock is past it already.
    const double elapsed = SecondsSinceSave();
    const double now = Now();
    for (const AnyValue& value : *timers) {
        const auto entry = Extensions::Cast<JsonObjectPtr>(value, nullptr);
        auto group = manager->FindGroup<Group>(JSONHelper::Get<int32_t>(entry, "i", -1));
        if (!group) continue;
        const double remaining = JSONHelper::Get<double>(entry, "t", -1.0) - elapsed;
        const double next = remaining > 0.0 ? now + remaining : std::max<double>(group->StartTime, now);
        clicksList.emplace_back(group, next);
    }
}
