#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (or a part of it, by texture rectangle in 0..1 from the lower-left corner) over the element's
// rectangle: pictures the game gets at run time, such as downloaded ones.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    engine::Rect UVRect() const { return uvRect_; }
    void SetUVRect(engine::Rect rect);
    void SetNativeSize();

    const Texture* MainTexture() const override;

    static void Describe(ClassBuilder<RawImage>& c);
    void OnAfterDeserialize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<const Asset> textureAsset_;
    std::shared_ptr<Texture> texture_;
    engine::Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
