#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

// Surrounds an interface image with strips that repeat its outermost pixel rows and columns out to a border
// rectangle (the interface canvas when none is set), widened by 75 × Borders on every side, so a framed picture
// can bleed to the edges of the screen whatever its size. The image's own quads stay; the fill goes around them.
class Fill : public engine::BaseMeshEffect {
public:
    // The area to fill up to; none fills up to the interface canvas.
    engine::Ref<engine::RectTransform> Border;
    // The image whose sprite edges and colour the fill repeats.
    engine::Ref<engine::UIImage> OwnerImage;
    // Margin factor of the border, and how far (in world units, x or y) the object moves before it refills.
    float Borders = 100.0f;

    void ModifyMesh(engine::VertexHelper& vh) override;

    // One quad from min to max; corners min, (max.x, min.y), max, (min.x, max.y) with the matching corners of the
    // texture box.
    static void AddRect(engine::VertexHelper& vh, engine::Vector3 min, engine::Vector3 max, engine::Vector2 uvMin,
                        engine::Vector2 uvMax);
    // A quad of one texture coordinate: a stretched single pixel.
    static void AddRect(engine::VertexHelper& vh, engine::Vector3 min, engine::Vector3 max, engine::Vector2 uv) {
        AddRect(vh, min, max, uv, uv);
    }

    // The own world position at the last fill.
    engine::Vector3 CurrentPos() const { return currentPos; }

    static void Describe(engine::ClassBuilder<Fill>& c);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rect;
    engine::Vector3 currentPos;
};
