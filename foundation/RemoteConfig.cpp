#include "foundation/RemoteConfig.h"

std::string RemoteConfig::groupID;
