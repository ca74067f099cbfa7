/*
 * Collects named functions in one shared list and runs them a single time, sorted by priority and
 * then name. RunOnce and Order both take their sequence from Sorted, so the order reported is the
 * order run.
 */
#include "engine/reflect/StartupHooks.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"

namespace engine {

StartupHooks& StartupHooks::Global() {
    // Built on first use, so registrars that run during static initialisation find it whichever
    // source file is initialised first.
    static StartupHooks hooks;
    return hooks;
}

void StartupHooks::Add(std::string name, int priority, Hook hook) {
    if (ran_) {
        Log::Warning("start-up hook " + name + " was registered after start-up and never runs");
        return;
    }
    hooks_.push_back({std::move(name), priority, hook});
}

std::vector<StartupHooks::Entry> StartupHooks::Sorted() const {
    std::vector<Entry> sorted = hooks_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.name < b.name;
    });
    return sorted;
}

bool StartupHooks::RunOnce() {
    if (ran_) return false;
    // Set before the loop, so a hook that calls RunOnce gets false and one that calls Add is
    // refused with a warning.
    ran_ = true;
    for (const Entry& entry : Sorted()) {
        try {
            entry.hook();
        } catch (const std::exception& e) {
            Log::Error("start-up hook " + entry.name + " failed: " + e.what());
        } catch (...) {
            Log::Error("start-up hook " + entry.name + " failed");
        }
    }
    return true;
}

std::vector<std::string> StartupHooks::Order() const {
    std::vector<std::string> names;
    for (const Entry& entry : Sorted())
        names.push_back(entry.name);
    return names;
}

}  // namespace engine
