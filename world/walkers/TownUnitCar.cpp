/*
 * Registers the walking car under TownUnit, whose walking behaviour it inherits.
 */
#include "world/walkers/TownUnitCar.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TownUnitCar, TownUnit)
