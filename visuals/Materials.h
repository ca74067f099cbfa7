#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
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

// The shared material table of the scene: for each kind the name of a material of the engine's library. The table
// may be missing (a scene without one); every answer is then none, or the material asked about.
class Materials : public engine::Behaviour {
public:
    static Materials* instance() { return instance_.Get(); }

    // The table's material of that kind; none without a table or without a material of that kind.
    static std::shared_ptr<engine::Material> Get(MaterialType type);
    // The material's variant for the mode ("grayscale", "additive", ...); the material itself when it has none.
    static std::shared_ptr<engine::Material> Swap(const std::shared_ptr<engine::Material>& material,
                                                  std::string_view variant);

    static void Describe(engine::ClassBuilder<Materials>& c);

    // Material names by kind: entry i is the material of MaterialType i; an empty name stands for none.
    std::vector<std::string> table;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Materials> instance_;
};
