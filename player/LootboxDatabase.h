#pragma once

#include "engine/core/DataObject.h"

// The lootbox definitions; an empty holder until the lootbox work fills it.
class LootboxDatabase : public engine::DataObject {};
