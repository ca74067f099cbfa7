#pragma once

#include <vector>

// Operations on authored assets that only the authoring tools carry out. In the game every one returns at once,
// so a caller may rely on no result: nothing is marked changed, nothing is stored inside another asset, and a
// search finds nothing.
class EditorTools {
public:
    template <class A>
    static void SetDirtySafe(const A* /*asset*/) {}
    template <class S, class D>
    static void AddObjectToAsset(const S* /*source*/, const D* /*destination*/) {}
    // The asset of type T that owns the asking one; none in the game, so an owner must be set by whoever loads it.
    template <class T, class A>
    static T* FindOfType(const A* /*asset*/) {
        return nullptr;
    }
    template <class T, class A>
    static std::vector<T*> FindOfTypeAll(const A* /*asset*/) {
        return {};
    }
};
