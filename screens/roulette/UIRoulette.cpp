#include "screens/roulette/UIRoulette.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UIRoulette, WindowBase)
