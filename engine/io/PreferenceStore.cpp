/*
 * Holds the process-wide pointer to the installed preference store. While it is null, callers get
 * an in-memory store that is built on first use.
 */
#include "engine/io/PreferenceStore.h"

#include "engine/io/MemoryPreferenceStore.h"

namespace engine {

namespace {

PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}

}  // namespace

PreferenceStore& PreferenceStore::Current() {
    static MemoryPreferenceStore fallback;
    PreferenceStore* store = Installed();
    return store ? *store : fallback;
}

PreferenceStore* PreferenceStore::Use(PreferenceStore* store) {
    PreferenceStore* previous = Installed();
    Installed() = store;
    return previous;
}

}  // namespace engine
