/*
 * Keeps shared materials in a map by name and, apart from it, a list of sets that each tie a base
 * material to its named variants. Swap works on the sets alone and compares materials by pointer,
 * so a material can be swapped without being in the map, and a clone belongs to no set.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr std::string_view kBaseVariant = "normal";
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    std::string name = material->Name();
    byName_[std::move(name)] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it != byName_.end()) return it->second;
    Log::Warning("Materials: no material named " + std::string(name));
    return nullptr;
}

// A base has one set: a known variant name is replaced in place, a new one is appended, and the
// first variant of a base creates the set.
void MaterialLibrary::AddVariant(const std::shared_ptr<Material>& base, std::string variant,
                                 std::shared_ptr<Material> material) {
    if (!base || !material) return;
    for (Set& set : sets_) {
        if (set.base != base) continue;
        for (auto& [name, existing] : set.variants) {
            if (name == variant) {
                existing = std::move(material);
                return;
            }
        }
        set.variants.emplace_back(std::move(variant), std::move(material));
        return;
    }
    sets_.push_back({base, {{std::move(variant), std::move(material)}}});
}

std::shared_ptr<Material> MaterialLibrary::Swap(const std::shared_ptr<Material>& material,
                                                std::string_view variant) const {
    if (!material) return material;
    // The first set that holds the material, as base or variant, decides the result; later sets
    // are not searched.
    for (const Set& set : sets_) {
        bool member = set.base == material;
        for (const auto& [name, m] : set.variants)
            member = member || m == material;
        if (!member) continue;
        // Tested before the variant names, so "normal" gives the base whatever the variants are
        // called.
        if (variant == kBaseVariant) return set.base;
        for (const auto& [name, m] : set.variants) {
            if (name == variant) return m;
        }
        return material;
    }
    return material;
}

void MaterialLibrary::Clear() {
    byName_.clear();
    sets_.clear();
}

MaterialLibrary& MaterialLibrary::Main() {
    static MaterialLibrary library;
    return library;
}

}  // namespace engine
