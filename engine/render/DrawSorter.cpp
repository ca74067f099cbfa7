#include "engine/render/DrawSorter.h"

#include <algorithm>

namespace engine {

const std::vector<int>& DrawSorter::Sort(const std::vector<Key>& renderers, const std::vector<Key>& groups) {
    if (sorted_ && renderers == lastRenderers_ && groups == lastGroups_) return order_;
    // Kept before the sort, which leaves the keys as they are.
    lastRenderers_ = renderers;
    lastGroups_ = groups;
    sorted_ = true;
    size_t listCount = groups.size() + 1;
    if (lists_.size() < listCount) lists_.resize(listCount);
    for (size_t i = 0; i < listCount; ++i)
        lists_[i].clear();
    auto listOf = [&](int group) -> std::vector<Entry>& {
        // A group index outside the table counts as the top level rather than losing the renderer.
        bool valid = group >= 0 && static_cast<size_t>(group) < groups.size();
        return lists_[valid ? static_cast<size_t>(group) + 1 : 0];
    };
    for (size_t g = 0; g < groups.size(); ++g) {
        // Groups come from the object tree, so a group's enclosing group was walked before it; anything else is a
        // slip in the caller and is drawn at the top level rather than lost in a loop.
        int parent = groups[g].group < static_cast<int>(g) ? groups[g].group : -1;
        const Key& k = groups[g];
        listOf(parent).push_back({k.layer, k.order, k.distance, ~static_cast<int>(g), k.sequence});
    }
    for (size_t r = 0; r < renderers.size(); ++r) {
        const Key& k = renderers[r];
        listOf(k.group).push_back({k.layer, k.order, k.distance, static_cast<int>(r), k.sequence});
    }
    for (size_t i = 0; i < listCount; ++i)
        SortList(lists_[i]);
    order_.clear();
    order_.reserve(renderers.size());
    Emit();
    return order_;
}

void DrawSorter::SortList(std::vector<Entry>& list) {
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
}

void DrawSorter::Emit() {
    stack_.clear();
    stack_.push_back({-1, 0});
    while (!stack_.empty()) {
        Frame& top = stack_.back();
        const auto& list = lists_[static_cast<size_t>(top.group + 1)];
        if (top.next >= list.size()) {
            stack_.pop_back();
            continue;
        }
        int index = list[top.next++].index;
        if (index >= 0) {
            order_.push_back(index);
        } else {
            stack_.push_back({~index, 0});
        }
    }
}

}  // namespace engine
