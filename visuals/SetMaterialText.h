#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"

// An authoring helper: gives every text label below its object the material that goes with the label's font.
class SetMaterialText : public engine::Behaviour {
public:
    struct FontToMaterial {
        std::string Font;
        std::shared_ptr<engine::Material> Material;
        // The material file as authored, read into Material once loaded.
        std::shared_ptr<const engine::Asset> file;
        static void Describe(engine::ClassBuilder<FontToMaterial>& c);
    };

    static void Describe(engine::ClassBuilder<SetMaterialText>& c);
    void OnAfterDeserialize();

    // Inactive labels too; with SetAllFontsTo each label takes that font first and is matched by it.
    void DoApply();

    // For labels whose font has no entry; may be none.
    std::shared_ptr<engine::Material> DefaultMaterial;
    // A font name; empty leaves each label's font.
    std::string SetAllFontsTo;
    std::vector<FontToMaterial> Materials;

private:
    std::shared_ptr<const engine::Asset> defaultFile_;
};
