/*
 * Listens for the start of harvest mode between Init and Deinit, and each time asks the market
 * about its reward to pick look 0 or 1.
 */
#include "world/views/EntityMarketView.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/EntityMarket.h"

REGISTER_CLASS(EntityMarketView, engine::Behaviour)

void EntityMarketView::Describe(engine::ClassBuilder<EntityMarketView>& c) {
    c.Field("modeSwitcher", &EntityMarketView::modeSwitcher);
}

void EntityMarketView::Init(EntityBase*, EntityData*) {
    // A repeated Init drops the earlier subscription first; otherwise one event would run
    // CheckReward twice.
    EntityMarket::OnHarvestModeStarted.Unsubscribe(harvestToken_);
    harvestToken_ = EntityMarket::OnHarvestModeStarted.Subscribe([this] { CheckReward(); });
}

void EntityMarketView::Deinit() {
    EntityMarket::OnHarvestModeStarted.Unsubscribe(harvestToken_);
    harvestToken_ = {};
}

void EntityMarketView::CheckReward() {
    ModeSwitcher* switcher = modeSwitcher.Get();
    if (!switcher) return;
    const EntityMarket* market = EntityMarket::Instance();
    // Through a mode that shows nothing, so that the same mode again is a change and re-applies everything.
    switcher->Mode(-1);
    // A missing market counts as having no reward, which gives look 0.
    switcher->Mode(market && market->HaveReward() ? 1 : 0);
}
