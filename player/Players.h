#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "services/SocialManager.h"

class Player;

// Friend visits: a second Player loads the friend's profile from the game server and is shown in place of the own
// one, which is disabled meanwhile (its parts keep their objects, so whatever subscribed to them stays
// subscribed); returning home reloads the own profile from "data_0" and destroys the friend's player.
class Players : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<Players>&) {}

    static Players* Instance() { return instance_.Get(); }
    // The player shown or being loaded.
    static Player* ActiveOrLoading();

    // Players to disable, and destroy unless current, when the next load begins.
    std::vector<engine::Ref<Player>> playersToUnload;
    // A visit or a return home is loading.
    bool isLoading = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadFriend(const SocialManager::SocialData& friendProfile);
    // Ignored while loading and while a cloud profile is previewed.
    void LoadFriend(const std::string& id, const std::string& name);
    // With `check`, nothing happens while loading or when already home.
    void ReturnHome(bool check);
    void Unload();
    void OnBeforeLoad(Player* loading, bool firstLoad);

    engine::Ref<Player> player;

private:
    engine::Routine WaitForLoad(engine::RoutineHandle load, engine::Ref<Player> loading);
    void SubscribeBeforeLoad();

    static inline engine::Ref<Players> instance_;
    std::optional<Callback<void(Player*, bool)>::Token> beforeLoad_;
};
