#include "services/SocialManager.h"

std::string SocialManager::userId;

const std::string& SocialManager::id() {
    if (userId.empty() && player) return player->FaceBookID;
    return userId;
}
