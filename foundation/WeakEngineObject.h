#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/log/Log.h"
#include "foundation/DisposeableEngineObject.h"

// A weak handle to a DisposeableEngineObject, as a cache keeps one: the object stays while someone holds the
// wrapper. Letting the handle go releases nothing; only the wrapper's last owner or an explicit Dispose does.
//
// A handle made from an object makes a wrapper nobody holds yet, which would end at once; so making one gives
// the caller that wrapper's first owning reference beside the handle.
template <class T>
class WeakEngineObject {
public:
    using Wrapper = DisposeableEngineObject<T>;

    WeakEngineObject() = default;
    WeakEngineObject(const std::shared_ptr<Wrapper>& wrapper) : target_(wrapper) {}  // NOLINT: as a pointer
    // A new wrapper holding the object (which may be none); `owner` receives it.
    WeakEngineObject(T* value, std::shared_ptr<Wrapper>& owner) { owner = Set(value); }

    std::shared_ptr<Wrapper> Get() const { return target_.lock(); }
    bool Exists() const { return !target_.expired(); }
    void Set(const std::shared_ptr<Wrapper>& wrapper) { target_ = wrapper; }
    // A living wrapper takes the object in place of its own, which it leaves undestroyed; otherwise a new
    // wrapper holds it. The wrapper now targeted is returned, and the caller must keep a new one.
    std::shared_ptr<Wrapper> Set(T* value) {
        std::shared_ptr<Wrapper> wrapper = Get();
        if (wrapper) {
            wrapper->Ref(value);
        } else {
            wrapper = std::make_shared<Wrapper>(value);
            target_ = wrapper;
        }
        return wrapper;
    }

    static std::shared_ptr<Wrapper> Get(const WeakEngineObject* ref) { return ref ? ref->Get() : nullptr; }
    static bool Exists(const WeakEngineObject* ref) { return ref && ref->Exists(); }
    static std::shared_ptr<Wrapper> To(const WeakEngineObject* ref) {
        if (!ref) engine::Log::Error("A missing engine-object handle has no wrapper to convert to");
        return Get(ref);
    }
    static bool Equals(const WeakEngineObject* a, const WeakEngineObject* b) { return a == b || Get(a) == Get(b); }

    bool operator==(const WeakEngineObject& other) const { return Equals(this, &other); }
    explicit operator bool() const { return Exists(); }
    int32_t GetHashCode() const {
        std::shared_ptr<Wrapper> wrapper = Get();
        return wrapper ? static_cast<int32_t>(std::hash<const Wrapper*>{}(wrapper.get())) : -1;
    }

    void ReleaseUnmanagedResources() {
        if (std::shared_ptr<Wrapper> wrapper = Get()) wrapper->Dispose();
    }
    void Dispose() { ReleaseUnmanagedResources(); }

private:
    std::weak_ptr<Wrapper> target_;
};
