/*
 * Lets the window open while a special offer is active and counts the openings in a static
 * counter.
 */
#include "screens/UISuperOfferInterface.h"

#include "engine/reflect/ClassRegistry.h"
#include "player/SpecialOffers.h"

REGISTER_CLASS(UISuperOfferInterface, WindowBase)

bool UISuperOfferInterface::TryOpen() {
    return SpecialOffers::IsActive();
}

void UISuperOfferInterface::OnOpen() {
    WindowBase::OnOpen();
    ++openCount_;
}
