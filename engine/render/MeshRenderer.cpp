/*
 * Draws the mesh held by the MeshFilter on the same object, one Triangles call per submesh, with
 * the material picked by submesh index. Loading turns the material assets into materials. The
 * filter is looked up on each call, so a mesh swapped there shows in the next bounds, sort point
 * or drawing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_CLASS(MeshRenderer, Renderer)

void MeshRenderer::OnAfterDeserialize() {
    Renderer::OnAfterDeserialize();
    if (materialAssets_.empty()) return;
    std::vector<std::shared_ptr<Material>> materials;
    // An empty asset still takes a slot, so later materials stay matched to their submeshes.
    for (const auto& asset : materialAssets_)
        materials.push_back(asset ? RenderAssets::MaterialFrom(*asset) : nullptr);
    // The asset list is passed by value; that copy is made before the call clears the member.
    SetSharedMaterials(std::move(materials), materialAssets_);
}

// Copies only the first material, and only once until SetSharedMaterials resets the flag. An
// absent or null first material is replaced by a new plain one, so the returned reference always
// has an object behind it.
Material& MeshRenderer::OwnMaterial() {
    if (!ownsFirst_) {
        auto copy = materials_.empty() || !materials_[0] ? std::make_shared<Material>("Mesh (Instance)")
                                                         : materials_[0]->Clone();
        if (materials_.empty()) {
            materials_.push_back(copy);
        } else {
            materials_[0] = copy;
        }
        ownsFirst_ = true;
    }
    return *materials_[0];
}

Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Transform& transform = GetTransform();
    if (!filter || !filter->SharedMesh() || filter->SharedMesh()->Vertices().empty())
        return Bounds(transform.Position(), Vector3::Zero());
    const Bounds local = filter->SharedMesh()->GetBounds();
    const Vector3 lo = local.Min(), hi = local.Max();
    // Starts at corner 0 so that only the mesh's corners shape the box. All eight are needed
    // because rotation can make any of them the outermost.
    Bounds world(transform.TransformPoint(lo), Vector3::Zero());
    // Bits 0, 1 and 2 choose the high x, y and z: corner 5 is hi.x, lo.y, hi.z.
    for (int corner = 1; corner < 8; ++corner)
        world.Encapsulate(
            transform.TransformPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    return world;
}

Vector3 MeshRenderer::SortPoint() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return GetTransform().Position();
    return GetTransform().TransformPoint(filter->SharedMesh()->GetBounds().center);
}

void MeshRenderer::Emit(RenderContext& context) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return;
    const Mesh& mesh = *filter->SharedMesh();
    const Matrix4x4& toWorld = GetTransform().LocalToWorld();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const Material* m = nullptr;
        // With two materials, four submeshes use 0, 1, 1, 1. The empty test also keeps size() - 1
        // from wrapping around. A null material draws untextured, white and with normal blending.
        if (!materials_.empty()) m = materials_[std::min(static_cast<size_t>(s), materials_.size() - 1)].get();
        const Texture* texture = m && m->MainTexture() ? m->MainTexture().get() : nullptr;
        Color32 tint = m ? Color32(m->GetColor()) : Color32(255, 255, 255, 255);
        context.Triangles(texture, m ? m->Blend() : BlendMode::Normal, toWorld, mesh.Vertices(), mesh.UV(),
                          mesh.Colors(), tint, mesh.Triangles(s));
    }
}

}  // namespace engine
