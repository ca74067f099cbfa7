/*
 * Registers the garden bed view, whose set-up and tear-down do nothing.
 */
#include "world/views/EntityFarmViewGardenbed.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(EntityFarmViewGardenbed, EntityFarmView::EntityFarmViewPrefab)
