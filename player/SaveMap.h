#pragma once

#include <string>

#include "foundation/OrderedMap.h"

// A save map: text keys to texts in first-entry order. Profiles, save archives and the transport cache hold one.
using SaveMap = OrderedMap<std::string, std::string>;
