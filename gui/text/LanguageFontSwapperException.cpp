/*
 * Registers a marker behaviour that carries one flag and no logic.
 */
#include "gui/text/LanguageFontSwapperException.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(LanguageFontSwapperException, engine::Behaviour)
