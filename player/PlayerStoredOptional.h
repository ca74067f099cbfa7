#pragma once

#include "player/PlayerStored.h"

// A stored part that a profile may lack: kinds below this one are not forced onto every player.
class PlayerStoredOptional : public PlayerStored {};
