#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

// The scene's shared materials by name, and for each the variants other modes use instead ("additive" for a flash,
// "grayscale" for a locked cell). The game asks for a swap at a change of mode, never per frame.
class MaterialLibrary {
public:
    // A later material of the same name replaces the earlier one.
    void Add(std::shared_ptr<Material> material);
    // None, with a warning, when no material has the name.
    std::shared_ptr<Material> Find(std::string_view name) const;
    // Declares that the variant of base for the mode is the given material.
    void AddVariant(const std::shared_ptr<Material>& base, std::string variant, std::shared_ptr<Material> material);
    // The material's variant for the mode; the material itself when it has none. Variants are found from any member
    // of a set (asking the additive variant for "normal" gives back its base).
    std::shared_ptr<Material> Swap(const std::shared_ptr<Material>& material, std::string_view variant) const;
    void Clear();

    static MaterialLibrary& Main();

private:
    struct Set {
        std::shared_ptr<Material> base;
        std::vector<std::pair<std::string, std::shared_ptr<Material>>> variants;
    };
    std::unordered_map<std::string, std::shared_ptr<Material>> byName_;
    std::vector<Set> sets_;
};

}  // namespace engine
