/*
 * Registers the abstract base of the action stages with the class registry.
 */
#include "scripting/tutorial/TutorialAction.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TutorialAction, TutorialStage)
