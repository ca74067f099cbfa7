#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/WindowBase.h"
#include "player/Item.h"
#include "screens/cells/DayItemPrefab.h"

class EntityBase;
class EntityDaily;

// The window of the daily-bonus building: one cell per day of the building's reward list, the last one in a
// larger cell of its own, revealed one after another; the days before today show their tick, and today's cell
// shines while its reward waits. Whatever closes the window collects today's reward, the take button being only
// the plainest way. Opened without a building (the HUD's button, a tutorial), it shows the player's own.
class UIDailyBonus : public WindowBase {
public:
    engine::Ref<GUIList> daysList;
    engine::Ref<DayItemPrefab> finalDay;
    engine::Ref<engine::Button> takeButton;
    // Made for a cell of kShineCell × kShineCell units; its emitter scales with the shining cell.
    engine::Ref<engine::ParticleSystem> shineEffect;
    engine::Ref<EntityDaily> entityDaily;
    // The cell of each day, in day order.
    std::vector<engine::Ref<DayItemPrefab>> allDays;

    static constexpr float kRevealStep = 0.05f;
    static constexpr float kShineCell = 130.0f;

    // The window last created, or none.
    static UIDailyBonus* Instance() { return instance_.Get(); }

    using WindowBase::Open;
    // Only a daily building that stands (not hidden away) and whose gate is open; a closed gate tells the player
    // why.
    bool Open(EntityBase* entity) override;
    // Fills the cells again from the bound building's reward list.
    void LoadData();
    // Fills the cells and reveals them one by one.
    engine::Routine LoadDays(std::vector<Item> rewards);
    void CollectAll();

    static void Describe(engine::ClassBuilder<UIDailyBonus>& c);

protected:
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    DayItemPrefab* CellOfDay(int32_t day, int32_t last);
    void ShineOn(DayItemPrefab& cell);

    static inline engine::Ref<UIDailyBonus> instance_;
};
