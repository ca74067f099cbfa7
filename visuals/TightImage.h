#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIImage.h"

// Draws a tightly packed sprite by its outline mesh instead of its box, placed in the own rectangle (keeping the
// sprite's aspect when the holder asks for it), so the transparent corners of an atlas piece cost no pixels.
// Sprites packed by rectangle, or not packed at all, are left as the image drew them.
class TightImage : public engine::BaseMeshEffect {
public:
    engine::UIImage* SpriteHolder() const { return spriteHolder.Get(); }
    void SetSpriteHolder(engine::UIImage* holder);

    void ModifyMesh(engine::VertexHelper& vh) override;

    static void Describe(engine::ClassBuilder<TightImage>& c);

private:
    engine::Ref<engine::UIImage> spriteHolder;
};
