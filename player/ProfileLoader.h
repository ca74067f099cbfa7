#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "gui/StringLocale.h"
#include "player/Player.h"
#include "player/SaveMap.h"

// The cloud check after a social-network login and the preview of the server's copy: when the copy looks newer
// it offers to load it into the own player with saving held back, then lets the player adopt it, wait, or go
// back to the local save.
//
// While a preview lasts (Subscribe to Unsubscribe) no save of any kind is written, no friend visit starts, no new
// cloud check offers anything and a load of another player does not end it: only Replace, Revert or the reload
// after a failed preview do. Revert and that reload put back the save map as it was before the preview, so none
// of the copy's keys reach the local save.
class ProfileLoader : public engine::Behaviour {
public:
    StringLocale DialogTitle = "Cloud Save";
    StringLocale LoadMessage =
        "There is a newer savegame in the Cloud.\n<color=#FFC923FF>Level {0}, {1}</color>\nDo you wish to preview it? "
        "Loading may take some time.";
    StringLocale LoadConfirm = "Preview";
    StringLocale LoadRefuse = "Cancel";
    StringLocale LoadFailedMessage = "Failed to load profile. Try again later by reconnecting to Facebook.";
    StringLocale LoadFailedOK = "OK.";
    StringLocale PreviewModeMessage =
        "Profile loaded in <color=#FFC923FF>Preview Mode</color>. Do you want to replace your current savegame with "
        "this profile?";
    StringLocale PreviewModeReplace = "Replace";
    StringLocale PreviewModeAskLater = "Wait";
    StringLocale PreviewModeCancel = "Cancel";

    // The level of the copy offered last.
    int32_t levelOnServer = 0;

    static void Describe(engine::ClassBuilder<ProfileLoader>& c);

    void Awake() override;
    void OnDestroy() override;

    void ReturnProfileInfo(bool loggedIn);
    void CheckProfileTime(std::optional<Player::CloudInfo> info);
    void DoLoad();
    void ShowReplaceDialog();
    void DoReplace();
    void RemindLater();
    void DoRevert();
    void Subscribe();
    void Unsubscribe();
    void OnLoaded(Player* player, bool firstLoad);
    static void DisabeSaves(bool& flag) { flag = false; }

    // A preview is under way somewhere.
    static bool PreviewActive() { return previewing_ > 0; }
    // The save time as the offer shows it: "yyyy-MM-dd HH:mm" (no device culture to follow on this machine).
    static std::string ShortDateTime(int64_t localTicks);

private:
    engine::Routine Preview(Player* current);
    void ReloadLocal();

    static inline int previewing_ = 0;
    bool subscribed_ = false;
    Callback<void(bool)>::Token login_;
    Callback<void(bool&)>::Token veto_;
    Callback<void(Player*, bool)>::Token loaded_;
    SaveMap beforePreview_;
};
