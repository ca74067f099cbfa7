#include "player/OfferType.h"

#include <cmath>

#include "player/BankBundles.h"
#include "player/VirtualGood.h"

VirtualGood* OfferType::MainGood() const {
    return BankBundles::getByTag(MainTag);
}

VirtualGood* OfferType::BaseGood() const {
    return BankBundles::getByTag(BaseTag);
}

int32_t OfferType::SaleAmount() const {
    const VirtualGood* base = BaseGood();
    const VirtualGood* main = MainGood();
    // Without both prices, or against a free base pack, there is no percentage to show.
    if (!base || !main || !(base->Price() > 0.0f)) return -1;
    const float sale = 100.0f - main->Price() / base->Price() * 100.0f;
    // Halves go to the even neighbour under the default rounding mode.
    return static_cast<int32_t>(std::nearbyint(sale));
}
