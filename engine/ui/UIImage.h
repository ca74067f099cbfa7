#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// The interface image: a sprite over the element's rectangle: stretched (simple, optionally keeping the sprite's
// aspect), nine-sliced with the sprite's borders kept, or filled part-way from an edge or around the centre. Without a
// sprite it is a flat rectangle in its colour. Its preferred size is the sprite's.
class UIImage : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // The rectangle takes the sprite's size in canvas units.
    void SetNativeSize();
    const Texture* MainTexture() const override;

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;

    static void Describe(ClassBuilder<UIImage>& c);
    void OnAfterDeserialize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // Sprite pixels per canvas unit.
    float SpritePixelsPerUnit() const;
    engine::Rect DrawingRect() const;
    void PopulateSimple(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const;
    void PopulateSliced(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const;
    void PopulateFilled(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const;
    void PopulateRadial(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const;

    std::shared_ptr<const Asset> spriteAsset_;
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<UIImage::Type>, std::string_view name) {
    if (name == "Simple") return 0;
    if (name == "Sliced") return 1;
    if (name == "Filled") return 2;
    return std::nullopt;
}

inline std::optional<int64_t> ReadEnumName(std::type_identity<UIImage::FillMethod>, std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    if (name == "Radial360") return 2;
    return std::nullopt;
}

}  // namespace engine
