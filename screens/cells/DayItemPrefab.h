#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/GUIItem.h"
#include "player/Item.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

// One day of the daily-bonus calendar: the day's reward and number, a tick once the day is collected, a shine on
// today and the days to come, and a to-come look of the background. A day stays dark until the window reveals
// it. The reward icon, the shine and the background's toggle are optional.
class DayItemPrefab : public GUIItem {
public:
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::UIImage> rewardImage;
    engine::Ref<engine::UIImage> shine;
    engine::Ref<engine::UIImage> tick;
    engine::Ref<engine::UIImage> bg;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Object> activePanel;
    int32_t myDay = 0;
    Item myReward;

    // Fills the cell completely for day `day` (0-based) of a calendar whose today is `currentDay`.
    void Show(int32_t day, int32_t currentDay, const Item& reward, bool isCollected);
    bool Active() const;
    void Active(bool active);

    static void Describe(engine::ClassBuilder<DayItemPrefab>& c);
};
