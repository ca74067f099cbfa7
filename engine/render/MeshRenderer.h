#pragma once

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class Asset;

// Draws the mesh of the object's mesh filter, submesh i with material i (the last material serves any further
// submeshes). Materials are shared; OwnMaterial gives this renderer a copy of its own whose colour (and alpha) it
// may animate without touching the others.
class MeshRenderer : public Renderer {
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
        materialAssets_.clear();
        ownsFirst_ = false;
    }
    // Materials with the files they were read from (one per material, none for a material made in code), so that
    // an authoring tool that hands materials on can write them.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials,
                            std::vector<std::shared_ptr<const Asset>> files) {
        SetSharedMaterials(std::move(materials));
        materialAssets_ = std::move(files);
    }
    const std::vector<std::shared_ptr<const Asset>>& MaterialAssets() const { return materialAssets_; }
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }
    Material& OwnMaterial();

    // The box around the drawn mesh in world space (the mesh's own box with its eight corners placed); an empty box
    // at the object's position without a mesh.
    Bounds WorldBounds() const;

    Vector3 SortPoint() const override;
    void Emit(RenderContext& context) override;

    static void Describe(ClassBuilder<MeshRenderer>& c) { c.Field("materials", &MeshRenderer::materialAssets_); }
    void OnAfterDeserialize() override;

private:
    std::vector<std::shared_ptr<const Asset>> materialAssets_;
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirst_ = false;
};

}  // namespace engine
