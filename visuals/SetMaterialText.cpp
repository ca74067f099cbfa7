/*
 * Turns the authored material files into materials after loading, and on DoApply hands these to
 * the labels below the object. DoApply looks at the materials and not at the files, so it relies
 * on OnAfterDeserialize having run.
 */
#include "visuals/SetMaterialText.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Text.h"

REGISTER_CLASS(SetMaterialText, engine::Behaviour)

void SetMaterialText::FontToMaterial::Describe(engine::ClassBuilder<FontToMaterial>& c) {
    c.Field("Font", &FontToMaterial::Font).Field("Material", &FontToMaterial::file);
}

void SetMaterialText::Describe(engine::ClassBuilder<SetMaterialText>& c) {
    c.Field("DefaultMaterial", &SetMaterialText::defaultFile_)
        .Field("SetAllFontsTo", &SetMaterialText::SetAllFontsTo)
        .Field("Materials", &SetMaterialText::Materials)
        .Operation("DoApply", &SetMaterialText::DoApply);
}

namespace {
std::shared_ptr<engine::Material> Read(std::shared_ptr<const engine::Asset>& file) {
    auto material = file ? engine::RenderAssets::MaterialFrom(*file) : nullptr;
    // The file is let go once read, so running OnAfterDeserialize again without new files sets the
    // materials to none.
    file.reset();
    return material;
}
}  // namespace

void SetMaterialText::OnAfterDeserialize() {
    DefaultMaterial = Read(defaultFile_);
    for (FontToMaterial& entry : Materials)
        entry.Material = Read(entry.file);
}

void SetMaterialText::DoApply() {
    for (engine::Text* text : Owner().GetComponentsInChildren<engine::Text>(true)) {
        if (!SetAllFontsTo.empty() && text->Settings().font != SetAllFontsTo) text->EditSettings().font = SetAllFontsTo;
        std::shared_ptr<engine::Material> material = DefaultMaterial;
        for (const FontToMaterial& entry : Materials) {
            // The first entry for the font wins, even when its material is none; later entries for
            // the same font are not reached.
            if (entry.Font != text->Settings().font) continue;
            material = entry.Material;
            break;
        }
        text->SetMaterial(material);
    }
}
