#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decides the order in which one camera draws its renderers. Each renderer and each sorting group has a layer rank,
// an order within the layer and a distance along the camera's view. Within one list (the scene's top level, or the
// members of one group) lower layers draw first, then lower orders, then farther things first; what still ties keeps
// the scene's order. A group is drawn as one unit: all of its members, sorted among themselves, at the place the
// group's own key gives it. The sorter keeps its buffers, so sorting every frame does not allocate once warm.
class DrawSorter {
public:
    struct Key {
        int layer = 0;
        int order = 0;
        float distance = 0.0f;
        int group = -1;        // index of the innermost group holding it, -1 for none
        int64_t sequence = 0;  // place in the scene's order; decides what still ties
        bool operator==(const Key&) const = default;
    };

    // Keys of the renderers and of the groups, both in scene order; a group's own group field names its enclosing
    // group. Answers the renderer indices in drawing order. The order follows from the keys alone, so keys equal to
    // the last call's get the last answer without a sort: a still scene is sorted once.
    const std::vector<int>& Sort(const std::vector<Key>& renderers, const std::vector<Key>& groups);

private:
    // The key's sorting fields copied in, so that the sort compares what lies in the list it moves rather than
    // reading each key through a pointer.
    struct Entry {
        int layer;
        int order;
        float distance;
        int index;  // renderer index, or ~group index
        int64_t sequence;
    };
    struct Frame {
        int group;
        size_t next;
    };
    static void SortList(std::vector<Entry>& list);
    void Emit();

    std::vector<std::vector<Entry>> lists_;  // 0 is the top level, g + 1 the members of group g
    std::vector<Frame> stack_;
    std::vector<int> order_;
    std::vector<Key> lastRenderers_;
    std::vector<Key> lastGroups_;
    bool sorted_ = false;
};

}  // namespace engine
