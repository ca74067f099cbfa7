#pragma once

#include <string>
#include <utility>

// The social-network layer. Until the login arrives only the user id is here, and it stays empty.
class SocialManager {
public:
    // The user id of the present social-network login; empty when nobody is logged in.
    static const std::string& id() { return userId; }
    static void SetId(std::string _id) { userId = std::move(_id); }

private:
    static std::string userId;
};
