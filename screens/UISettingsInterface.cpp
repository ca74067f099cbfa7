/*
 * Builds a support mail from the player's state and stored save, and hands it to the platform as a
 * mailto link. The body runs from the caller's text through the last load error and the save
 * blockers to the bundle info and the save data.
 */
#include "screens/UISettingsInterface.h"

#include "engine/io/PreferenceStore.h"
#include "foundation/BundleManager.h"
#include "foundation/CurrentBundle.h"
#include "foundation/StringUtils.h"
#include "player/Player.h"
#include "services/NativeTools.h"

void UISettingsInterface::MakeReport(const std::string& additionalInfo) {
    // Read from the preference store rather than from the player, so the report still carries the
    // save when no player exists; the user id is then empty.
    const std::string data = engine::PreferenceStore::Current().GetString(Player::SlotKey(0));
    Player* player = Player::Current();
    const std::string userId = player ? player->UserId() : std::string();
    std::string subject;
    std::string body;
    if (additionalInfo.empty()) {
        subject = "Game data from " + userId;
    } else {
        subject = "Issue report from " + userId;
        body = additionalInfo + "\n\n";
    }
    if (player && !player->LastLoadError.empty()) body += "Last Load Error:\n" + player->LastLoadError + "\n";
    if (player) {
        const std::string blockers = player->GetSaveBlockerList();
        if (!blockers.empty()) body += blockers + "\n";
    }
    body += CurrentBundle::fullInfo() + "\n" + data;
    // Subject and body are escaped because a raw "&" in either would end that field early.
    NativeTools::OpenURL("mailto:" + BundleManager::HelpEmail() + "?subject=" + StringUtils::EscapeURL(subject) +
                         "&body=" + StringUtils::EscapeURL(body));
}
