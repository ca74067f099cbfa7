/*
 * Turns content files into shared textures, sprites, meshes and materials, with one map for each
 * kind keyed by path. The path-taking calls for sprites, meshes and materials load the asset and
 * pass it to the matching From method, which on a cache miss reads the authored fields into a
 * plain data struct and builds the object from it. Sprites and materials fetch their pictures
 * through the texture cache, so two that name the same path share one texture. Failures come back
 * as null and are not kept, so a later request tries again.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/io/Asset.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/WriteContext.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

namespace {

struct Caches {
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials;
};

// Built on first use. Callers get a reference to the one set of maps, so Clear can empty them in
// place.
Caches& Cache() {
    static Caches caches;
    return caches;
}

// The comparison is exact, so only these five spellings count; SpriteFrom reads a file with any
// other extension as authored sprite data.
bool IsPicture(std::string_view path) {
    auto ext = std::filesystem::path(path).extension().string();
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".PNG" || ext == ".JPG";
}

struct SpriteData {
    std::string texture;
    // The negative size stands for "no rectangle given"; SpriteFrom replaces it with the whole
    // picture.
    Rect rect{0, 0, -1, -1};
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Vector4 border;
    std::vector<Vector2> outline;  // a tightly packed sprite's outline in texture coordinates
    std::vector<int> triangles;    // over the outline's points
    static void Describe(ClassBuilder<SpriteData>& c) {
        c.Field("texture", &SpriteData::texture)
            .Field("outline", &SpriteData::outline)
            .Field("triangles", &SpriteData::triangles)
            .Field("rect", &SpriteData::rect)
            .Field("pivot", &SpriteData::pivot)
            .Field("pixelsPerUnit", &SpriteData::pixelsPerUnit)
            .Field("border", &SpriteData::border);
    }
};

// Shared by MeshFrom and MeshText, so a list added here has to be handled in both to survive
// writing and reading back. The per-vertex lists run parallel to `vertices`; each entry of
// `submeshes` is one index list.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<std::vector<int>> submeshes;
    static void Describe(ClassBuilder<MeshData>& c) {
        c.Field("vertices", &MeshData::vertices)
            .Field("uv", &MeshData::uv)
            .Field("colors", &MeshData::colors)
            .Field("normals", &MeshData::normals)
            .Field("tangents", &MeshData::tangents)
            .Field("submeshes", &MeshData::submeshes);
    }
};

struct VariantData {
    std::string mode;
    std::string material;  // path of the variant's material file
    static void Describe(ClassBuilder<VariantData>& c) {
        c.Field("mode", &VariantData::mode).Field("material", &VariantData::material);
    }
};

struct MaterialData {
    std::string name;
    std::string texture;
    Color color = Color::White();
    BlendMode blend = BlendMode::Normal;
    std::vector<VariantData> variants;
    static void Describe(ClassBuilder<MaterialData>& c) {
        c.Field("name", &MaterialData::name)
            .Field("variants", &MaterialData::variants)
            .Field("texture", &MaterialData::texture)
            .Field("color", &MaterialData::color)
            .Field("blend", &MaterialData::blend);
    }
};

// What the cache holds under the key, else what `make` makes (kept when it made something).
template <class T, class Make>
std::shared_ptr<T> Cached(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::string& key,
                          Make make) {
    // No iterator is held across `make`, because building a material can add its variants to this
    // same map.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<T> made = make();
    if (made) cache.emplace(key, made);
    return made;
}

// The asset is loaded before `from` looks in its cache, so the key is the asset's own path and
// even a cached object costs a Load call.
template <class T>
std::shared_ptr<T> FromPath(std::string_view path, const char* what, std::shared_ptr<T> (*from)(const Asset&)) {
    auto asset = ResourceLoader::Current().Load(path);
    if (!asset) {
        Log::Error("Render: no " + std::string(what) + " at " + std::string(path));
        return nullptr;
    }
    return from(*asset);
}

}  // namespace

std::shared_ptr<Texture> RenderAssets::TextureAt(std::string_view path) {
    std::string key(path);
    // The key is the path as given, and the lookup comes before the load, so a cached picture is
    // neither loaded nor decoded again.
    return Cached(Cache().textures, key, [&]() -> std::shared_ptr<Texture> {
        auto asset = ResourceLoader::Current().Load(path);
        if (!asset) {
            Log::Error("Render: no picture at " + key);
            return nullptr;
        }
        auto image = Image::Decode(asset->Bytes());
        if (!image) {
            Log::Error("Render: cannot read the picture " + key);
            return nullptr;
        }
        return std::make_shared<Texture>(std::filesystem::path(key).stem().string(), std::move(*image));
    });
}

std::shared_ptr<Sprite> RenderAssets::SpriteFrom(const Asset& asset) {
    return Cached(Cache().sprites, asset.Path(), [&]() -> std::shared_ptr<Sprite> {
        // A bare picture is cached twice under one path: its texture among the textures, its
        // sprite among the sprites.
        if (IsPicture(asset.Path())) return Sprite::FromTexture(TextureAt(asset.Path()));
        SpriteData data;
        if (!AuthoredFields::Overwrite(data, asset.Text(), asset.Path())) return nullptr;
        auto texture = TextureAt(data.texture);
        if (!texture) return nullptr;
        Rect rect = data.rect;
        // One negative side is enough to discard the whole rectangle, its x and y included. With a
        // 256 by 128 picture, the default (0, 0, -1, -1) becomes (0, 0, 256, 128).
        if (rect.width < 0 || rect.height < 0) {
            rect = Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
        }
        std::string name = std::filesystem::path(asset.Path()).stem().string();
        auto sprite = std::make_shared<Sprite>(name, texture, rect, data.pivot, data.pixelsPerUnit, data.border);
        if (!data.outline.empty()) {
            // Indices that do not fit 16 bits become 65535 instead of wrapping: a plain cast would
            // turn 65536 into 0, which names a real outline point. Both -1 and 70000 end up as
            // 65535.
            std::vector<uint16_t> triangles;
            for (int i : data.triangles)
                triangles.push_back(i < 0 || i > 65535 ? uint16_t{65535} : static_cast<uint16_t>(i));
            sprite->SetOutline(std::move(data.outline), std::move(triangles));
        }
        return sprite;
    });
}

std::shared_ptr<Sprite> RenderAssets::SpriteAt(std::string_view path) {
    return FromPath(path, "sprite", &RenderAssets::SpriteFrom);
}

std::shared_ptr<Mesh> RenderAssets::MeshFrom(const Asset& asset) {
    return Cached(Cache().meshes, asset.Path(), [&]() -> std::shared_ptr<Mesh> {
        MeshData data;
        if (!AuthoredFields::Overwrite(data, asset.Text(), asset.Path())) return nullptr;
        auto mesh = std::make_shared<Mesh>(std::filesystem::path(asset.Path()).stem().string());
        // Taken before the move below, after which the size of `data.vertices` can no longer be
        // relied on.
        size_t count = data.vertices.size();
        mesh->SetVertices(std::move(data.vertices));
        // A per-vertex list is used only when it has one entry for each vertex. With 4 vertices
        // and 3 coordinates the coordinates are dropped without a message, and the mesh is still
        // built.
        if (data.uv.size() == count) mesh->SetUV(std::move(data.uv));
        if (data.colors.size() == count) mesh->SetColors(std::move(data.colors));
        if (data.normals.size() == count) mesh->SetNormals(std::move(data.normals));
        if (data.tangents.size() == count) mesh->SetTangents(std::move(data.tangents));
        // The position in the file is the submesh number. A rejected submesh is logged, and the
        // mesh is still returned and cached with the others.
        for (size_t i = 0; i < data.submeshes.size(); ++i) {
            if (!mesh->SetTriangles(std::move(data.submeshes[i]), static_cast<int>(i))) {
                Log::Error("Render: the mesh " + asset.Path() + " has a bad submesh " + std::to_string(i));
            }
        }
        return mesh;
    });
}

// Copies the mesh into the struct MeshFrom reads and writes it through the same field table, so
// both directions share their field names.
std::string RenderAssets::MeshText(const Mesh& mesh) {
    MeshData data;
    data.vertices = mesh.Vertices();
    data.uv = mesh.UV();
    data.colors = mesh.Colors();
    data.normals = mesh.Normals();
    data.tangents = mesh.Tangents();
    for (int i = 0; i < mesh.SubMeshCount(); ++i)
        data.submeshes.push_back(mesh.Triangles(i));
    WriteContext context(mesh.Name());
    JsonValue members = context.WriteFields(TableOf<MeshData>(), &data, nullptr, nullptr);
    // The lists a mesh does not have are left out, as authors leave them out.
    for (const std::string_view optional : {"uv", "colors", "normals", "tangents"}) {
        // Only these four may be dropped; "vertices" and "submeshes" are not in the list and stay
        // even when empty.
        const JsonValue* list = members.Find(optional);
        if (list && list->Count() == 0) members.Remove(optional);
    }
    return JsonWriter::Write(members);
}

std::shared_ptr<Mesh> RenderAssets::MeshAt(std::string_view path) {
    return FromPath(path, "mesh", &RenderAssets::MeshFrom);
}

std::shared_ptr<Material> RenderAssets::MaterialFrom(const Asset& asset) {
    // Materials naming each other as variants would otherwise build each other without end.
    static std::vector<std::string> building;
    // Checked before the cache, since a material still being built is not in it yet. If A names B
    // and B names A, the nested call for A stops here with null, B is finished without that
    // variant, and A then gets B.
    if (std::find(building.begin(), building.end(), asset.Path()) != building.end()) {
        Log::Error("Render: the material " + asset.Path() + " is its own variant");
        return nullptr;
    }
    building.push_back(asset.Path());
    // Pops the path on every way out, including a cache hit or a failed read. Nested calls have
    // popped their own paths by then, so the last entry is this call's.
    struct Done {
        ~Done() { building.pop_back(); }
    } done;
    return Cached(Cache().materials, asset.Path(), [&]() -> std::shared_ptr<Material> {
        MaterialData data;
        if (!AuthoredFields::Overwrite(data, asset.Text(), asset.Path())) return nullptr;
        // A material without a name takes its file's: materials/glow.json gives "glow".
        if (data.name.empty()) data.name = std::filesystem::path(asset.Path()).stem().string();
        auto texture = data.texture.empty() ? nullptr : TextureAt(data.texture);
        auto material = std::make_shared<Material>(data.name, texture, data.color, data.blend);
        // Runs only on a cache miss, so asking again for a cached material does not add it again.
        // Variants come through MaterialAt and so enter the library as well.
        MaterialLibrary::Main().Add(material);
        for (const VariantData& v : data.variants) {
            // A variant that cannot be made is left out; the material itself is still returned.
            if (auto variant = MaterialAt(v.material)) MaterialLibrary::Main().AddVariant(material, v.mode, variant);
        }
        return material;
    });
}

std::shared_ptr<Material> RenderAssets::MaterialAt(std::string_view path) {
    return FromPath(path, "material", &RenderAssets::MaterialFrom);
}

std::string RenderAssets::MaterialPath(const Material& material) {
    // Matches by address, so an equal copy of a cached material is not found.
    for (const auto& [path, held] : Cache().materials) {
        if (held.get() == &material) return path;
    }
    return {};
}

void RenderAssets::Clear() {
    // Drops only the cache's own references, so the next request reads the file again. The
    // material library is not touched here.
    Cache() = Caches();
}

}  // namespace engine
