#include "world/ClickerSavedata.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ClickerSavedata, PlayerStored)
