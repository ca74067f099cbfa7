#pragma once

#include "engine/util/ScopedUse.h"

#include <string>
#include <string_view>

namespace engine {

// Small values that outlive a run: settings, the save slots, device-wide data. Texts and integers by key.
//
// A key holds either a text or an integer. A typed read of a key holding the other kind, like a read of
// a missing key, gives the fallback; HasKey tells a missing key from one holding the empty text.
// Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // SetString for a caller that must know whether the value lasts (a save slot): false, with an error line,
    // when the write failed, and the key then keeps its previous value. A store that cannot fail says true.
    virtual bool TrySetString(std::string_view key, std::string_view value) {
        SetString(key, value);
        return true;
    }
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable. Stores that persist each write at once have nothing left to do.
    virtual void Save() = 0;

    // The store the game reads and writes. Until the app installs its SQLite store this is a process-wide
    // in-memory one, so tests and tools never touch the player's real preferences.
    static PreferenceStore& Current();
    // nullptr restores the process-wide in-memory store. Returns the previous installed store.
    static PreferenceStore* Use(PreferenceStore* store);
};

// Installs a store for as long as it lives, then puts the previous one back.
using PreferenceScope = ScopedUse<PreferenceStore, &PreferenceStore::Use>;

}  // namespace engine
