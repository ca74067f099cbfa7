#pragma once

namespace engine {

// Installs a replacement for one of the engine's process-wide services (clock, random source, preference
// store, resource loader, device facts) for as long as it lives, then puts the previous one back. Tests use
// it so that nothing they install outlives them.
template <class T, T* (*Use)(T*)>
class ScopedUse {
public:
    explicit ScopedUse(T& replacement) : previous_(Use(&replacement)) {}
    ~ScopedUse() { Use(previous_); }
    ScopedUse(const ScopedUse&) = delete;
    ScopedUse& operator=(const ScopedUse&) = delete;

private:
    T* previous_;
};

}  // namespace engine
