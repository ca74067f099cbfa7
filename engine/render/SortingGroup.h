#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// Makes the object's subtree draw as one unit: its renderers sort among themselves, and the whole group sorts
// among everything else by the group's own layer and order.
class SortingGroup : public Behaviour {
public:
    SortingGroup() = default;
    // A copy starts outside the live groups; it joins them when it is enabled on an active object.
    SortingGroup(const SortingGroup& other);
    ~SortingGroup() override;

    int SortingLayerId() const { return sortingLayerId_; }
    void SetSortingLayerId(int id) { sortingLayerId_ = id; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    static void Describe(ClassBuilder<SortingGroup>& c);
    void OnAfterDeserialize();

private:
    friend class RenderRegistry;
    void OnLiveChanged(bool live) final;

    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    std::string sortingLayerName_;
    int registryIndex_ = -1;  // place among the live groups, -1 when not live
};

}  // namespace engine
