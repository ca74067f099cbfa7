#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/ValueByTag.h"

// A whole number per item family.
class CountByTag : public ValueByTagOf<int32_t> {
public:
    static void Describe(engine::ClassBuilder<CountByTag>& c) { c.Field("Values", &CountByTag::Values); }
};
