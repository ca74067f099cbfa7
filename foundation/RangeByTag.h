#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/IntPair.h"
#include "foundation/ValueByTag.h"

// A range of whole numbers per item family.
class RangeByTag : public ValueByTagOf<IntPair> {
public:
    static void Describe(engine::ClassBuilder<RangeByTag>& c) { c.Field("Values", &RangeByTag::Values); }
};
