#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// How a unit template is shown when a copy of it appears outside the map: its display height and whether it is
// drawn facing the other way.
class UnitAppearanceConfig : public engine::Behaviour {
public:
    float Height = 1.0f;
    bool IsInvertedHorizontal = false;

    static void Describe(engine::ClassBuilder<UnitAppearanceConfig>& c) {
        c.Field("Height", &UnitAppearanceConfig::Height)
            .Field("IsInvertedHorizontal", &UnitAppearanceConfig::IsInvertedHorizontal);
    }
};
