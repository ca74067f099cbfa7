#pragma once

#include <memory>
#include <string>
#include <utility>

// The social-network layer. Until the login arrives only the user ids are here.
class SocialManager {
public:
    // One social profile, own or a friend's.
    class SocialData {
    public:
        std::string FaceBookID;  // the social-network user id; empty when not logged in
        std::string name;        // the display name
    };

    // The own social profile, or none.
    static inline std::shared_ptr<SocialData> player;

    // The user id of the present social-network login, else the own profile's id, else the empty text.
    static const std::string& id();
    static void SetId(std::string _id) { userId = std::move(_id); }

private:
    static std::string userId;
};
