#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Callback.h"
#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The social-network layer and its stored part "sm". Until the network arrives the login is played by the stand-in
// below (its outcome set by tests), posts are only recorded, and the part keeps its saved JSON as it was read.
class SocialManager : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "sm";
    static constexpr const char* NameFull = "SocialManager";
    static void Describe(engine::ClassBuilder<SocialManager>& c) { DescribeNames(c); }

    // One social profile, own or a friend's.
    class SocialData {
    public:
        std::string FaceBookID;  // the social-network user id; empty when not logged in
        std::string name;        // the display name
    };

    // The own social profile, or none.
    static inline std::shared_ptr<SocialData> player;
    // The player's social friends; empty until the social network fills it.
    static inline std::vector<std::shared_ptr<SocialData>> friends;
    // Raised when a login attempt ends, with whether it logged in.
    static inline Callback<void(bool)> OnLogin;

    // The user id of the present social-network login, else the own profile's id, else the empty text.
    static const std::string& id();
    static void SetId(std::string _id) { userId = std::move(_id); }

    // Posts a reminder to a friend on the social network. Until the network is here the posts are only recorded.
    static void FacebookPostFriendReminder(const std::string& friendId) { postedReminders.push_back(friendId); }
    static inline std::vector<std::string> postedReminders;

    // Whether the player is logged in to the social network.
    static inline bool facebookLoggedIn = false;
    // The outcome the next login attempt ends with; no network answers here, so tests choose it.
    static inline bool loginSucceeds = false;
    // Saves the own profile first (a login may bring another profile along), then ends the attempt on a later
    // frame: OnLogin is raised with the outcome, then the callback runs.
    static void FacebookLogin(std::function<void()> callback);
    static void FacebookLogout() { facebookLoggedIn = false; }
    // Posts the level reached to the player's wall; only recorded until the network is here.
    static void FacebookPostLevelUp(int32_t level) { postedLevelUps.push_back(level); }
    static inline std::vector<int32_t> postedLevelUps;
    // Opens the game's group page: in the social network's application when one is installed, else its link in
    // the browser. No application is installed here, so the link goes to the device bridge; the openings are
    // counted for whoever checks what the game asked for.
    static void OpenGroupFBApp();
    static inline int groupPageOpenings = 0;

private:
    static std::string userId;
};
