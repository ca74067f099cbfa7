#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Numbered slots reused through a free list, each with a generation that changes on release, so a
// (number, generation) pair names one use of a slot and goes stale when the slot is released.
// Slot 0 is never handed out: a zero number means "none". Slot types carry `generation` (starting
// at 1) and `nextFree` members; Storage may be a deque where references must survive growth.
template <class Slot, class Storage = std::vector<Slot>>
class SlotTable {
public:
    uint32_t Allocate() {
        if (slots_.empty()) slots_.emplace_back();
        if (firstFree_ != 0) {
            uint32_t index = firstFree_;
            firstFree_ = slots_[index].nextFree;
            slots_[index].nextFree = 0;
            return index;
        }
        slots_.emplace_back();
        return static_cast<uint32_t>(slots_.size() - 1);
    }
    void Release(uint32_t index) {
        Slot& s = slots_[index];
        // Generation 0 is never used, so a wrapped counter cannot revive an old pair.
        if (++s.generation == 0) s.generation = 1;
        s.nextFree = firstFree_;
        firstFree_ = index;
    }
    Slot& operator[](uint32_t index) { return slots_[index]; }
    const Slot& operator[](uint32_t index) const { return slots_[index]; }
    uint32_t Size() const { return static_cast<uint32_t>(slots_.size()); }

private:
    Storage slots_;
    uint32_t firstFree_ = 0;
};

}  // namespace engine
