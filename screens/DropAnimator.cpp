/*
 * Appends each requested flight to one class-wide list, where a null farm marks the counter as the
 * target.
 */
#include "screens/DropAnimator.h"

#include "entities/farms/EntityFarm.h"

void DropAnimator::FakeStars(int32_t count) {
    flights_.push_back({count, nullptr});
}

void DropAnimator::FakeStarsRemove(int32_t count, EntityFarm* farm) {
    flights_.push_back({count, farm});
}
