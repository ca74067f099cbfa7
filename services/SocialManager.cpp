/*
 * Runs a login attempt in two steps, a request that saves the current player and a scheduled
 * ending that publishes the outcome, and also resolves the user id and opens the group link.
 */
#include "services/SocialManager.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/BundleManager.h"
#include "foundation/Clocks.h"
#include "foundation/Extensions.h"
#include "foundation/ExtensionsRoutines.h"
#include "player/Player.h"
#include "services/device/NativeTools.h"

REGISTER_CLASS(SocialManager, PlayerStored)

std::string SocialManager::userId;

const std::string& SocialManager::id() {
    // An id given through SetId wins; the profile's id serves only while that one is empty.
    if (userId.empty() && player) return player->FaceBookID;
    return userId;
}

void SocialManager::FacebookLogin(std::function<void()> callback) {
    ::Player* own = ::Player::Current();
    if (own) own->Save(false, false);
    auto finish = [callback = std::move(callback)] {
        // Read when the attempt ends, so a later change of loginSucceeds still counts; set before
        // OnLogin so its listeners see the new state.
        facebookLoggedIn = loginSucceeds;
        Extensions::Execute(OnLogin, loginSucceeds);
        if (callback) callback();
    };
    // The attempt ends on a routine of the own player, or of the clock before a player is there.
    engine::Ref<engine::Behaviour> host = own ? static_cast<engine::Behaviour*>(own) : Clocks::instance.Get();
    if (!ExtensionsRoutines::CallTimeout(host, std::move(finish)).IsRunning())
        engine::Log::Error("The social-network login cannot end: nothing hosts it");
}

void SocialManager::OpenGroupFBApp() {
    ++groupPageOpenings;
    const std::string link = BundleManager::forumLink();
    if (!link.empty()) NativeTools::OpenURL(link);
}
