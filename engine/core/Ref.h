#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Trackable.h"

namespace engine {

// The untyped part of a weak handle. It also takes part in template copies: while a copy is being
// made, every handle that the copied behaviours copy is noted, and afterwards handles that pointed
// into the original tree are turned to the matching part of the copy.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : index_(o.index_), generation_(o.generation_) { NoteCopy(); }
    RefBase& operator=(const RefBase& o) {
        index_ = o.index_;
        generation_ = o.generation_;
        NoteCopy();
        return *this;
    }
    ~RefBase() {
        if (remap_) remap_->copies.erase(this);
    }

    Trackable* Target() const { return Trackable::Resolve(index_, generation_); }
    void Reset() { index_ = generation_ = 0; }

    // Collects the handles copied while it lives (one template copy), then rewrites them.
    class Remap {
    public:
        Remap();
        ~Remap();
        Remap(const Remap&) = delete;
        Remap& operator=(const Remap&) = delete;
        void Map(const Trackable& original, const Trackable& copy) { targets[original.TrackIndex()] = &copy; }
        // Points every noted handle that targets a mapped original at its copy.
        void Apply();

    private:
        friend class RefBase;
        std::unordered_map<uint32_t, const Trackable*> targets;
        std::unordered_set<RefBase*> copies;
        Remap* previous_;
    };

protected:
    void Set(const Trackable* t) {
        index_ = t ? t->TrackIndex() : 0;
        generation_ = t ? t->TrackGeneration() : 0;
    }

private:
    void NoteCopy() {
        if (remap_ && index_ != 0) remap_->copies.insert(this);
    }

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    static inline Remap* remap_ = nullptr;
};

// A weak handle to an object, behaviour or data object (or an interface one of them implements).
// Once its target is destroyed it reads as none and compares equal to nullptr. Never keep a raw
// pointer to a scene thing across frames; keep one of these.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                        // NOLINT: none converts implicitly, as a pointer would
    Ref(T* target) { Set(AsTrackable(target)); }  // NOLINT: so is a pointer
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : RefBase(o) {}  // NOLINT: a handle to a derived class is a handle to its base

    T* Get() const { return FromTrackable(Target()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT: reads like the pointer it stands for

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Target()) == static_cast<const void*>(o.Target());
    }
    template <class P>
    requires std::is_convertible_v<P*, const T*>
    bool operator==(P* p) const { return Get() == static_cast<const T*>(p); }

private:
    static const Trackable* AsTrackable(T* p) {
        if constexpr (std::is_base_of_v<Trackable, T>) {
            return p;
        } else {
            return dynamic_cast<const Trackable*>(p);
        }
    }
    static T* FromTrackable(Trackable* t) {
        if constexpr (std::is_base_of_v<Trackable, T>) {
            return static_cast<T*>(t);
        } else {
            return dynamic_cast<T*>(t);
        }
    }
};

// A handle to a base turned into one to a derived class; none when the target is not one.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
