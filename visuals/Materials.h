#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"
#include "foundation/EnumInfo.h"

// The kinds of the shared materials the game asks for by kind rather than by name.
enum class MaterialType : uint8_t {
    Noone = 0,
    Grayscale = 1,
    GrayscalePost = 2,
    Additive = 3,
    Sprite = 4,
    SpriteDefault = 5,
    UINormal = 6,
    UIAdditive = 7,
    UIPostDraw = 8,
    UIPostDrawAdditive = 9,
    Ice = 10,
    UINormalMasked = 11,
    UIPostMasked = 12,
};
ENUM_NAMES(MaterialType, Noone, Grayscale, GrayscalePost, Additive, Sprite, SpriteDefault, UINormal, UIAdditive,
           UIPostDraw, UIPostDrawAdditive, Ice, UINormalMasked, UIPostMasked)

// The column of a swap list: the look an interface image takes in a mode.
enum class SpriteMode : int32_t { Normal = 0, Additive = 1 };
ENUM_NAMES(SpriteMode, Normal, Additive)

// The shared material table of the scene, by kind, and the swap lists that pair each interface material with its
// variant for another sprite mode. The table may be missing (a scene without one): every kind is then none and every
// swap gives the material back. An entry is none or a material; none matches no material.
class Materials : public engine::Behaviour {
public:
    // One look in every sprite mode: entry i is its material for SpriteMode i.
    struct SwapList {
        std::vector<std::shared_ptr<engine::Material>> Materials;
        // The material files as authored, read into Materials once loaded.
        std::vector<std::shared_ptr<const engine::Asset>> files;
        static void Describe(engine::ClassBuilder<SwapList>& c);
    };

    static Materials* instance() { return instance_.Get(); }

    // The table's material of that kind (Noone too: slot 0 as authored); none beyond the table.
    static std::shared_ptr<engine::Material> Get(MaterialType type);
    // The entry for the mode of the first swap list that holds the material in any entry; the material itself when
    // no list holds it or the list has no entry for the mode.
    static std::shared_ptr<engine::Material> Swap(const std::shared_ptr<engine::Material>& current, SpriteMode mode);
    // The same, matching the material only as the entry of currentMode.
    static std::shared_ptr<engine::Material> Swap(const std::shared_ptr<engine::Material>& current,
                                                  SpriteMode currentMode, SpriteMode targetMode);

    static void Describe(engine::ClassBuilder<Materials>& c);
    void OnAfterDeserialize();

    Materials();
    Materials(const Materials& other);

    // Indexed by MaterialType.
    std::vector<std::shared_ptr<engine::Material>> list;
    std::vector<SwapList> swaps;

protected:
    // Takes over the table and gives every empty swap entry the interface toolkit's default material, so that a
    // list whose normal entry is left empty stands for every image without a material of its own.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Materials> instance_;
    std::vector<std::shared_ptr<const engine::Asset>> listAssets_;
};
