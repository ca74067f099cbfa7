/*
 * Fills a calendar cell in one Show call that sets its bound parts both ways, on and off, so a
 * cell can be filled again for another day. Show leaves activePanel alone; the Active pair reads
 * and sets it separately.
 */
#include "screens/cells/DayItemPrefab.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/InvariantNumber.h"
#include "gui/Language.h"
#include "gui/controls/SpriteToggle.h"

REGISTER_CLASS(DayItemPrefab, GUIItem)

void DayItemPrefab::Describe(engine::ClassBuilder<DayItemPrefab>& c) {
    c.Field("countText", &DayItemPrefab::countText)
        .Field("rewardImage", &DayItemPrefab::rewardImage)
        .Field("shine", &DayItemPrefab::shine)
        .Field("tick", &DayItemPrefab::tick)
        .Field("bg", &DayItemPrefab::bg)
        .Field("dayText", &DayItemPrefab::dayText)
        .Field("activePanel", &DayItemPrefab::activePanel);
}

void DayItemPrefab::Show(int32_t day, int32_t currentDay, const Item& reward, bool isCollected) {
    myDay = day;
    myReward = reward;
    if (engine::Text* count = countText.Get()) count->SetText(InvariantNumber::Format(reward.Count()));
    if (engine::UIImage* image = rewardImage.Get()) {
        const std::string icon = reward.Icon();
        // A reward without an icon clears the sprite, so the picture of an earlier reward does not
        // remain.
        image->SetSprite(icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(icon));
    }
    // Days count from 0 but are labelled from 1: day 0 reads 1.
    if (engine::Text* number = dayText.Get()) number->SetText(Language::Get("stday", {std::to_string(day + 1)}));
    if (engine::UIImage* mark = tick.Get()) mark->SetEnabled(isCollected);
    // Today is included here but not in the to-come look below. With today at 3, day 2 has
    // neither, day 3 shines, and day 4 shines and looks to come.
    if (engine::UIImage* glow = shine.Get()) glow->SetEnabled(day >= currentDay);
    if (engine::UIImage* back = bg.Get()) {
        if (auto* toCome = back->Owner().GetComponent<SpriteToggle>()) toCome->SetActive(currentDay < day);
    }
}

bool DayItemPrefab::Active() const {
    const engine::Object* panel = activePanel.Get();
    return panel && panel->ActiveSelf();
}

void DayItemPrefab::Active(bool active) {
    if (engine::Object* panel = activePanel.Get()) panel->SetActive(active);
}
