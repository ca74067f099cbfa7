#include "engine/core/Trackable.h"

namespace engine {

Trackable::Trackable() {
    TakeSlot();
}

Trackable::Trackable(const Trackable&) {
    TakeSlot();
}

Trackable::~Trackable() {
    ReleaseSlot();
}

void Trackable::TakeSlot() {
    // Slot 0 stays empty so that a default handle (index 0) is none.
    if (slots_.empty()) slots_.emplace_back();
    if (firstFree_ != 0) {
        index_ = firstFree_;
        firstFree_ = slots_[index_].nextFree;
    } else {
        index_ = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index_];
    s.target = this;
    s.nextFree = 0;
    generation_ = s.generation;
}

void Trackable::ReleaseSlot() {
    if (index_ == 0) return;
    Slot& s = slots_[index_];
    s.target = nullptr;
    // Generation 0 is never handed out, so a wrapped counter cannot revive an old handle of generation 0.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = firstFree_;
    firstFree_ = index_;
    index_ = 0;
}

}  // namespace engine
