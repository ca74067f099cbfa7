/*
 * Passes a press on to the base button only when a market exists and its stored gain is above
 * zero.
 */
#include "services/UIWatchAdStarsButton.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/EntityMarket.h"

REGISTER_CLASS(UIWatchAdStarsButton, UIWatchAdButton)

void UIWatchAdStarsButton::Activate() {
    EntityMarket* market = EntityMarket::Instance();
    if (!market || market->currencyGainedStored <= 0.0) return;
    VideoStarted = true;
    UIWatchAdButton::Activate();
}
