/*
 * Turns the authored material files into shared materials and answers static lookups by kind and
 * by sprite mode. Loading fills the asset lists, OnAfterDeserialize reads them into materials, and
 * Awake then fills the gaps in the swap lists. Get and both Swap overloads go through the one
 * registered instance, so they can be called without holding the table.
 */
#include "visuals/Materials.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Graphic.h"

REGISTER_CLASS(Materials, engine::Behaviour)

void Materials::SwapList::Describe(engine::ClassBuilder<SwapList>& c) {
    c.Field("Materials", &SwapList::files);
}

void Materials::Describe(engine::ClassBuilder<Materials>& c) {
    c.Field("list", &Materials::listAssets_).Field("swaps", &Materials::swaps);
}

namespace {
// A material file read once into the engine's shared material; an empty entry stays none.
std::vector<std::shared_ptr<engine::Material>> Read(std::vector<std::shared_ptr<const engine::Asset>>& assets) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    materials.reserve(assets.size());
    for (const auto& asset : assets)
        materials.push_back(asset ? engine::RenderAssets::MaterialFrom(*asset) : nullptr);
    // The asset references are dropped once read, so reading the same list again would give an
    // empty table.
    assets.clear();
    return materials;
}
}  // namespace

void Materials::OnAfterDeserialize() {
    list = Read(listAssets_);
    for (SwapList& swap : swaps)
        swap.Materials = Read(swap.files);
}

Materials::Materials() {
    if (!instance_) instance_ = this;
}

// A copy takes the materials already read, not listAssets_, and becomes the instance only when
// none is set.
Materials::Materials(const Materials& other) : Behaviour(other), list(other.list), swaps(other.swaps) {
    if (!instance_) instance_ = this;
}

void Materials::Awake() {
    // Unlike the constructors, this replaces an instance already set: the table that woke last
    // answers.
    instance_ = this;
    const std::shared_ptr<engine::Material> fallback = engine::Graphic::DefaultMaterial();
    for (SwapList& swap : swaps)
        for (auto& material : swap.Materials)
            if (!material) material = fallback;
}

void Materials::OnDestroy() {
    // A table that has been replaced must not clear its successor's registration.
    if (instance_ == this) instance_ = nullptr;
}

std::shared_ptr<engine::Material> Materials::Get(MaterialType type) {
    const Materials* materials = instance();
    const auto index = static_cast<size_t>(type);
    // Ice is 10, so it needs a list of at least 11 entries.
    if (!materials || index >= materials->list.size()) return nullptr;
    return materials->list[index];
}

namespace {
std::shared_ptr<engine::Material> Entry(const Materials::SwapList& swap, SpriteMode mode) {
    const auto index = static_cast<size_t>(mode);
    return index < swap.Materials.size() ? swap.Materials[index] : nullptr;
}
}  // namespace

std::shared_ptr<engine::Material> Materials::Swap(const std::shared_ptr<engine::Material>& current, SpriteMode mode) {
    const Materials* materials = instance();
    if (!materials || !current) return current;
    for (const SwapList& swap : materials->swaps) {
        for (const auto& material : swap.Materials) {
            if (material != current) continue;
            // The first list holding the material decides: if its entry for the mode is missing,
            // later lists are not tried.
            const auto target = Entry(swap, mode);
            return target ? target : current;
        }
    }
    return current;
}

std::shared_ptr<engine::Material> Materials::Swap(const std::shared_ptr<engine::Material>& current,
                                                  SpriteMode currentMode, SpriteMode targetMode) {
    const Materials* materials = instance();
    if (!materials || !current) return current;
    for (const SwapList& swap : materials->swaps) {
        // An entry that is none cannot match here, because current was checked above.
        if (Entry(swap, currentMode) != current) continue;
        const auto target = Entry(swap, targetMode);
        return target ? target : current;
    }
    return current;
}
