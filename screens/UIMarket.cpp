/*
 * Turns a tap on the market into one step of the harvest flow. A waiting reward is handed over
 * first and uses up the tap; otherwise the current farm mode decides between starting to pick
 * farms and finishing the pick.
 */
#include "screens/UIMarket.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/EntityMarket.h"
#include "world/views/EntityFarmView.h"

REGISTER_CLASS(UIMarket, WindowBase)

bool UIMarket::Open(EntityBase* /*entity*/) {
    using Mode = EntityFarmView::Mode;
    EntityMarket* market = EntityMarket::Instance();
    if (!market) return false;
    if (market->HaveReward()) {
        market->GetReward();
        return false;
    }
    switch (EntityFarmView::CurrentMode()) {
        case Mode::Normal:
            EntityFarmView::CurrentMode(Mode::Market);
            break;
        case Mode::Market:
            // With no farm picked the second tap cancels; with at least one it starts the harvest.
            if (market->Farms().empty()) {
                EntityFarmView::CurrentMode(Mode::Normal);
                market->Cancel();
            } else {
                market->StartHarvest();
                EntityFarmView::CurrentMode(Mode::Normal);
            }
            break;
        default:
            break;
    }
    // False on every path, since the tap is handled without opening the window.
    return false;
}
