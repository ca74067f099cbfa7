#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Marks labels the authoring tool leaves out when it collects a font swapper's labels: this object's only, or
// the whole branch below it. The game itself does nothing with it; scenes carry it.
class LanguageFontSwapperException : public engine::Behaviour {
public:
    bool ThisObjectOnly = false;

    static void Describe(engine::ClassBuilder<LanguageFontSwapperException>& c) {
        c.Field("ThisObjectOnly", &LanguageFontSwapperException::ThisObjectOnly);
    }
};
