/*
 * Keeps the class-wide list of running tutorials and the current player's play counts. Begin and
 * Stop update the list before raising their events, so listeners already see the new state. A
 * player part also vetoes saving while its strong-tutorial flag is set.
 */
#include "scripting/Tutorials.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorial.h"

REGISTER_CLASS(Tutorials, PlayerStored)

void Tutorials::Awake() {
    veto_ = Player::SubscribeCanSave("Tutorials: a strong tutorial is running", [this](bool& allowed) {
        if (strongTutorialRunning) allowed = false;
    });
}

void Tutorials::OnDestroy() {
    // The veto callback captures this part, so it must not outlive it.
    Player::UnsubscribeCanSave(veto_);
}

Tutorials* Tutorials::Current() {
    ::Player* player = ::Player::Current();
    return player ? player->GetComponent<Tutorials>() : nullptr;
}

void Tutorials::Begin(Tutorial* tutorial) {
    Active.emplace_back(tutorial);
    // Without a current player the count is 1 and is not stored.
    int32_t count = PlayCount(tutorial) + 1;
    PlayeCountSet(tutorial, count);
    Extensions::Execute(OnBegin, tutorial, count);
}

void Tutorials::Stop(Tutorial* tutorial) {
    // Entries whose tutorial has been destroyed are swept out too.
    std::erase_if(Active, [tutorial](const engine::Ref<Tutorial>& t) { return !t || t.Get() == tutorial; });
    if (executeEvents) Extensions::Execute(OnEnd, tutorial, PlayCount(tutorial));
}

bool Tutorials::IsPlaying(const Tutorial* tutorial) {
    // The null test matters: an emptied entry also yields null and would match.
    return tutorial &&
           std::any_of(Active.begin(), Active.end(), [tutorial](const auto& t) { return t.Get() == tutorial; });
}

int32_t Tutorials::PlayCount(const Tutorial* tutorial) {
    Tutorials* registry = Current();
    if (!tutorial || !registry) return 0;
    auto at = registry->playCount.find(tutorial->SavegameKey);
    return at == registry->playCount.end() ? 0 : at->second;
}

void Tutorials::PlayeCountSet(const Tutorial* tutorial, int32_t count) {
    if (Tutorials* registry = Current(); tutorial && registry) registry->playCount[tutorial->SavegameKey] = count;
}
