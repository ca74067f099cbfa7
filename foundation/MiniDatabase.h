#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/MiniDatabaseSettings.h"

// MiniDatabase<> is the untyped base, MiniDatabase<T> the list of T.
template <class T = void>
class MiniDatabase;

// A small authored list of settings on a scene object, looked up by position number or by name.
template <>
class MiniDatabase<void> : public engine::Behaviour {
public:
    // The first live scene object of exactly that class, when it is a mini database.
    static MiniDatabase<>* GetInstance(std::type_index type);

protected:
    // An element whose Index lies outside 0..maxID has no slot: it is reported and left out of the index.
    static void ReportOutside(const engine::Behaviour& owner, std::string_view name, int32_t index, int32_t maxID);
};

template <class T>
class MiniDatabase : public MiniDatabase<> {
public:
    // The one woken last.
    static inline engine::Ref<MiniDatabase<T>> Instance;

    // The largest Index the elements use.
    int32_t maxID = -1;
    std::vector<T> AllSettings;
    // Slot i: the element whose Index is i; built on wake.
    std::vector<const T*> OrderedSettings;

    // Nothing outside the index or before the object woke.
    const T* operator[](int index) const {
        return index >= 0 && static_cast<size_t>(index) < OrderedSettings.size() ? OrderedSettings[index] : nullptr;
    }
    const T* operator[](std::string_view name) const {
        for (const T& element : AllSettings) {
            if (element.Name == name) return &element;
        }
        return nullptr;
    }
    int32_t MaxID() const { return maxID; }

    MiniDatabase() = default;
    // A template copy builds its own index when it wakes; until then it has none rather than the original's.
    MiniDatabase(const MiniDatabase& other)
        : MiniDatabase<>(other), maxID(other.maxID), AllSettings(other.AllSettings) {}

    static void Describe(engine::ClassBuilder<MiniDatabase<T>>& c) {
        c.Field("maxID", &MiniDatabase::maxID).Field("AllSettings", &MiniDatabase::AllSettings);
    }

protected:
    void Awake() override {
        Instance = this;
        // One slot per Index up to maxID, walked from the last element so that of two elements with one index
        // the earlier one holds the slot.
        OrderedSettings.assign(static_cast<size_t>(std::max<int64_t>(int64_t{maxID} + 1, 0)), nullptr);
        for (auto it = AllSettings.rbegin(); it != AllSettings.rend(); ++it) {
            if (it->Index < 0 || it->Index > maxID) {
                ReportOutside(*this, it->Name, it->Index, maxID);
                continue;
            }
            OrderedSettings[it->Index] = &*it;
        }
    }
};
