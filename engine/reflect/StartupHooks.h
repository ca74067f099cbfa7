#pragma once

#include <string>
#include <vector>

namespace engine {

// Static operations that must run once before the first scene loads (picking the language, wiring the
// network check). They run lowest priority first; hooks of equal priority run in the order of their names,
// and only hooks of equal priority and name in the order they were registered, so the order never depends on
// how the linker laid out the source files.
class StartupHooks {
public:
    using Hook = void (*)();

    static StartupHooks& Global();

    void Add(std::string name, int priority, Hook hook);
    // Runs every hook once; a second call does nothing and answers false. A hook that throws is logged as an
    // error line and the later hooks still run.
    bool RunOnce();
    bool HasRun() const { return ran_; }
    // The names in the order RunOnce runs them.
    std::vector<std::string> Order() const;

private:
    struct Entry {
        std::string name;
        int priority;
        Hook hook;
    };
    std::vector<Entry> Sorted() const;

    std::vector<Entry> hooks_;
    bool ran_ = false;
};

struct StartupRegistrar {
    StartupRegistrar(const char* name, int priority, StartupHooks::Hook hook) {
        StartupHooks::Global().Add(name, priority, hook);
    }
};

}  // namespace engine

#define ENGINE_STARTUP_CONCAT2(a, b) a##b
#define ENGINE_STARTUP_CONCAT(a, b) ENGINE_STARTUP_CONCAT2(a, b)
// In a source file: STARTUP_HOOK(Language::Init, 0) runs Language::Init() before the first scene loads.
#define STARTUP_HOOK(Function, Priority)                                                                        \
    namespace {                                                                                                 \
    const ::engine::StartupRegistrar ENGINE_STARTUP_CONCAT(startupRegistrar_, __COUNTER__)(#Function, Priority, \
                                                                                           [] { Function(); }); \
    }
