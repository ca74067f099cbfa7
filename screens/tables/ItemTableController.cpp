/*
 * Shows a production queue's goods on a fixed row of icons, and moves one of them now and then
 * while goods wait. Start finds the queue through the entity view and subscribes; each drop update
 * then goes through UpdateIcons, which keeps the slots that are still valid and fills the free
 * ones. With growth animation on, the running job takes slots too and its progress picks their
 * picture. The production bound to each icon is the shared record by which all these steps find
 * their slots. The waiting animation is a single routine that picks an icon, poses it and puts it
 * back.
 */
#include "screens/tables/ItemTableController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/EntityJob.h"
#include "entities/components/EntityProduction.h"
#include "foundation/ExtensionsVectors.h"
#include "foundation/ItemData.h"
#include "gui/windows/TableItem.h"
#include "world/EntityView.h"

REGISTER_CLASS(ItemTableController, engine::Behaviour)

using engine::Vector3;

namespace {

using Productions = std::vector<std::shared_ptr<EntityProduction>>;

// The first and last keys are zero, so a jump begins and ends at the icon's resting place. The
// scale keys below are a separate list of another length, so the two are not matched key by key.
const std::vector<Vector3>& JumpOffsets() {
    static const std::vector<Vector3> keys{{0, 0, 0},     {0, 0, 0}, {0, 0.1f, 0}, {0, 0.12f, 0},
                                           {0, 0.09f, 0}, {0, 0, 0}, {0, 0, 0}};
    return keys;
}

const std::vector<Vector3>& JumpScales() {
    static const std::vector<Vector3> keys{{1, 1, 1},         {1.05f, 0.95f, 1}, {0.95f, 1.05f, 1}, {0.99f, 1.01f, 1},
                                           {1, 1, 1},         {0.99f, 1.01f, 1}, {0.95f, 1.05f, 1}, {0.93f, 1.1f, 1},
                                           {1.08f, 0.92f, 1}, {1, 1, 1}};
    return keys;
}

// Axis by axis, so an icon's own scale is kept as the base: (2, 2, 1) with the key (1.05, 0.95, 1)
// gives (2.1, 1.9, 1).
Vector3 Multiply(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

// The name's place in the list becomes the enum value, so the order here must follow the numbering
// of AnimationType: "Jumping" gives 2. An unknown name gives no value.
std::optional<int64_t> ReadEnumName(std::type_identity<ItemTableController::AnimationType>, std::string_view name) {
    constexpr std::string_view names[] = {"None", "Shaking", "Jumping", "Pulsing"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}

void ItemTableController::Describe(engine::ClassBuilder<ItemTableController>& c) {
    c.Field("icons", &ItemTableController::icons)
        .Field("isClickable", &ItemTableController::isClickable)
        .Field("disableAutoScale", &ItemTableController::disableAutoScale)
        .Field("SplitDrop", &ItemTableController::SplitDrop)
        .Field("UseGrowthAnimation", &ItemTableController::UseGrowthAnimation)
        .Field("GrowthFrames", &ItemTableController::growthFrameAssets_)
        .Field("CustomProductionSprite", &ItemTableController::customSpriteAsset_)
        .Field("Animation", &ItemTableController::Animation)
        .Operation("FindIcons", &ItemTableController::FindIcons);
}

// Copies the authored setup and the sprites already made from it. The queue, the tokens, the
// subscribed flag and the routine are left out, since they belong to the original's binding.
ItemTableController::ItemTableController(const ItemTableController& other)
    : engine::Behaviour(other),
      icons(other.icons),
      isClickable(other.isClickable),
      disableAutoScale(other.disableAutoScale),
      SplitDrop(other.SplitDrop),
      UseGrowthAnimation(other.UseGrowthAnimation),
      GrowthFrames(other.GrowthFrames),
      CustomProductionSprite(other.CustomProductionSprite),
      Animation(other.Animation),
      growthFrameAssets_(other.growthFrameAssets_),
      customSpriteAsset_(other.customSpriteAsset_) {}

void ItemTableController::IsClickable(bool value) {
    isClickable = value;
    for (const engine::Ref<TableItem>& icon : icons)
        if (TableItem* item = icon.Get()) item->IsClickable(value);
}

// The icons store the opposite sense, hence the negation.
void ItemTableController::DisableAutoScale(bool value) {
    disableAutoScale = value;
    for (const engine::Ref<TableItem>& icon : icons)
        if (TableItem* item = icon.Get()) item->AutoScale(!value);
}

// Replaces the whole list and makes each icon point back here. The two flags are passed on again
// at the end because newly found icons have not received them.
void ItemTableController::FindIcons() {
    icons.clear();
    for (TableItem* item : Owner().GetComponentsInChildren<TableItem>(false)) {
        item->Owner = this;
        icons.emplace_back(item);
    }
    IsClickable(isClickable);
    DisableAutoScale(disableAutoScale);
}

void ItemTableController::Awake() {
    // The authored pictures become sprites once; a frame list read again would be a lookup on every growth step.
    if (GrowthFrames.empty()) {
        // Empty entries are skipped and the frames close up: five entries with one empty give four
        // frames, and growth is spread over four.
        for (const auto& asset : growthFrameAssets_)
            if (asset) GrowthFrames.push_back(engine::RenderAssets::SpriteFrom(*asset));
    }
    if (!CustomProductionSprite && customSpriteAsset_)
        CustomProductionSprite = engine::RenderAssets::SpriteFrom(*customSpriteAsset_);
    // The authored flags reach the icons, as a collection of the icons would have written them.
    if (!icons.empty()) {
        IsClickable(isClickable);
        DisableAutoScale(disableAutoScale);
    }
}

void ItemTableController::Start() {
    if (icons.empty()) {
        engine::Log::Error("The item table on " + Name() + " lists no icons", this);
        engine::Destroy(this);
        return;
    }
    View = GetComponent<EntityView>();
    if (!View) {
        // From here on the class's own Destroy is used, which blanks the icons before the
        // component goes. Above there were no icons to blank.
        Destroy();
        return;
    }
    EntityBase* entity = View->Entity.Get();
    Data = entity ? entity->GetData<ComponentJobQueueData>() : nullptr;
    if (!Data) {
        engine::Log::Error("Item Table Error! Entity does not have ComponentJobQueueData", this);
        Destroy();
        return;
    }
    // Must be set before Subscribe, because LiveData returns nothing while the entity is unset.
    entity_ = entity;
    Subscribe();
    if (UseGrowthAnimation) {
        // A job that was already running began before the subscription, so its begin event is made
        // up for by hand.
        if (EntityJob* job = Data->GetCurrentJob()) BeginGrowth(Data, job);
    }
    UpdateTable(Data);
}

void ItemTableController::OnEnable() {
    // Does nothing until Start has bound a queue; Start then subscribes itself. After a later
    // disabling this restores the subscriptions.
    Subscribe();
}

void ItemTableController::OnDisable() {
    Unsubscribe();
    // A deactivation ends the routine where it waits; the next goods start a new one.
    AnimStop();
}

// Data is a plain pointer into the entity, so it is handed out only while the Ref says the entity
// still exists.
ComponentJobQueueData* ItemTableController::LiveData() const {
    return entity_ ? Data : nullptr;
}

void ItemTableController::Subscribe() {
    ComponentJobQueueData* queue = LiveData();
    // Start and OnEnable both come here; the flag keeps one set of subscriptions, so an event is
    // not handled twice.
    if (!queue || isSubscribed) return;
    isSubscribed = true;
    engine::Ref<ItemTableController> self(this);
    dropToken_ = queue->OnDropUpdate.Subscribe([self](ComponentJobQueueData* q) {
        if (ItemTableController* table = self.Get()) table->UpdateTable(q);
    });
    if (!UseGrowthAnimation) return;
    beginToken_ = queue->OnProduceBegin.Subscribe([self](ComponentJobQueueData* q, EntityJob* job) {
        if (ItemTableController* table = self.Get()) table->BeginGrowth(q, job);
    });
    updateToken_ = queue->OnProduceUpdate.Subscribe([self](ComponentJobQueueData* q, EntityJob* job) {
        if (ItemTableController* table = self.Get()) table->UpdateGrowth(q, job);
    });
    finishToken_ = queue->OnProduceFinish.Subscribe([self](ComponentJobQueueData* q, EntityJob* job) {
        if (ItemTableController* table = self.Get()) table->EndGrowth(q, job);
    });
}

void ItemTableController::Unsubscribe() {
    if (!isSubscribed) return;
    // If the entity is gone only the tokens and the flag are reset, which lets a later Subscribe
    // work from a clean state.
    if (ComponentJobQueueData* queue = LiveData()) {
        queue->OnDropUpdate.Unsubscribe(dropToken_);
        queue->OnProduceBegin.Unsubscribe(beginToken_);
        queue->OnProduceUpdate.Unsubscribe(updateToken_);
        queue->OnProduceFinish.Unsubscribe(finishToken_);
    }
    dropToken_ = {};
    beginToken_ = {};
    updateToken_ = {};
    finishToken_ = {};
    isSubscribed = false;
}

void ItemTableController::UpdateTable(ComponentJobQueueData* queue) {
    if (!queue) return;
    const ComponentJobQueueData::DropList drops = queue->GetDrop();
    UpdateIcons(Productions(drops.begin(), drops.end()), &ItemTableController::ApplyDrop);
    // Comes after the icons are filled, because the animation looks for icons with a production
    // bound to them.
    AnimStart();
}

// How much of a production one slot stands for. With a count of 3, split drops need three slots;
// otherwise one slot takes all 3.
double ItemTableController::Portion(const EntityProduction& production) const {
    return SplitDrop ? 1.0 : production.Count;
}

void ItemTableController::UpdateIcons(const Productions& productions, ShowProduction show) {
    std::unordered_map<const EntityProduction*, TableElement> elements;
    for (const auto& production : productions)
        if (production) elements.try_emplace(production.get(), TableElement{production, production->Count});

    // Slots keep what they show while their production has units left, so icons stay put as goods are taken.
    for (const engine::Ref<TableItem>& ref : icons) {
        TableItem* icon = ref.Get();
        if (!icon) continue;
        const std::shared_ptr<EntityProduction> shown = icon->Drop();
        if (!shown) {
            icon->Reset();
            continue;
        }
        // A shown production that is not in the list, such as a growing job during a drop update,
        // is judged by its own count and so keeps its slot.
        TableElement fresh{shown, shown->Count};
        const auto found = elements.find(shown.get());
        // A reference into the map, so that the units kept here are missing in the second pass.
        // With a count of 2 and three split slots showing it, the first two stay and the third is
        // reset.
        TableElement& element = found != elements.end() ? found->second : fresh;
        if (element.Count <= 0.0)
            icon->Reset();
        else
            element.Count -= Portion(*shown);
    }
    if (productions.empty()) return;

    TableElement* current = nullptr;
    size_t next = 0;
    for (const engine::Ref<TableItem>& ref : icons) {
        TableItem* icon = ref.Get();
        if (!icon || icon->Drop()) continue;
        // Moves on to the next production with units left. The position only goes forward, so each
        // list entry is visited at most once over all the icons.
        while (!current && next < productions.size()) {
            const auto found = elements.find(productions[next++].get());
            if (found != elements.end() && found->second.Count > 0.0) current = &found->second;
        }
        if (!current) return;
        (this->*show)(icon, current->Item);
        // Binds the slot even when only a picture was set, as ApplyJob does; UpdateGrowth,
        // EndGrowth and the next UpdateIcons recognise the slot by this.
        icon->Drop(current->Item);
        current->Count -= Portion(*current->Item);
        if (current->Count <= 0.0) current = nullptr;
    }
}

void ItemTableController::ApplyDrop(TableItem* icon, const std::shared_ptr<EntityProduction>& drop) {
    if (!CustomProductionSprite)
        icon->Set(drop);
    else
        icon->Set(drop, CustomProductionSprite);
}

// Without an item or an icon path the picture is null. With growth frames present, BeginGrowth
// replaces this picture at once; without them it stays for the whole job.
void ItemTableController::ApplyJob(TableItem* icon, const std::shared_ptr<EntityProduction>& job) {
    const ItemData* item = job ? job->AsItem() : nullptr;
    std::shared_ptr<engine::Sprite> picture;
    if (item && !item->Icon().empty()) picture = engine::RenderAssets::SpriteAt(item->Icon());
    icon->Set(std::move(picture), false);
}

void ItemTableController::BeginGrowth(ComponentJobQueueData* queue, EntityJob* job) {
    if (!queue || !job) return;
    // The slots keep the job itself, so that later updates find it among them.
    std::shared_ptr<EntityProduction> shared;
    // The event brings a bare pointer, while icons hold shared ones, so the owner is looked up by
    // address. A job that is no longer queued gets no slot.
    if (const auto* jobs = queue->GetJobs()) {
        for (const auto& queued : *jobs)
            if (queued.get() == job) shared = queued;
    }
    if (!shared) return;
    UpdateIcons({shared}, &ItemTableController::ApplyJob);
    UpdateGrowth(queue, job);
}

std::optional<int32_t> ItemTableController::GrowthFrameIndex(int64_t timer, int32_t length, size_t frames) {
    if (frames == 0) return std::nullopt;
    const float last = static_cast<float>(frames - 1);
    // A job without a length of its own is as good as done.
    if (length <= 0) return static_cast<int32_t>(last);
    // For 10 seconds and 4 frames, timer 10 gives floor(3.6) = 3, so frame 0; timer 5 gives
    // floor(1.6) = 1, so frame 2; timer 1 gives frame 3. At timer 0 the floor is -1 and the index
    // 4, which the clamp brings back to 3.
    const float part = static_cast<float>(timer - 1) / static_cast<float>(length);
    const float index = last - std::floor(part * static_cast<float>(frames));
    return static_cast<int32_t>(std::clamp(index, 0.0f, last));
}

void ItemTableController::UpdateGrowth(ComponentJobQueueData* /*queue*/, EntityJob* job) {
    if (icons.empty() || !job) return;
    const std::optional<int32_t> index = GrowthFrameIndex(job->Timer(), job->Length, GrowthFrames.size());
    if (!index) return;
    const std::shared_ptr<engine::Sprite>& frame = GrowthFrames[static_cast<size_t>(*index)];
    for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
        TableItem* icon = it->Get();
        // Compared by address, so with split drops every slot of this job gets the frame while
        // slots with waiting goods keep theirs.
        if (icon && icon->Drop().get() == job) icon->Set(frame, false);
    }
}

void ItemTableController::EndGrowth(ComponentJobQueueData* /*queue*/, EntityJob* job) {
    for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
        TableItem* icon = it->Get();
        // Frees the job's slots, so that finished goods can take them at the next drop update.
        if (icon && job && icon->Drop().get() == job) icon->Reset();
    }
}

void ItemTableController::Destroy() {
    for (const engine::Ref<TableItem>& ref : icons)
        if (TableItem* icon = ref.Get()) icon->Set(std::shared_ptr<engine::Sprite>(), true);
    // Qualified, because the plain name inside this class means this method.
    engine::Destroy(this);
}

// ---- waiting animation ----

bool ItemTableController::QueueHasDrops() const {
    const ComponentJobQueueData* queue = LiveData();
    return queue && queue->GotDrop();
}

void ItemTableController::AnimStart() {
    // Called on every drop update, so a routine already under way is left to go on instead of
    // starting over.
    if (Animation == AnimationType::None || AnimRoutine.IsRunning() || !QueueHasDrops()) return;
    DropIndex = 0;
    // No icon is chosen yet; a stop during the first wait must not write an old pose to an earlier
    // icon.
    trans = nullptr;
    switch (Animation) {
        case AnimationType::Shaking:
            AnimRoutine = StartRoutineSafe(this, AnimShake());
            break;
        case AnimationType::Jumping:
            AnimRoutine = StartRoutineSafe(this, AnimJump());
            break;
        case AnimationType::Pulsing:
            AnimRoutine = StartRoutineSafe(this, AnimPulse());
            break;
        case AnimationType::None:
            break;
    }
}

void ItemTableController::AnimStop() {
    if (AnimRoutine) StopRoutine(AnimRoutine);
    // A routine stopped in the middle of a move leaves its icon displaced, so the resting pose is
    // put back here.
    ResetDrop();
    AnimRoutine.Reset();
}

// Picks the next icon with goods, in turn, and notes its resting pose. With four icons and
// DropIndex 3 the search goes 0, 1, 2, 3, so a lone filled icon is found again at the last try.
bool ItemTableController::GetDrop() {
    trans = nullptr;
    if (!QueueHasDrops() || icons.empty()) return false;
    const int32_t count = static_cast<int32_t>(icons.size());
    for (int32_t tries = 0; tries < count; ++tries) {
        DropIndex = (DropIndex + 1) % count;
        TableItem* icon = icons[static_cast<size_t>(DropIndex)].Get();
        if (!icon || !icon->Drop()) continue;
        // TableItem has an Owner of its own, the table that FindIcons assigned, so the behaviour's
        // method must be named in full to get the object.
        engine::Object& object = icon->engine::Behaviour::Owner();
        trans = &object;
        scale = object.GetTransform().LocalScale();
        position = object.GetTransform().LocalPosition();
        return true;
    }
    return false;
}

void ItemTableController::ResetDrop() {
    engine::Object* object = trans.Get();
    if (!object) return;
    object->GetTransform().SetLocalPosition(position);
    object->GetTransform().SetLocalScale(scale);
}

// The shared loop of the three animations: wait, choose an icon, play one run, restore it, repeat
// while goods wait. The pose function is taken by value, so it lives in the routine across its
// waits.
template <class Pose>
engine::Routine ItemTableController::Animate(float speed, Pose pose) {
    while (true) {
        if (!QueueHasDrops()) {
            AnimStop();
            co_return;
        }
        co_await engine::Wait::Seconds(engine::Random::Range(1.5f, 3.0f));
        // Goods may have been taken during the wait, so the choice is made only now and the
        // routine ends if none is left.
        if (!GetDrop()) {
            AnimStop();
            co_return;
        }
        bool vanished = false;
        for (float p = 0.0f; p < 1.0f;) {
            // Asked again each frame, since the icon's object may be destroyed between two frames.
            engine::Object* object = trans.Get();
            if (!object) {
                vanished = true;
                break;
            }
            pose(object->GetTransform(), p);
            co_await engine::Wait::NextFrame();
            // With frame times in seconds, speed 1.1 makes a run last about 0.91 seconds. The pose
            // is never called with p = 1, so ResetDrop sets the exact end.
            p += engine::FrameTime::Current().Delta() * speed;
        }
        ResetDrop();
        // A lost icon does not end the animation; the check at the top of the loop decides whether
        // to go on with another.
        if (vanished) continue;
        if (!QueueHasDrops()) {
            AnimStop();
            co_return;
        }
    }
}

engine::Routine ItemTableController::AnimShake() {
    // Drawn once per routine, so its runs all shake along the same five offsets until a new
    // routine starts.
    std::vector<Vector3> offsets;
    for (int i = 0; i < 5; ++i) {
        const engine::Vector2 xy = ExtensionsVectors::RandomXY({1.0f, 1.0f}, -0.01f, 0.01f);
        offsets.push_back({xy.x, xy.y, 0.0f});
    }
    // The offsets are captured by copy because this function has returned before the routine uses
    // them; position is read through this, so each run starts from the icon just chosen. The sine
    // is 0 at both ends and 1 in the middle, which fades the shake in and out.
    return Animate(1.0f, [this, offsets](engine::Transform& t, float p) {
        t.SetLocalPosition(position + ExtensionsVectors::Lerp(offsets, p) * std::sin(std::numbers::pi_v<float> * p));
    });
}

engine::Routine ItemTableController::AnimJump() {
    return Animate(1.1f, [this](engine::Transform& t, float p) {
        t.SetLocalPosition(position + ExtensionsVectors::Lerp(JumpOffsets(), p));
        t.SetLocalScale(Multiply(scale, ExtensionsVectors::Lerp(JumpScales(), p)));
    });
}

engine::Routine ItemTableController::AnimPulse() {
    return Animate(1.0f, [this](engine::Transform& t, float p) {
        // Swells to 1.1 times the resting scale at p = 0.5 and back: a scale of 2 peaks at 2.2.
        t.SetLocalScale(scale * (1.0f + 0.1f * std::sin(std::numbers::pi_v<float> * p)));
    });
}
