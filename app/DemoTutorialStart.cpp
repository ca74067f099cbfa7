/*
 * Listens for loaded players while enabled and, when the current one arrives, looks through the
 * existing tutorials for the first whose key matches.
 */
#include "app/DemoTutorialStart.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorial.h"

REGISTER_CLASS(DemoTutorialStart, engine::Behaviour)

void DemoTutorialStart::Describe(engine::ClassBuilder<DemoTutorialStart>& c) {
    c.Field("SavegameKey", &DemoTutorialStart::SavegameKey);
}

void DemoTutorialStart::OnEnable() {
    engine::Ref<DemoTutorialStart> self(this);
    loaded_ = Player::OnAfterLoaded.Subscribe([self](Player* player, bool) {
        if (DemoTutorialStart* start = self.Get()) start->OnLoaded(player);
    });
}

void DemoTutorialStart::OnDisable() {
    // The token from OnEnable ends the subscription, so enabling again does not leave two
    // handlers.
    Player::OnAfterLoaded.Unsubscribe(loaded_);
    loaded_ = {};
}

void DemoTutorialStart::OnLoaded(Player* player) {
    if (!player || !player->IsCurrent()) return;
    for (const engine::Ref<Tutorial>& tutorial : Tutorial::Existing()) {
        if (!tutorial || tutorial->SavegameKey != SavegameKey) continue;
        // A match that is already playing is left alone but still counts as found, so no error is
        // logged.
        if (!tutorial->IsPlaying()) tutorial->Begin();
        return;
    }
    engine::Log::Error("No scene tutorial " + SavegameKey + " to start", this);
}
