/*
 * Holds the state every drawn interface element shares and turns changes to it into at most one
 * rebuild. Setters mark a dirty flag and put the graphic in the CanvasUpdateRegistry queue; a
 * later Rebuild clears the marks, remakes the material side first and then the vertex list, which
 * OnPopulateMesh fills and the active mesh effects change in place. Layout goes a separate way,
 * straight to LayoutRebuilder. The default material is state shared by all graphics that have none
 * of their own.
 */
#include "engine/ui/Graphic.h"

#include <exception>

#include "engine/core/Object.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(Graphic, Behaviour)

namespace {
std::shared_ptr<Material>& ReplacedDefault() {
    static std::shared_ptr<Material> material;
    return material;
}
}  // namespace

void Graphic::Describe(ClassBuilder<Graphic>& c) {
    c.Field("color", &Graphic::color_)
        .Field("material", &Graphic::materialAsset_)
        .Field("raycastTarget", &Graphic::raycastTarget_);
}

// Authored and drawn state is copied, with the material shared. The vertex list, the dirty and
// queued flags, the depth and the rebuild count start from their defaults, so a copy has to build
// its own mesh.
Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      material_(other.material_),
      tint_(other.tint_) {}

Graphic::~Graphic() = default;

void Graphic::OnAfterDeserialize() {
    if (materialAsset_) material_ = RenderAssets::MaterialFrom(*materialAsset_);
    // The asset is just the way in from data: once resolved to material_ it is let go. With no
    // asset read, material_ stays as it was.
    materialAsset_.reset();
    SetAllDirty();
}

void Graphic::SetColor(Color color) {
    if (color == color_) return;
    // A label rasterises its base colour; an alpha alone only changes the vertices.
    const bool hue = color.r != color_.r || color.g != color_.g || color.b != color_.b;
    color_ = color;
    SetVerticesDirty();
    if (hue) SetMaterialDirty();
}

void Graphic::SetAlpha(float alpha) {
    // Goes through SetColor with r, g and b unchanged, so a fade marks the vertices and leaves the
    // material alone.
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::GetMaterial() const {
    return material_ ? material_ : DefaultMaterial();
}

std::shared_ptr<Material> Graphic::DefaultMaterial() {
    // Checked on each call, before the cached one, so a replacement set or cleared at run time
    // shows at the next GetMaterial.
    if (const auto& replaced = ReplacedDefault()) return replaced;
    // Read once; without the content (a test's own folder) the toolkit draws plain white rather than nothing.
    static std::shared_ptr<Material> loaded = [] {
        auto m = ResourceLoader::Current().Exists(kDefaultMaterialPath) ? RenderAssets::MaterialAt(kDefaultMaterialPath)
                                                                        : nullptr;
        return m ? m : std::make_shared<Material>("UIDefault");
    }();
    return loaded;
}

void Graphic::SetDefaultMaterial(std::shared_ptr<Material> material) {
    ReplacedDefault() = std::move(material);
}

const Texture* Graphic::MainTexture() const {
    auto material = GetMaterial();
    return material ? material->MainTexture().get() : nullptr;
}

void Graphic::Queue() {
    // queued_ stays set until Rebuild, so ten changes before it still queue the graphic once.
    if (queued_) return;
    queued_ = true;
    CanvasUpdateRegistry::QueueGraphic(*this);
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    Queue();
}

void Graphic::SetMaterialDirty() {
    materialDirty_ = true;
    Queue();
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(Owner());
}

void Graphic::OnEnable() {
    CanvasUpdateRegistry::Attach(Owner().GetRuntime());
    SetAllDirty();
}

void Graphic::OnDisable() {
    // Lets the layout above settle without this graphic. The other marks can wait, because
    // OnEnable sets them all.
    SetLayoutDirty();
}

void Graphic::Rebuild() {
    // Cleared before any work, so a change made during the rebuild can queue the graphic again.
    queued_ = false;
    if (materialDirty_) {
        materialDirty_ = false;
        // Runs ahead of the vertex check, so vertices marked dirty in here are rebuilt in this
        // same call.
        UpdateMaterial();
    }
    if (!verticesDirty_) return;
    verticesDirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    const auto& components = Owner().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* modifier = dynamic_cast<BaseMeshEffect*>(components[i]);
        if (!modifier || !modifier->IsActive()) continue;
        try {
            modifier->ModifyMesh(mesh_);
        } catch (const std::exception& e) {
            Log::Error(std::string("ModifyMesh failed: ") + e.what(), modifier);
        } catch (...) {
            Log::Error("ModifyMesh failed: unknown exception", modifier);
        }
    }
    // Counts vertex rebuilds; a pass that remade the material alone returned earlier.
    ++rebuilds_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rect = Rect();
    if (!rect) return;
    const engine::Rect r = rect->GetRect();
    // Tint is left out of the vertices, which is why SetTint marks nothing dirty.
    vh.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), Color32(color_), 0.0f, 0.0f, 1.0f, 1.0f);
}

}  // namespace engine
