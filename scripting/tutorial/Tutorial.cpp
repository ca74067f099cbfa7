#include "scripting/tutorial/Tutorial.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorials.h"

REGISTER_CLASS(Tutorial, TutorialBase)

void Tutorial::Describe(engine::ClassBuilder<Tutorial>& c) {
    c.Field("SavegameKey", &Tutorial::SavegameKey).Field("AutoStart", &Tutorial::AutoStart);
}

std::optional<int64_t> ReadEnumName(std::type_identity<Tutorial::AutoStartType>, std::string_view name) {
    if (name == "None") return 0;
    if (name == "EveryTime") return 1;
    if (name == "Once") return 2;
    return std::nullopt;
}

std::vector<engine::Ref<Tutorial>>& Tutorial::Existing() {
    // Never destroyed: tutorials still disable while a program's scene is torn down after the statics.
    static auto* const existing = new std::vector<engine::Ref<Tutorial>>;
    return *existing;
}

Tutorial::Tutorial(const Tutorial& other)
    : TutorialBase(other), SavegameKey(other.SavegameKey), AutoStart(other.AutoStart) {}

void Tutorial::OnEnable() {
    engine::Ref<Tutorial> self(this);
    loaded_ = Player::OnAfterLoaded.Subscribe([self](Player* player, bool firstLoad) {
        if (Tutorial* tutorial = self.Get()) tutorial->OnLoaded(player, firstLoad);
    });
    Existing().emplace_back(this);
    TutorialBase::OnEnable();
}

void Tutorial::OnDisable() {
    Player::OnAfterLoaded.Unsubscribe(loaded_);
    loaded_ = {};
    std::erase_if(Existing(), [this](const engine::Ref<Tutorial>& t) { return !t || t.Get() == this; });
}

// The first-load flag is not looked at: EveryTime starts after every load of the own profile.
void Tutorial::OnLoaded(Player* player, bool /*firstLoad*/) {
    if (!player || !player->IsCurrent()) return;
    if (AutoStart == AutoStartType::EveryTime || (AutoStart == AutoStartType::Once && Tutorials::PlayCount(this) == 0))
        Begin();
}

void Tutorial::TryBegin() {
    if (!IsPlaying()) OnLoaded(Player::Current(), false);
}

bool Tutorial::IsPlaying() const {
    return isPlaying || Tutorials::IsPlaying(this);
}

void Tutorial::SetIsWeak(bool weak) {
    if (weak != isWeak && Tutorials::IsPlaying(this))
        Tutorials::PlayeCountSet(this, Tutorials::PlayCount(this) + (weak ? -1 : 1));
    isWeak = weak;
}

// A scene tutorial registers instead of raising the controller's notices: it never enters Active, and its end
// is announced by the registry.
void Tutorial::OnBegin() {
    Extensions::Execute(OnGlobalTutorialBegin, SavegameKey);
    Tutorials::Begin(this);
}

void Tutorial::OnStop() {
    Extensions::Execute(OnGlobalTutorialEnd, SavegameKey);
    Tutorials::Stop(this);
}
