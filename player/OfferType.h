#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"

// One possible special offer: the pack it sells. The rest of the offer comes with the offers themselves.
class OfferType {
public:
    // The tag of the pack the offer sells.
    std::string MainTag;

    static void Describe(engine::ClassBuilder<OfferType>& c) { c.Field("MainTag", &OfferType::MainTag); }
};
