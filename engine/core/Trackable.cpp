/*
 * Ties a slot to its object: taken at construction, given back at most once.
 */
#include "engine/core/Trackable.h"

namespace engine {

Trackable::Trackable() : index_(slots_.Allocate()) {
    slots_[index_].target = this;
    generation_ = slots_[index_].generation;
}

Trackable::Trackable(const Trackable&) : Trackable() {}

Trackable::~Trackable() {
    ReleaseSlot();
}

void Trackable::ReleaseSlot() {
    if (index_ == 0) return;
    slots_[index_].target = nullptr;
    slots_.Release(index_);
    // Zero turns the destructor's later call into a no-op.
    index_ = 0;
}

}  // namespace engine
