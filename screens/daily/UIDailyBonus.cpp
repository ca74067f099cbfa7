/*
 * Reveals a reward list cell by cell and collects today's reward on closing. Open checks and binds
 * the given building; without one, OnOpen looks up the player's own. LoadData then copies the
 * reward list into the LoadDays routine, which prepares the cells dark and lights them in day
 * order. The take button merely closes the window, and the collecting happens in OnClose, so the
 * building has to stay bound until then.
 */
#include "screens/daily/UIDailyBonus.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "entities/EntitiesController.h"
#include "entities/buildings/EntityDaily.h"
#include "player/Player.h"

REGISTER_CLASS(UIDailyBonus, WindowBase)

void UIDailyBonus::Describe(engine::ClassBuilder<UIDailyBonus>& c) {
    c.Field("daysList", &UIDailyBonus::daysList)
        .Field("finalDay", &UIDailyBonus::finalDay)
        .Field("takeButton", &UIDailyBonus::takeButton)
        .Field("shineEffect", &UIDailyBonus::shineEffect);
}

void UIDailyBonus::Awake() {
    WindowBase::Awake();
    instance_ = this;
}

bool UIDailyBonus::Open(EntityBase* entity) {
    auto* daily = dynamic_cast<EntityDaily*>(entity);
    // The gate is asked last, so the player is told about a closed gate only for a daily building
    // that is not broken.
    if (!daily || daily->CurrentEntityState() == EntityState::BROKEN || !daily->Requirements.IsUnlocked(true))
        return false;
    // Bound before opening, because OnOpen would otherwise look for the player's own building.
    entityDaily = daily;
    if (Open()) return true;
    entityDaily = nullptr;
    return false;
}

void UIDailyBonus::OnOpen() {
    if (!entityDaily) {
        Player* own = Player::Current();
        EntitiesController* town = own ? own->Entities.Get() : nullptr;
        entityDaily = town ? town->GetEntity<EntityDaily>() : nullptr;
        if (!entityDaily) {
            Close();
            return;
        }
    }
    if (engine::Button* take = takeButton.Get()) {
        take->Owner().SetActive(!entityDaily->IsCollected());
        engine::Ref<UIDailyBonus> self(this);
        // OnClose removes the listeners again; without that each reopening would add one more.
        take->OnClick().AddListener([self] {
            if (UIDailyBonus* window = self.Get()) window->Close();
        });
    }
    LoadData();
    WindowBase::OnOpen();
}

void UIDailyBonus::LoadData() {
    // Without a building the routine reports the lost binding and closes.
    std::vector<Item> rewards;
    if (EntityDaily* daily = entityDaily.Get()) rewards = daily->BonusList();
    allDays.assign(rewards.size(), {});
    // A reveal still running would write to the same cells and to allDays, so it is stopped before
    // the new one starts.
    StopAllRoutines();
    StartRoutine(LoadDays(std::move(rewards)));
}

// The rewards come by value because the routine goes on after its caller has returned and must own
// them across its waits.
engine::Routine UIDailyBonus::LoadDays(std::vector<Item> rewards) {
    EntityDaily* daily = entityDaily.Get();
    if (!daily) {
        engine::Log::Error("EntityDaily is null", this);
        Close();
        co_return;
    }
    // Cells kept from the last opening go dark as well, so that none shows itself again before its turn.
    if (GUIList* list = daysList.Get()) {
        for (const engine::Ref<GUIItem>& item : list->entries)
            if (auto* cell = dynamic_cast<DayItemPrefab*>(item.Get())) cell->Active(false);
        list->Clear();
    }
    if (DayItemPrefab* last = finalDay.Get()) {
        last->Active(false);
        last->Owner().SetActive(false);
    }
    if (engine::ParticleSystem* effect = shineEffect.Get()) effect->Stop();
    const int32_t today = daily->BonusPosition();
    // Seven rewards give 6: days 0 to 5 come from the list and day 6 is the final cell. An empty
    // list gives -1, and neither loop below runs.
    const int32_t last = static_cast<int32_t>(rewards.size()) - 1;
    allDays.resize(rewards.size());
    for (int32_t day = 0; day <= last; ++day) {
        DayItemPrefab* cell = CellOfDay(day, last);
        allDays[static_cast<size_t>(day)] = cell;
        if (!cell) continue;
        // With today at 2, days 0 and 1 are ticked, day 2 only once its reward is collected, and
        // day 3 not at all.
        const bool collected = day < today || (day == today && daily->IsCollected());
        cell->Show(day, today, rewards[static_cast<size_t>(day)], collected);
        cell->Active(false);
    }
    // A day without a cell still takes its step, so 7 days take 0.35 seconds. Cells and building
    // are read through their refs again after each wait, since either may have gone meanwhile.
    for (int32_t day = 0; day <= last; ++day) {
        DayItemPrefab* cell = allDays[static_cast<size_t>(day)].Get();
        if (cell) {
            cell->Active(true);
            EntityDaily* shown = entityDaily.Get();
            if (day == today && shown && !shown->IsCollected()) ShineOn(*cell);
        }
        co_await engine::Wait::Seconds(kRevealStep);
    }
    co_await engine::Wait::NextFrame();
}

DayItemPrefab* UIDailyBonus::CellOfDay(int32_t day, int32_t last) {
    if (day == last) {
        DayItemPrefab* cell = finalDay.Get();
        if (cell) cell->Owner().SetActive(true);
        return cell;
    }
    GUIList* list = daysList.Get();
    return list ? list->GetItem<DayItemPrefab>() : nullptr;
}

void UIDailyBonus::ShineOn(DayItemPrefab& cell) {
    engine::ParticleSystem* effect = shineEffect.Get();
    if (!effect) return;
    effect->GetTransform().SetPosition(cell.GetTransform().Position());
    engine::Vector2 size;
    if (auto* rect = cell.Owner().GetComponent<engine::RectTransform>()) size = rect->Size();
    // A cell of 130 by 130 gives a scale of 2 by 2, one of 195 by 130 gives 3 by 2.
    effect->SetShapeScale({2.0f * size.x / kShineCell, 2.0f * size.y / kShineCell, 0.0f});
    effect->Play();
}

void UIDailyBonus::OnClose() {
    WindowBase::OnClose();
    if (engine::Button* take = takeButton.Get()) take->OnClick().RemoveAllListeners();
    CollectAll();
    entityDaily = nullptr;
}

void UIDailyBonus::CollectAll() {
    // When OnOpen found no building, none is bound and closing collects nothing.
    if (EntityDaily* daily = entityDaily.Get()) daily->DoCollect();
}
