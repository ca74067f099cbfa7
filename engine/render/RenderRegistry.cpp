/*
 * Keeps flat lists of the live renderers and sorting groups and works out which group each
 * renderer falls under. Joining and leaving only edit the lists and raise flags; Refresh does the
 * pending work, either a full Rebuild or a pass over the members still unresolved. Call Refresh
 * before reading Members or Groups for drawing, since the group indices in them are brought up to
 * date only there.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"

namespace engine {

struct RenderRegistry::State {
    std::vector<Member> members;
    std::vector<SortingGroup*> live;  // every live sorting group, any runtime, any order
    std::vector<Group> groups;
    // Filled from `groups` by Rebuild; the indices hold only until `groups` is next cleared or
    // sorted.
    std::unordered_map<const Object*, int> groupOf;  // index in `groups` of the group an object holds
    const Runtime* runtime = nullptr;                // the one `groups` were built for
    // The runtime's reparent count at the last rebuild; a different count means the nesting may
    // have changed.
    uint64_t reparents = 0;
    bool groupsChanged = true;
    bool unresolved = false;  // some member's group is still to be worked out
};

RenderRegistry::State& RenderRegistry::Get() {
    // Never destroyed, so renderers that outlive the others at exit still find it.
    static State* state = new State();
    return *state;
}

void RenderRegistry::Add(Renderer& renderer) {
    if (renderer.registryIndex_ >= 0) return;
    State& s = Get();
    renderer.registryIndex_ = static_cast<int>(s.members.size());
    s.members.push_back({&renderer, kUnresolved, 0});
    // A new renderer cannot change anyone else's group, so this asks for a resolving pass, not a
    // rebuild.
    s.unresolved = true;
    // Every live renderer of the object takes its place afresh: a component removed before them moved them up.
    const auto& components = renderer.Owner().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* r = dynamic_cast<Renderer*>(components[i]);
        // The rank counts every component, not just renderers: renderers at places 1 and 3 get
        // ranks 1 and 3. Only their order matters.
        if (r && r->registryIndex_ >= 0) s.members[static_cast<size_t>(r->registryIndex_)].rank = static_cast<int>(i);
    }
}

void RenderRegistry::Remove(Renderer& renderer) {
    if (renderer.registryIndex_ < 0) return;
    State& s = Get();
    auto index = static_cast<size_t>(renderer.registryIndex_);
    // The last member fills the gap, so removal takes constant time but changes the order:
    // removing B from A, B, C, D leaves A, D, C, with D now at index 1.
    s.members[index] = s.members.back();
    s.members[index].renderer->registryIndex_ = static_cast<int>(index);
    s.members.pop_back();
    // Has to come last: when the renderer is itself the last member, the step above has just
    // written its old index back.
    renderer.registryIndex_ = -1;
}

void RenderRegistry::Add(SortingGroup& group) {
    if (group.registryIndex_ >= 0) return;
    State& s = Get();
    group.registryIndex_ = static_cast<int>(s.live.size());
    s.live.push_back(&group);
    s.groupsChanged = true;
}

void RenderRegistry::Remove(SortingGroup& group) {
    if (group.registryIndex_ < 0) return;
    State& s = Get();
    auto index = static_cast<size_t>(group.registryIndex_);
    s.live[index] = s.live.back();
    s.live[index]->registryIndex_ = static_cast<int>(index);
    s.live.pop_back();
    group.registryIndex_ = -1;
    // Until the next Refresh, `groups` may still point to this group.
    s.groupsChanged = true;
}

void RenderRegistry::GroupsChanged() {
    Get().groupsChanged = true;
}

const std::vector<RenderRegistry::Member>& RenderRegistry::Members() {
    // This is the live list itself, so a renderer joining or leaving during a loop over it moves
    // entries or invalidates iterators.
    return Get().members;
}

const std::vector<RenderRegistry::Group>& RenderRegistry::Groups() {
    return Get().groups;
}

void RenderRegistry::Refresh(const Runtime& runtime) {
    State& s = Get();
    if (s.groupsChanged || s.runtime != &runtime || s.reparents != runtime.ReparentCount()) {
        Rebuild(runtime);
        return;
    }
    if (!s.unresolved) return;
    // Cleared first, then raised again if a member of another runtime is still waiting.
    s.unresolved = false;
    for (Member& m : s.members) {
        if (m.group != kUnresolved) continue;
        const Object& owner = m.renderer->Owner();
        if (&owner.GetRuntime() == &runtime) {
            m.group = InnermostGroup(owner);
        } else {
            s.unresolved = true;
        }
    }
}

// The order of steps matters: groups are collected and sorted, then indexed by owner, and only
// then can InnermostGroup find parents and members' groups.
void RenderRegistry::Rebuild(const Runtime& runtime) {
    State& s = Get();
    s.runtime = &runtime;
    s.reparents = runtime.ReparentCount();
    s.groupsChanged = false;
    s.groups.clear();
    for (SortingGroup* g : s.live) {
        const Object& owner = g->Owner();
        // Keeps one group per object, the one GetComponent finds, so each owner has a single entry
        // in `groupOf`.
        if (&owner.GetRuntime() == &runtime && owner.GetComponent<SortingGroup>() == g) s.groups.push_back({g, -1});
    }
    // In scene order every group comes after the groups enclosing it, and only a change of parent could change
    // what encloses what, which rebuilds.
    std::sort(s.groups.begin(), s.groups.end(), [](const Group& a, const Group& b) {
        return a.group->Owner().SceneOrder() < b.group->Owner().SceneOrder();
    });
    s.groupOf.clear();
    for (size_t i = 0; i < s.groups.size(); ++i)
        s.groupOf.emplace(&s.groups[i].group->Owner(), static_cast<int>(i));
    for (Group& g : s.groups) {
        // The search starts at the parent, as starting at the owner would find the group itself.
        // With groups on Root and its child Panel, Root gets index 0 and parent -1, Panel index 1
        // and parent 0.
        const Object* above = g.group->Owner().Parent();
        g.parent = above ? InnermostGroup(*above) : -1;
    }
    s.unresolved = false;
    for (Member& m : s.members) {
        const Object& owner = m.renderer->Owner();
        if (&owner.GetRuntime() == &runtime) {
            m.group = InnermostGroup(owner);
        } else {
            m.group = kUnresolved;
            s.unresolved = true;
        }
    }
}

// Walks from the object upwards and stops at the first owner in `groupOf`, so a group on the
// object itself wins over those above. Without groups the walk is skipped.
int RenderRegistry::InnermostGroup(const Object& object) {
    const State& s = Get();
    if (s.groups.empty()) return -1;
    for (const Object* o = &object; o; o = o->Parent()) {
        auto found = s.groupOf.find(o);
        if (found != s.groupOf.end()) return found->second;
    }
    return -1;
}

}  // namespace engine
