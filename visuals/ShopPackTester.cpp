/*
 * Registers the class as a behaviour and adds nothing else.
 */
#include "visuals/ShopPackTester.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ShopPackTester, engine::Behaviour)
