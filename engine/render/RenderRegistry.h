#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;
class Renderer;
class Runtime;
class SortingGroup;

// The live renderers and sorting groups: enabled, on objects active in the hierarchy. They join and leave as they
// are enabled, disabled, activated, deactivated and destroyed, so the drawing stage never walks the scene to find
// them. Each renderer carries its innermost sorting group, worked out once when it joins and again for everyone
// only after sorting groups came or went or an object changed parent; nothing else can change what lies under what.
class RenderRegistry {
public:
    struct Member {
        Renderer* renderer = nullptr;
        int group = -1;  // index into Groups(), -1 for none
        int rank = 0;    // place among its object's components, which decides between renderers of one object
    };
    struct Group {
        SortingGroup* group = nullptr;
        int parent = -1;  // index of the enclosing group, -1 for none; always below the group's own index
    };

    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    static void Add(SortingGroup& group);
    static void Remove(SortingGroup& group);
    // A sorting group went without leaving the live ones (a disabled one destroyed); only an object's first
    // sorting group counts, so another may count now.
    static void GroupsChanged();

    // Brings the groups and every member's group up to date for drawing the runtime's scene. Members of another
    // runtime are left as they are.
    static void Refresh(const Runtime& runtime);
    // In no particular order; the scene's order is Object::SceneOrder.
    static const std::vector<Member>& Members();
    // The effective groups of the last refreshed runtime, each after the group enclosing it.
    static const std::vector<Group>& Groups();

private:
    static constexpr int kUnresolved = -2;
    struct State;
    static State& Get();
    static void Rebuild(const Runtime& runtime);
    // The innermost group on the object or above it.
    static int InnermostGroup(const Object& object);
};

}  // namespace engine
