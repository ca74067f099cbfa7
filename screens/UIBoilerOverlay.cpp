/*
 * Keeps the last farm hit and a running count in class-wide state; the reset leaves the
 * subscribers of OnBoilerStart in place.
 */
#include "screens/UIBoilerOverlay.h"

#include "entities/farms/EntityFarm.h"

void UIBoilerOverlay::ShowRandomBubbleFarm(EntityFarm* farm) {
    LastBubbleFarm = farm;
    ++BubbleFarmCount;
}

void UIBoilerOverlay::ResetForTests() {
    IsCouldronMode = false;
    LastBubbleFarm = nullptr;
    BubbleFarmCount = 0;
}
