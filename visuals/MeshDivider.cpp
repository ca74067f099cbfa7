/*
 * Splits each mesh with several submeshes into separate child objects. Reset collects the holders
 * and passes them one by one to Divide, which renumbers the vertices of each submesh, builds a
 * small mesh from them and hangs it on a new child with the matching material. The holder keeps
 * its undivided mesh; only its renderer is switched off.
 */
#include "visuals/MeshDivider.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

REGISTER_CLASS(MeshDivider, engine::Behaviour)

void MeshDivider::Reset() {
    for (engine::MeshFilter* holder : Owner().GetComponentsInChildren<engine::MeshFilter>(true))
        Divide(*holder);
}

void MeshDivider::Divide(engine::MeshFilter& holder) {
    // This shared pointer keeps the mesh alive while the references to its vertices and
    // coordinates are in use.
    const std::shared_ptr<engine::Mesh> m = holder.SharedMesh();
    if (!m || m->SubMeshCount() < 2) return;
    engine::Object& object = holder.Owner();
    engine::Log::Info("Dividing " + object.Name());
    engine::MeshRenderer* r = object.GetComponent<engine::MeshRenderer>();
    const std::vector<engine::Vector3>& positions = m->Vertices();
    const std::vector<engine::Vector2>& coordinates = m->UV();
    for (int i = 0; i < m->SubMeshCount(); ++i) {
        std::unordered_map<int, int> map;
        std::vector<engine::Vector3> vertices;
        std::vector<engine::Vector2> uv;
        std::vector<int> triangles;
        for (const int k : m->Triangles(i)) {
            // Maps an old vertex index to its place in the part, adding the vertex only when first
            // met: indices 7, 9, 4, 4, 9, 2 become 0, 1, 2, 2, 1, 3.
            auto [at, added] = map.try_emplace(k, static_cast<int>(vertices.size()));
            if (added) {
                vertices.push_back(positions[static_cast<size_t>(k)]);
                uv.push_back(static_cast<size_t>(k) < coordinates.size() ? coordinates[static_cast<size_t>(k)]
                                                                         : engine::Vector2{});
            }
            triangles.push_back(at->second);
        }
        const std::string name = object.Name() + "[" + std::to_string(i) + "]";
        auto part = std::make_shared<engine::Mesh>(name);
        part->SetVertices(std::move(vertices));
        part->SetUV(std::move(uv));
        part->SetTriangles(std::move(triangles), 0);
        // Normals are computed anew from the part's own triangles, so smoothing does not carry
        // across the border to another submesh. Tangents follow because they depend on the
        // normals.
        part->RecalculateNormals();
        part->RecalculateTangents();
        part->RecalculateBounds();
        engine::Object* child = engine::Object::Create(name, &object);
        child->GetTransform().SetLocalPosition({});
        child->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(part));
        auto* renderer = child->AddComponent<engine::MeshRenderer>();
        const size_t index = static_cast<size_t>(i);
        // Without a renderer on the holder, or past its materials, the child's renderer keeps what
        // it was created with.
        if (r && index < r->SharedMaterials().size()) {
            const auto& files = r->MaterialAssets();
            renderer->SetSharedMaterials({r->SharedMaterials()[index]},
                                         {index < files.size() ? files[index] : nullptr});
        }
    }
    if (r) r->SetEnabled(false);
}

void MeshDivider::DrawList(const std::vector<std::string>& items) {
    std::string line = "{";
    // The separator goes before each item but the first, so an empty list logs "{}".
    for (size_t i = 0; i < items.size(); ++i)
        line += (i > 0 ? ", " : "") + items[i];
    engine::Log::Info(line + "}");
}
