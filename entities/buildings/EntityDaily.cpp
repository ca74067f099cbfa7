/*
 * Runs a cycle of daily rewards over one of two lists and keeps its progress in the save. The
 * position, the collected flag, the choice of list and the first collection date together are the
 * state of the cycle: SkipToNextDay advances them, and IsCollected pays out and switches the look.
 * Day changes are noticed on loading, in Deserialize, and on saving, in Write. Init fetches the
 * animator and map components that the looks and the self-selection use, and either may be
 * missing.
 */
#include "entities/buildings/EntityDaily.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/time/CalendarClock.h"
#include "entities/components/ComponentAnimatorData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "services/SocialManager.h"

REGISTER_CLASS(EntityDaily, EntityBase)

namespace {

constexpr const char* kCoinGroup = "coin";
constexpr const char* kReady = "isReady";
constexpr const char* kFull = "full";

// The last tick of 9999-12-31, the end of the calendar that saved dates use.
constexpr int64_t kLastTick = 3'155'378'975'999'999'999;

int64_t LocalNow() {
    return engine::CalendarClock::Current().LocalTicks();
}

int64_t Midnight(int64_t localTicks) {
    // The remainder is the time passed since midnight, so a moment two and a half days into the
    // calendar gives exactly two days.
    return localTicks - localTicks % engine::ticks::kPerDay;
}

}  // namespace

void EntityDaily::Describe(engine::ClassBuilder<EntityDaily>& c) {
    c.Field("Requirements", &EntityDaily::Requirements)
        .Field("isForcedHidden", &EntityDaily::isForcedHidden)
        .Field("bonusListIntro", &EntityDaily::bonusListIntro)
        .Field("bonusListDefault", &EntityDaily::bonusListDefault);
}

// ---- rewards ----

std::vector<Item> EntityDaily::BonusList() const {
    ::Player* player = Player();
    const Expression::Arg args[] = {{"L", player ? double(player->level()) : 0.0},
                                    {"F", double(SocialManager::friends.size())}};
    std::vector<Item> list;
    list.reserve(ListInUse().size());
    for (ItemDynamic entry : ListInUse())
        list.push_back(entry.AsItem(args));
    return list;
}

bool EntityDaily::HasReward() const {
    // The position comes from the save or a caller and the lists from the definition, so both ends
    // are checked before it is used as an index.
    return bonusPosition_ >= 0 && size_t(bonusPosition_) < ListInUse().size();
}

std::optional<Item> EntityDaily::TodaysReward() const {
    if (!HasReward()) return std::nullopt;
    // The whole list is evaluated to read one entry, so its count reflects the player's level and
    // friends at this moment.
    return BonusList()[size_t(bonusPosition_)];
}

void EntityDaily::IsCollected(bool collected) {
    if (collected == isCollected_) return;
    // The flag changes before anything is granted, so a listener that collects again from
    // OnCollected finds the same value and no second reward is given.
    isCollected_ = collected;
    if (!collected) {
        ShowReady();
        return;
    }
    GrantReward();
    // Set by the first collection of a cycle and then left alone until SkipToNextDay clears it;
    // the length of the cycle is measured from here.
    if (!firstCollectDate) firstCollectDate = Midnight(LocalNow());
    Extensions::Execute(OnCollected);
    ShowCollected();
}

void EntityDaily::GrantReward() {
    const std::optional<Item> reward = TodaysReward();
    if (!reward) {
        // A list shortened by an update: nothing exists at this position, and the next day ends the cycle.
        engine::Log::Warning("Daily bonus position " + std::to_string(bonusPosition_) +
                                 " is past the end of the list of " + std::to_string(ListInUse().size()) +
                                 "; nothing is given",
                             this);
        return;
    }
    ::Player* player = Player();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    if (items) items->AddItem(&*reward, ViewGameObject(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Drop);
}

// ---- looks ----

void EntityDaily::ShowReady() {
    if (engine::Object* node = BubbleNode()) {
        if (const std::optional<Item> reward = TodaysReward()) {
            const std::string icon = reward->Icon();
            Bubbles::ShowCustom(node, kCoinGroup,
                                {Bubbles::BDrop(icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(icon))});
        }
    }
    if (anim_) {
        anim_->SetBool(kReady, true);
        anim_->SwitchToState(kFull);
    }
}

void EntityDaily::ShowCollected() {
    if (engine::Object* node = BubbleNode()) Bubbles::HideAll(node, true);
    if (anim_) {
        anim_->SetBool(kReady, false);
        anim_->SwitchToState(kFull);
    }
}

// ---- days ----

void EntityDaily::SkipToNextDay() {
    const size_t length = ListInUse().size();
    // The date is a midnight, so a list of 7 first collected from on day 0 stays open up to and
    // including midnight at the start of day 7, and any later moment restarts the cycle. Without a
    // date the cycle cannot expire.
    const bool open = !firstCollectDate || LocalNow() <= *firstCollectDate + int64_t(length) * engine::ticks::kPerDay;
    if (open && HasReward()) {
        // A missed day costs nothing while the cycle is open: the uncollected reward keeps its
        // position.
        if (!isCollected_) return;
        // In a list of 5, a collected position 3 becomes 4 and waits; a collected 4 becomes 5,
        // which has no reward, and control falls through to the restart below.
        ++bonusPosition_;
        if (HasReward()) {
            IsCollected(false);
            return;
        }
    }
    // Position and list are reset before the flag is cleared, because clearing it calls ShowReady,
    // which looks up the reward to show.
    bonusPosition_ = 0;
    firstCollectDate.reset();
    useIntroList = false;
    IsCollected(false);
}

// ---- hiding ----

bool EntityDaily::IsForcedHidden() const {
    return CurrentEntityState() == EntityState::BROKEN;
}

void EntityDaily::IsForcedHidden(bool hidden) {
    if (hidden == IsForcedHidden()) return;
    // The state changes before the view does: ViewObjectInstantiate asks IsForcedHidden, so
    // creating the view while still BROKEN would yield none.
    if (hidden) {
        StateChange(EntityState::BROKEN);
        ViewObjectDestroy();
    } else {
        StateChange(EntityState::NONE);
        ViewObjectCreate();
    }
}

engine::Object* EntityDaily::ViewObjectInstantiate(EntityData* definition) {
    if (IsForcedHidden()) return nullptr;
    return EntityBase::ViewObjectInstantiate(definition);
}

// ---- life ----

void EntityDaily::Init() {
    EntityBase::Init();
    anim_ = GetData<ComponentAnimatorData>();
    map_ = GetData<ComponentMapObjectData>();
    if (map_) map_->IsClickableSet(this, true, kClickPriority);
    IsForcedHidden(isForcedHidden);
    Requirements.Init(Player());
}

void EntityDaily::OnViewEnable() {
    EntityBase::OnViewEnable();
    ::Player* player = Player();
    if (!player || !player->IsCurrent()) return;
    if (!Requirements.IsUnlocked(false)) {
        // The view can be enabled again, so the earlier subscription is dropped first and one
        // unlock does not call ShowReady twice.
        Requirements.OnUnlocked.Unsubscribe(unlockedToken_);
        unlockedToken_ = Requirements.OnUnlocked.Subscribe([this] { ShowReady(); });
        return;
    }
    if (isCollected_) return;
    ShowReady();
    SelectLater();
}

void EntityDaily::SelectLater() {
    // The building may be gone by the time the delay and the queue have run, so the callbacks hold
    // a reference they can test rather than a bare pointer.
    engine::Ref<EntityDaily> self(this);
    Extensions::CallTimeout(
        engine::Ref<engine::Behaviour>(GUIManager::instance()),
        [self] {
            GUIManager::CallInQueue([self] {
                EntityDaily* daily = self.Get();
                if (daily && daily->map_) daily->map_->OnObjectSelect();
            });
        },
        kSelectDelay);
}

void EntityDaily::OnViewDisable() {
    EntityBase::OnViewDisable();
    Requirements.OnUnlocked.Unsubscribe(unlockedToken_);
    unlockedToken_ = {};
}

// ---- saving ----

bool EntityDaily::Write(MiniJson::Writer& out) {
    ::Player* player = Player();
    // A town left running overnight moves on with its next save; once per save, however often it is written.
    if (player && player->IsDateChangedNow() && skippedFor_ != player->LastSaveUpdated) {
        skippedFor_ = player->LastSaveUpdated;
        SkipToNextDay();
    }
    // The day change above comes first, so the members written below already describe the new day.
    EntityBase::Write(out);
    out.Member("cl", isCollected_);
    out.Member("b", bonusPosition_);
    // The date and the intro mark are written when they apply; Deserialize reads a missing one as
    // no date, or as the default list.
    if (firstCollectDate) out.Member("dt", *firstCollectDate);
    if (useIntroList) out.Member("in", true);
    return true;
}

void EntityDaily::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    // Assigned directly, since going through IsCollected(true) would hand out the reward again on
    // loading.
    isCollected_ = JSONHelper::Get<bool>(data, "cl", false);
    firstCollectDate.reset();
    if (data && data->ContainsKey("dt")) {
        const auto ticks = JSONHelper::Get<int64_t>(data, "dt", -1);
        // A value that cannot be read falls back to -1 and so fails this test along with dates
        // outside the calendar.
        if (ticks >= 0 && ticks <= kLastTick)
            firstCollectDate = ticks;
        else
            engine::Log::Warning("The daily bonus's first collection date " + std::to_string(ticks) +
                                     " is no calendar date; the cycle is read as not begun",
                                 this);
    }
    // Without any data the building is new: the introductory list is in use.
    useIntroList = !data || data->ContainsKey("in");
    bonusPosition_ = JSONHelper::Get<int32_t>(data, "b", 0);
    if (data && data->ContainsKey("h")) IsForcedHidden(JSONHelper::Get<bool>(data, "h", false));
    ::Player* player = Player();
    // Last, because SkipToNextDay decides from the flag, date, list and position read above.
    if (player && player->IsDateChanged) SkipToNextDay();
}
