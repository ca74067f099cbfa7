#pragma once

// The offer wall. This machine has none: tests and the demo say whether its content is ready, and the calls that
// would show it are counted.
class TapjoyVelmora {
public:
    static bool OffersCached() { return offersCached; }
    static void ShowOffers() { ++offersShown; }

    static inline bool offersCached = false;
    static inline int offersShown = 0;
};
