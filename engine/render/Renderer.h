#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

class RenderContext;

// Anything on a scene object that draws: where it sorts (sorting layer and order within it) and how it turns into
// triangles for a camera. Cameras draw renderers of enabled, active objects in their culling mask, in sorting order.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    // A copy starts outside the live renderers; it joins them when it is enabled on an active object.
    Renderer(const Renderer& other);
    ~Renderer() override;

    int SortingLayerId() const { return sortingLayerId_; }
    void SetSortingLayerId(int id) { sortingLayerId_ = id; }
    std::string SortingLayerName() const;
    // An unknown name keeps the current layer, with a warning.
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The point whose distance along the view decides the order among equals.
    virtual Vector3 SortPoint() const;
    virtual void Emit(RenderContext& context) = 0;

    static void Describe(ClassBuilder<Renderer>& c);
    // Authored data names the sorting layer by name; it is resolved when the load finishes. Renderers that
    // resolve more (their sprite, mesh or materials) override it and call it.
    virtual void OnAfterDeserialize();

private:
    friend class RenderRegistry;
    void OnLiveChanged(bool live) final;

    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    std::string sortingLayerName_;
    int registryIndex_ = -1;  // place among the live renderers, -1 when not live
};

}  // namespace engine
