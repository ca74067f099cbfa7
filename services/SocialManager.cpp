#include "services/SocialManager.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(SocialManager, PlayerStored)

std::string SocialManager::userId;

const std::string& SocialManager::id() {
    if (userId.empty() && player) return player->FaceBookID;
    return userId;
}
