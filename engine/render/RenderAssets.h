#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Asset;

// Pictures, sprites, meshes and materials from the content folder, each made once and shared. A sprite is a
// picture file (the whole picture, pivot in the centre, 100 pixels per unit) or a sprite file naming its picture
// and its rectangle, pivot, pixels per unit and borders; meshes and materials are files of their own:
//
//     sprites/button.json   {"texture": "art/ui.png", "rect": [0, 0, 64, 32], "pivot": [0.5, 0.5],
//                            "pixelsPerUnit": 100, "border": [8, 8, 8, 8]}
//     meshes/ground.json    {"vertices": [[0,0,0], ...], "uv": [[0,0], ...], "colors": ["#FFFFFF", ...],
//                            "normals": [[0,1,0], ...], "tangents": [[1,0,0,1], ...], "submeshes": [[0, 1, 2, ...]]}
//     materials/glow.json   {"name": "Glow", "texture": "art/glow.png", "color": "#FFFFFF", "blend": "Additive",
//                            "variants": [{"mode": "grayscale", "material": "materials/glow_gray.json"}]}
//
// A sprite file may also give a tightly packed outline: "outline" (texture coordinates) and "triangles" over it.
//
// What cannot be read is an error line and none; the renderer holding it then draws nothing.
class RenderAssets {
public:
    static std::shared_ptr<Texture> TextureAt(std::string_view path);
    static std::shared_ptr<Sprite> SpriteAt(std::string_view path);
    static std::shared_ptr<Mesh> MeshAt(std::string_view path);
    // Also adds the material to the scene's material table under its name.
    static std::shared_ptr<Material> MaterialAt(std::string_view path);

    static std::shared_ptr<Sprite> SpriteFrom(const Asset& asset);
    static std::shared_ptr<Mesh> MeshFrom(const Asset& asset);
    static std::shared_ptr<Material> MaterialFrom(const Asset& asset);

    // A mesh file of the mesh, in the form MeshFrom reads back to the same mesh: "normals" (3-vectors) and
    // "tangents" (4-vectors, w the side) are written when the mesh has them.
    static std::string MeshText(const Mesh& mesh);

    // The file a material was read from; empty for a material made in code (or forgotten by Clear). Authoring tools
    // only: it searches.
    static std::string MaterialPath(const Material& material);

    // Forgets everything (tests, scene changes); what renderers hold stays alive with them.
    static void Clear();
};

}  // namespace engine
