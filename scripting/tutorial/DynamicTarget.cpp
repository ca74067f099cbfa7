/*
 * Enabling and disabling a target update both shared lists, the full one and the one under its
 * name, before any notice goes out, so handlers see the new state.
 */
#include "scripting/tutorial/DynamicTarget.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(DynamicTarget, engine::Behaviour)

namespace {

// Targets destroyed without being disabled leave with the next change.
void Remove(DynamicTarget::List& targets, const DynamicTarget* target) {
    std::erase_if(targets, [target](const engine::Ref<DynamicTarget>& t) { return t.Get() == target || !t; });
}

}  // namespace

const DynamicTarget::List* DynamicTarget::Find(const std::string& name) {
    // Unlike operator[], find adds no empty list for an unknown name.
    auto found = Links.find(name);
    return found == Links.end() ? nullptr : &found->second;
}

void DynamicTarget::OnEnable() {
    Existing.emplace_back(this);
    Links[Name.Value()].emplace_back(this);
    Extensions::Execute(OnEnabled, this);
    Extensions::Execute(OnThisEnabled, this);
}

void DynamicTarget::OnDisable() {
    Remove(Existing, this);
    // Name must be unchanged since enabling, because it selects the list to remove from.
    Remove(Links[Name.Value()], this);
    Extensions::Execute(OnDisabled, this);
    Extensions::Execute(OnThisDisabled, this);
}
