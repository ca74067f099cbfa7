/*
 * Registers the pause stage with TutorialAction as its base class.
 */
#include "scripting/tutorial/TutorialActionPause.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TutorialActionPause, TutorialAction)
