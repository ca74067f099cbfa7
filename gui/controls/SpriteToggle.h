#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/GUIItem.h"

namespace engine {
class Asset;
}

// A two-state list item: on and off show two sprites, or, without a passive sprite, the one sprite bright and
// half-transparent.
class SpriteToggle : public GUIItem {
public:
    std::shared_ptr<engine::Sprite> activeSprite;
    // May be absent.
    std::shared_ptr<engine::Sprite> passiveSprite;
    engine::Ref<engine::UIImage> image;

    bool Active() const { return _isCheced; }
    void SetActive(bool active);

    static void Describe(engine::ClassBuilder<SpriteToggle>& c);
    void OnAfterDeserialize();

private:
    bool _isCheced = true;
    std::shared_ptr<const engine::Asset> activeAsset;
    std::shared_ptr<const engine::Asset> passiveAsset;
};
