/*
 * Keeps a HUD label in step with the number of unlocked seeds, recounting it both when a value is
 * set and when a seed's level changes.
 */
#include "screens/hud/CardIndicator.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/GUIManager.h"
#include "screens/lootbox/LootboxesInterface.h"

REGISTER_CLASS(CardIndicator, ResourceIndicator)

void CardIndicator::Describe(engine::ClassBuilder<CardIndicator>& c) {
    c.Field("infoButton", &CardIndicator::infoButton);
    // The info button's click is bound to it in the content.
    c.Operation("OpenUI", &CardIndicator::OpenUI);
}

// The subscription token is left out of the copy, so the copy's destructor cannot end the source's
// subscription. The copy subscribes in its own Awake.
CardIndicator::CardIndicator(const CardIndicator& other) : ResourceIndicator(other), infoButton(other.infoButton) {}

CardIndicator::~CardIndicator() {
    EntityFarmSettings::OnSeedLevelChanged.Unsubscribe(seedToken_);
}

void CardIndicator::Awake() {
    ResourceIndicator::Awake();
    seedToken_ = EntityFarmSettings::OnSeedLevelChanged.Subscribe(
        [this](ItemData* seed, int32_t level) { OnSeedLevelChanged(seed, level); });
}

void CardIndicator::OnDestroy() {
    EntityFarmSettings::OnSeedLevelChanged.Unsubscribe(seedToken_);
    seedToken_ = {};
}

void CardIndicator::OnSeedLevelChanged(ItemData* /*seed*/, int32_t /*level*/) {
    SetValue(EntityFarmSettings::UnlockedSeedCount());
}

// The value handed in is stored but not shown: with 12 of 40 seeds unlocked the label reads 12/40
// even after SetValue(3).
void CardIndicator::SetValue(double value) {
    this->value = value;
    if (engine::Text* text = label.Get())
        text->SetText(std::to_string(EntityFarmSettings::UnlockedSeedCount()) + "/" +
                      std::to_string(EntityFarmSettings::AllSeeds.size()));
}

void CardIndicator::OpenUI() {
    GUIManager::OpenWindow<LootboxesInterface>();
}
