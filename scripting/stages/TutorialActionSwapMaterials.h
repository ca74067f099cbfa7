#pragma once

#include <memory>

#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"
#include "scripting/tutorial/TutorialAction.h"

// Gives every sprite of every target the material and completes. The materials they had are not kept.
class TutorialActionSwapMaterials : public TutorialAction {
public:
    std::shared_ptr<engine::Material> Material;

    static void Describe(engine::ClassBuilder<TutorialActionSwapMaterials>& c);
    void OnAfterDeserialize();

protected:
    void Begin() override;

private:
    // The material file as authored, read into Material once loaded.
    std::shared_ptr<const engine::Asset> materialFile_;
};
