/*
 * Registers the condition kind, a stage that completes from a handler.
 */
#include "scripting/tutorial/TutorialCondition.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TutorialCondition, TutorialStage)
