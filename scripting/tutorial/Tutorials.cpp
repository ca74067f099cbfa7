#include "scripting/tutorial/Tutorials.h"

#include <algorithm>

#include "engine/core/FrameLatch.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorial.h"

REGISTER_CLASS(Tutorials, PlayerStored)

namespace {

// The first enabled part to run in a frame raises OnUpdate, the others skip, so a stage is updated once a frame
// while a friend's player stands beside the own one.
engine::FrameLatch& UpdateLatch() {
    static engine::FrameLatch latch;
    return latch;
}

}  // namespace

void Tutorials::SetUp() {
    // Player::CanSave outlives every part, so the check is subscribed once per run rather than per part; the
    // name is what GetSaveBlockerList shows while it refuses.
    static const bool subscribed = [] {
        ::Player::SubscribeCanSave("Tutorials: a strong tutorial is running", &Tutorials::SaveCheck);
        return true;
    }();
    (void)subscribed;
}

Tutorials* Tutorials::Current() {
    if (!currentFound_) {
        ::Player* player = ::Player::Current();
        Tutorials* part = player ? player->GetComponent<Tutorials>() : nullptr;
        if (!part) return nullptr;
        current_ = part;
        currentFound_ = true;
    }
    return current_.Get();
}

void Tutorials::Begin(Tutorial* tutorial) {
    SetUp();
    if (!tutorial) return;
    Active.emplace_back(tutorial);
    const int32_t count = PlayCount(tutorial) + 1;
    PlayeCountSet(tutorial, count);
    Extensions::Execute(OnBegin, tutorial, count);
}

void Tutorials::Stop(Tutorial* tutorial) {
    SetUp();
    std::erase_if(Active, [tutorial](const engine::Ref<Tutorial>& entry) { return !entry || entry == tutorial; });
    if (executeEvents && tutorial) Extensions::Execute(OnEnd, tutorial, PlayCount(tutorial));
}

bool Tutorials::IsPlaying(const Tutorial* tutorial) {
    if (!tutorial) return false;
    return std::any_of(Active.begin(), Active.end(),
                       [tutorial](const engine::Ref<Tutorial>& entry) { return entry == tutorial; });
}

int32_t Tutorials::PlayCount(const Tutorial* tutorial) {
    Tutorials* part = tutorial ? Current() : nullptr;
    if (!part) return 0;
    auto found = part->playCount.find(tutorial->SavegameKey);
    return found == part->playCount.end() ? 0 : found->second;
}

void Tutorials::PlayeCountSet(const Tutorial* tutorial, int32_t count) {
    Tutorials* part = tutorial ? Current() : nullptr;
    if (part) part->playCount[tutorial->SavegameKey] = count;
}

JsonObjectPtr Tutorials::Serialize() {
    auto data = std::make_shared<JsonObject>();
    for (const auto& [key, count] : playCount) {
        if (!key.empty() && count > 0) data->Set(key, count);
    }
    return data;
}

void Tutorials::Deserialize(const JsonObjectPtr& data) {
    playCount.clear();
    if (!data) return;
    for (const auto& [key, value] : *data)
        playCount[key] = Extensions::Cast<int32_t>(value, 0);
}

void Tutorials::SaveCheck(bool& allowed) {
    for (auto entry = Active.rbegin(); entry != Active.rend(); ++entry) {
        // A tutorial destroyed while registered no longer plays anything that a save could cut in half.
        if (*entry && !(*entry)->IsWeak()) {
            allowed = false;
            return;
        }
    }
}

void Tutorials::LoadGuard(::Player* player, bool firstLoad) {
    if (firstLoad && player && player->IsCurrent()) return;
    // The loaded profile replaces the counts, so the tutorials end without announcing a count that is about to
    // be replaced.
    const std::vector<engine::Ref<Tutorial>> running = Active;
    executeEvents = false;
    for (auto entry = running.rbegin(); entry != running.rend(); ++entry) {
        if (*entry) (*entry)->Stop();
    }
    executeEvents = true;
}

void Tutorials::Awake() {
    SetUp();
    loadGuard_ = ::Player::OnBeforeLoad.Subscribe(&Tutorials::LoadGuard);
}

void Tutorials::Update() {
    if (!UpdateLatch().Take()) return;
    Extensions::Execute(OnUpdate);
}

void Tutorials::OnDestroy() {
    ::Player::OnBeforeLoad.Unsubscribe(loadGuard_);
    loadGuard_ = {};
}

void Tutorials::ResetForTests() {
    Active.clear();
    executeEvents = true;
    OnBegin.Clear();
    OnEnd.Clear();
    OnUpdate.Clear();
    current_ = nullptr;
    currentFound_ = false;
    UpdateLatch() = {};
}
