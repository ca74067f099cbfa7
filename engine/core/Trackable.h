#pragma once

#include <cstdint>

#include "engine/core/SlotTable.h"

namespace engine {

// Anything a weak handle (Ref) can point at: scene objects, behaviours and data objects.
//
// Each one owns a slot in one process-wide table; a handle keeps the slot number and the slot's
// generation, so reading a handle is an index and a compare, never a search. Releasing the slot
// (when the engine destroys the thing) bumps the generation, and every handle to it reads as none.
// The table is main-thread only, like all scene work.
class Trackable {
public:
    Trackable();
    // A copy is a new thing with a slot of its own.
    Trackable(const Trackable&);
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable();

    uint32_t TrackIndex() const { return index_; }
    uint32_t TrackGeneration() const { return generation_; }

    // The live thing in a slot, or nullptr when it was destroyed (or the slot was never used).
    static Trackable* Resolve(uint32_t index, uint32_t generation) {
        if (index == 0 || index >= slots_.Size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.target : nullptr;
    }

protected:
    // Makes every handle read as none from now on; the engine does this before it deletes.
    void ReleaseSlot();

private:
    struct Slot {
        Trackable* target = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };

    uint32_t index_ = 0;
    uint32_t generation_ = 0;

    static inline SlotTable<Slot> slots_;
};

}  // namespace engine
