#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"
#include "gui/markers/Bubble.h"

// A bubble whose filled image shows how far something has come, 0 to 1.
class ProgressBubble : public Bubble {
public:
    engine::Ref<engine::UIImage> progress;

    // The fill amount shown (spelled so since the first version).
    float curPorgress() const;
    void curPorgress(float value);
    // The picture is taken for the callers' sake and not shown.
    void Set(float value, const std::shared_ptr<engine::Sprite>& /*picture*/) { curPorgress(value); }

    static void Describe(engine::ClassBuilder<ProgressBubble>& c) { c.Field("progress", &ProgressBubble::progress); }
};
