#include "screens/lootbox/LootboxesOpenedInterface.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(LootboxesOpenedInterface, WindowBase)
