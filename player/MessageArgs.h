#pragma once

#include <string>

#include "foundation/OrderedMap.h"
#include "player/StoreParamName.h"

// The parameters of one game-server request, in the order in which they were added: the order of the form's
// fields (the signature takes them in StoreParamName order instead).
using MessageArgs = OrderedMap<StoreParamName, std::string>;
