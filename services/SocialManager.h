#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Callback.h"
#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The social-network layer and its stored part "sm". Until the login arrives only the user ids, the own social
// profile and the login signal are here, and the part keeps its saved JSON as it was read.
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

private:
    static std::string userId;
};
