#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"

class VirtualGood;

// One possible special offer: the pack it sells at a discount, the regular pack it is compared with, how long it
// runs and the quests that must be complete before it is chosen.
class OfferType {
public:
    std::string MainTag;
    std::string BaseTag;
    // Seconds the offer runs.
    int32_t OfferTime = 3600;
    std::vector<int32_t> QuestsRequired;

    // The catalogue's packs of the two tags; none without them.
    VirtualGood* MainGood() const;
    VirtualGood* BaseGood() const;
    // The discount of the main pack against the base pack in whole percent; -1 when it cannot be told.
    int32_t SaleAmount() const;

    static void Describe(engine::ClassBuilder<OfferType>& c) {
        c.Field("MainTag", &OfferType::MainTag)
            .Field("BaseTag", &OfferType::BaseTag)
            .Field("OfferTime", &OfferType::OfferTime)
            .Field("QuestsRequired", &OfferType::QuestsRequired);
    }
};
