#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class Texture;

// Anything an interface element draws: a colour, a material, whether it takes raycasts, and the vertex list it
// builds in its own space. Changes only mark what must be rebuilt; the toolkit's frame stage (and drawing, for
// anything still marked) rebuilds the vertex list once: the graphic fills it, then every active mesh modifier on
// its object changes it, in component order. A graphic nothing changed rebuilds nothing.
//
// A graphic without a material of its own draws with the toolkit's default material, a named material in content
// that code may replace at run time.
class Graphic : public UIBehaviour {
public:
    static constexpr std::string_view kDefaultMaterialPath = "materials/ui_default.json";

    Graphic() = default;
    Graphic(const Graphic& other);
    ~Graphic() override;

    Color GetColor() const { return color_; }
    void SetColor(Color color);
    // The colour's alpha alone (what fades animate).
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The graphic's own material; none draws with the default.
    const std::shared_ptr<Material>& OwnMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);
    // What it draws with: its own material, or the default one.
    std::shared_ptr<Material> GetMaterial() const;
    static std::shared_ptr<Material> DefaultMaterial();
    // None goes back to the material in content.
    static void SetDefaultMaterial(std::shared_ptr<Material> material);

    // The texture it draws from: its own picture, or else the material's.
    virtual const Texture* MainTexture() const;

    // A colour the controls' transitions multiply in at drawing, apart from the authored colour.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetMaterialDirty();
    void SetAllDirty();
    bool VerticesDirty() const { return verticesDirty_; }

    Canvas* GetCanvas() const;
    // The place in drawing order among its canvas's graphics at the last drawing or raycast; -1 before any.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    // Rebuilds what is marked; nothing when nothing is.
    void Rebuild();
    // The vertex list after the mesh modifiers.
    const VertexHelper& Mesh() const { return mesh_; }
    int RebuildCount() const { return rebuilds_; }

    // Whether a point that lies in the rectangle hits the graphic; a subclass may refuse some (transparent parts).
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }

    static void Describe(ClassBuilder<Graphic>& c);
    void OnAfterDeserialize();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { SetAllDirty(); }
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    // Fills the vertex list; the plain graphic is a quad over its rectangle in its colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // A picture or text that must be made again before drawing (a label's rasterised text).
    virtual void UpdateMaterial() {}

private:
    void Queue();

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<const Asset> materialAsset_;
    std::shared_ptr<Material> material_;
    Color tint_ = Color::White();
    VertexHelper mesh_;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    bool queued_ = false;
    int depth_ = -1;
    int rebuilds_ = 0;
};

}  // namespace engine
