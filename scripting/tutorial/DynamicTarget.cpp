/*
 * Keeps two static indexes of the enabled targets, one flat and one by name; enabling adds to both
 * and disabling removes from both.
 */
#include "scripting/tutorial/DynamicTarget.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DynamicTarget, engine::Behaviour)

namespace {

// Also sweeps out entries whose target is already gone.
void Remove(std::vector<engine::Ref<DynamicTarget>>& targets, const DynamicTarget* target) {
    std::erase_if(targets, [target](const engine::Ref<DynamicTarget>& t) { return t.Get() == target || !t; });
}

}  // namespace

const std::vector<engine::Ref<DynamicTarget>>* DynamicTarget::Find(const std::string& name) {
    auto found = links_.find(name);
    return found == links_.end() ? nullptr : &found->second;
}

void DynamicTarget::OnEnable() {
    existing_.emplace_back(this);
    links_[Name.Value()].emplace_back(this);
}

void DynamicTarget::OnDisable() {
    Remove(existing_, this);
    // Looks the list up by the present name, so Name must not change while the target is enabled.
    Remove(links_[Name.Value()], this);
}
