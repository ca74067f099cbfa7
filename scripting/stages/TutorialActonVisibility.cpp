/*
 * Appends the entity to the shared record that Refreshed returns.
 */
#include "scripting/stages/TutorialActonVisibility.h"

#include "entities/EntityBase.h"

void TutorialActonVisibility::RefreshBlocked(EntityBase* entity) {
    refreshed_.emplace_back(entity);
}
