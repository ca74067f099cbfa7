/*
 * Registers the tutorial window as an engine behaviour.
 */
#include "scripting/UITutorialInterface.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UITutorialInterface, engine::Behaviour)
