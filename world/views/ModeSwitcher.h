#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/StringLocale.h"
#include "visuals/Materials.h"

// A few authored looks of an object, switched by number or by name. Every full switch first restores a default
// state that undoes whatever any look changes, so the looks only list what differs from it.
class ModeSwitcher : public engine::Behaviour {
public:
    // Every record's target may be missing: such an entry is skipped.
    struct LocaleSwap {
        engine::Ref<engine::Text> Target;
        StringLocale Text;
        static void Describe(engine::ClassBuilder<LocaleSwap>& c);
    };
    struct SpriteSwap {
        engine::Ref<engine::UIImage> Target;
        std::shared_ptr<engine::Sprite> Sprite;
        // The authored sprite file, read into Sprite once the content has loaded.
        std::shared_ptr<const engine::Asset> SpriteAsset;
        static void Describe(engine::ClassBuilder<SpriteSwap>& c);
    };
    struct ColorSwap {
        engine::Ref<engine::Graphic> Target;
        engine::Color Color = engine::Color::White();
        static void Describe(engine::ClassBuilder<ColorSwap>& c);
    };
    struct MaterialSwap {
        engine::Ref<engine::Graphic> Target;
        MaterialType Material = MaterialType::UINormal;
        static void Describe(engine::ClassBuilder<MaterialSwap>& c);
    };
    // One look: the objects it switches on and the texts, sprites, colours and materials it sets.
    struct ObjectArray {
        std::string ModeName;
        std::vector<engine::Ref<engine::Object>> Objects;
        std::vector<LocaleSwap> Locale;
        std::vector<SpriteSwap> Sprites;
        std::vector<ColorSwap> Colors;
        std::vector<MaterialSwap> Material;
        static void Describe(engine::ClassBuilder<ObjectArray>& c);
    };

    // The mode last written; any number may be stored, only 0 .. Count() - 1 shows a look.
    int32_t mode = 0;
    // The looks, by mode number.
    std::vector<ObjectArray> ModeObjects;
    // What every full switch restores first; made from the looks when the content loads.
    ObjectArray DefaultState;

    int32_t Mode() const { return mode; }
    // The same mode again renders only the texts (the language may have changed); another mode renders
    // everything.
    void Mode(int32_t value);
    int32_t Count() const { return static_cast<int32_t>(ModeObjects.size()); }
    // Switches to the first look of that exact name; false, and nothing changes, when no look has it.
    bool SetMode(std::string_view name);
    // The first look of that exact name, or -1.
    int32_t ModeIndex(std::string_view name) const;

    // Rebuilds DefaultState from the looks: every object off, texts back to their labels' own keys, sprites as
    // loaded, colours white, materials the normal interface one.
    void RebuildDefaultState();
    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<ModeSwitcher>& c);

protected:
    void Awake() override { TakeLoadedSprites(); }

private:
    // The images' sprites are read after their own files finish loading, which may be after this switcher's:
    // they are taken when the switcher wakes, or at its first full switch, whichever comes first.
    void TakeLoadedSprites();
    void FullRefresh();
    void SoftRefresh();
    bool HasLook() const { return mode >= 0 && mode < Count(); }

    bool spritesTaken_ = false;
};
