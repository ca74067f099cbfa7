#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/log/Log.h"

// A typed weak reference that compares like a value: two references are equal when they lead to the same
// target, so two whose targets are gone, or a missing one and a dead one, are equal. A missing reference is a
// null pointer; the static forms tolerate it.
template <class T>
class WeakReference {
public:
    WeakReference() = default;
    WeakReference(T* value) : target_(value) {}  // NOLINT: a pointer converts as it would to a handle

    T* Get() const { return target_.Get(); }
    bool Exists() const { return Get() != nullptr; }
    void Set(T* value) { target_ = value; }

    static T* Get(const WeakReference* ref) { return ref ? ref->Get() : nullptr; }
    static bool Exists(const WeakReference* ref) { return Get(ref) != nullptr; }
    // The target; a missing reference is the caller's fault and gives none with a line.
    static T* To(const WeakReference* ref) {
        if (!ref) engine::Log::Error("A missing weak reference has no target to convert to");
        return Get(ref);
    }
    // The same reference, or the same target through the tolerant Get.
    static bool Equals(const WeakReference* a, const WeakReference* b) { return a == b || Get(a) == Get(b); }

    bool operator==(const WeakReference& other) const { return Equals(this, &other); }
    explicit operator bool() const { return Exists(); }

    // The target's hash; -1 once it is gone.
    int32_t GetHashCode() const {
        T* target = Get();
        return target ? static_cast<int32_t>(std::hash<const T*>{}(target)) : -1;
    }

private:
    engine::Ref<T> target_;
};
