#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"

// An interface label of the game's own kind, so that scenes can tell the game's labels from the toolkit's.
class TextExtended : public engine::Text {
public:
    static void Describe(engine::ClassBuilder<TextExtended>&) {}
};
