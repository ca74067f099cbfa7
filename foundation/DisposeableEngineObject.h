#pragma once

#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "foundation/Delay.h"

// Owns one engine object (a downloaded picture, say) and destroys it on the main thread when disposed or when
// its last owner lets it go, on whatever thread that happens. Share it through std::shared_ptr; handles to it
// are WeakEngineObject.
template <class T>
class DisposeableEngineObject {
public:
    DisposeableEngineObject() = default;
    explicit DisposeableEngineObject(T* value) { Ref(value); }
    DisposeableEngineObject(const DisposeableEngineObject&) = delete;
    DisposeableEngineObject& operator=(const DisposeableEngineObject&) = delete;
    ~DisposeableEngineObject() {
        if (!disposed_) ReleaseUnmanagedResources();
    }

    // The object held; none once released or destroyed. Main thread only.
    T* Ref() const { return held_ ? held_->Get() : nullptr; }
    // Holds another object without destroying the one held before.
    void Ref(T* value) { held_ = value ? std::make_shared<engine::Ref<T>>(value) : nullptr; }

    // Posts the destruction of the object held, when it still lives, and holds nothing from then on. Off the
    // main thread the handle is not even read there: it travels to the main thread, which checks it.
    void ReleaseUnmanagedResources() {
        std::shared_ptr<engine::Ref<T>> held = std::move(held_);
        held_ = nullptr;
        if (!held) return;
        if (engine::Runtime::IsMainThread() && !held->Get()) return;
        Delay::Call([held = std::move(held)] {
            if (T* object = held->Get()) engine::DestroyNow(object);
        });
    }

    void Dispose() {
        ReleaseUnmanagedResources();
        disposed_ = true;
    }
    bool IsDisposed() const { return disposed_; }

    // The object of a wrapper; none for a missing wrapper.
    static T* To(const DisposeableEngineObject* wrapper) { return wrapper ? wrapper->Ref() : nullptr; }
    // A new wrapper holding the object; none for a missing or destroyed object.
    static std::shared_ptr<DisposeableEngineObject> From(T* value) {
        if (!engine::Ref<T>(value)) return nullptr;
        return std::make_shared<DisposeableEngineObject>(value);
    }

private:
    std::shared_ptr<engine::Ref<T>> held_;
    bool disposed_ = false;
};
