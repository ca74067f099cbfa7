/*
 * Registers the plain cell, whose methods are all inline in its header.
 */
#include "gui/controls/PooledScrollPanelItem.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(PooledScrollPanelItem, engine::Behaviour)
