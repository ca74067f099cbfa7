#include "scripting/Tutorials.h"

#include "engine/reflect/ClassRegistry.h"
#include "player/Player.h"

REGISTER_CLASS(Tutorials, PlayerStored)

void Tutorials::Awake() {
    veto_ = Player::SubscribeCanSave("Tutorials: a strong tutorial is running", [this](bool& allowed) {
        if (strongTutorialRunning) allowed = false;
    });
}

void Tutorials::OnDestroy() {
    Player::UnsubscribeCanSave(veto_);
}
