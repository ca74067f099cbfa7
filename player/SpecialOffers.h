#pragma once

#include <optional>

#include "player/OfferType.h"

// The timed special offers. Until they run, no offer is ever running.
class SpecialOffers {
public:
    // The running offer; none while no offer runs.
    static inline std::optional<OfferType> Offer;

    static bool IsActive() { return Offer.has_value(); }
};
