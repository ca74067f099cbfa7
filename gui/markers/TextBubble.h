#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "gui/markers/Bubble.h"

// A bubble with a short text, such as a bonus in percent.
class TextBubble : public Bubble {
public:
    engine::Ref<engine::Text> textMesh;

    // "+" and the bonus in whole percent, halves rounded to the even neighbour: 0.125 is "+12%".
    void Set(float bonus);
    void Set(const std::string& text);

    static void Describe(engine::ClassBuilder<TextBubble>& c) { c.Field("textMesh", &TextBubble::textMesh); }
};
