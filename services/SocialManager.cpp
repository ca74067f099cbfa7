#include "services/SocialManager.h"

std::string SocialManager::userId;
