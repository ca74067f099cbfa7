/*
 * Registers a label type that adds no fields to engine::Text.
 */
#include "gui/text/TextExtended.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TextExtended, engine::Text)
