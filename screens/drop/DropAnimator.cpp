/*
 * Turns changes in the player's item counts into motion: particles flying to a counter, sprites
 * bouncing in the world, a popup or a message. Awake builds the table from item to counter and
 * subscribes; from then on OnItemUpdate picks the form by sign and display type. A world drop ends
 * in ParticleDrop flights of its own, so both kinds of gain meet in FlightHit and FlightLanded,
 * which move the counter and lower the tallies raised at launch. itemAnimCount tallies flights per
 * item, targetCounts per counter. The functions for other screens reach the animator through
 * instance() and leave these tallies alone.
 */
#include "screens/drop/DropAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "entities/EntityBase.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "gui/controls/GUIList.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/hud/ResourceIndicator.h"
#include "screens/hud/StorageIndicator.h"
#include "screens/hud/UIMessageList.h"
#include "visuals/AttractedParticles.h"
#include "visuals/BehaviourBase.h"
#include "visuals/Billboard.h"
#include "visuals/Effects.h"
#include "visuals/Materials.h"
#include "visuals/SoundManager.h"
#include "visuals/TweenScaleMulti.h"
#include "world/GameCamera.h"

REGISTER_CLASS(DropAnimator, engine::Behaviour)

using engine::Vector3;

namespace {

// Gains and losses this small are rounding noise, not worth a flight.
constexpr double kSmallestChange = 0.01;
// World drops per gain, and the flights each drop bursts into.
constexpr int kMostDropsSmall = 4;
constexpr int kFewestDropsLarge = 1;
constexpr int kMostDropsLarge = 6;
constexpr int kMostBurstFlights = 5;
constexpr double kLargeGain = 30.0;
constexpr double kUnitsPerDrop = 15.0;
// Seconds between two flights of one burst, so that they leave one after another.
constexpr float kBurstGap = 0.2f;
// Seconds for each scale tween of a drop: growing in, squashing at a bounce and shrinking away.
constexpr float kStageTime = 0.3f;

// A count as a whole number for a counter: halves to the even number, and nothing that is not a number (or lies
// beyond the counter's range) reaches the integer conversion.
double Whole(double value) {
    // Infinities become 0 like NaN; they are not clamped to the range. Under the default rounding
    // 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(value)) return 0.0;
    return std::nearbyint(std::clamp(value, -static_cast<double>(std::numeric_limits<int32_t>::max()),
                                     static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// How many world drops a gain makes: the whole part up to 4 below 30, else one per 15 rounded, 1 to 6. The clamp
// comes before the conversion, so an endless count makes 6 drops.
int DropCount(double count) {
    // A count of 3.9 makes 3 drops and 12 makes 4. One below 1 would make none, so DropItems turns
    // it away before dividing by the result.
    if (count < kLargeGain) return static_cast<int>(std::min(std::floor(count), static_cast<double>(kMostDropsSmall)));
    // A count of 30 gives 2 drops; 100 gives 6.67, rounded to 7 and held at 6.
    const double r = std::nearbyint(count / kUnitsPerDrop);
    return static_cast<int>(
        std::clamp(r, static_cast<double>(kFewestDropsLarge), static_cast<double>(kMostDropsLarge)));
}

// How many flights a drop of `part` bursts into: 5 above 5, else its whole part, 1 to 5.
int BurstCount(double part) {
    // Negated so that NaN also ends here and does not reach the conversion below. A part of 5.5
    // gives 5 flights, 3.7 gives 3 and 0.4 gives 1.
    if (!(part <= kMostBurstFlights)) return kMostBurstFlights;
    return static_cast<int>(std::clamp(std::floor(part), 1.0, static_cast<double>(kMostBurstFlights)));
}

// The raw pointer does not keep the settings alive, so it is for use at once and not for storing.
const ItemCategorySettings* CategoryOf(const ItemData* item) {
    return item ? item->Settings().get() : nullptr;
}

}  // namespace

void DropAnimator::IndicatorLink::Describe(engine::ClassBuilder<IndicatorLink>& c) {
    c.Field("ItemID", &IndicatorLink::ItemID).Field("Indicator", &IndicatorLink::Indicator);
}

void DropAnimator::Describe(engine::ClassBuilder<DropAnimator>& c) {
    c.Field("ParticlePrefab", &DropAnimator::ParticlePrefab)
        .Field("UntargetedParticlePrefab", &DropAnimator::UntargetedParticlePrefab)
        .Field("DropItemPrefab", &DropAnimator::DropItemPrefab)
        .Field("ShinePrefab", &DropAnimator::ShinePrefab)
        .Field("Links", &DropAnimator::Links)
        .Field("StorageIndicatorList", &DropAnimator::StorageIndicatorList)
        .Field("DefaultIndicator", &DropAnimator::DefaultIndicator)
        .Field("ExtraCandiesIndicator", &DropAnimator::ExtraCandiesIndicator);
}

// ---- the counter table ----

void DropAnimator::Awake() {
    instance_ = this;
    // The table comes before the subscription, because an item update looks up its counter there.
    BuildLinks();
    Subscribe();
}

void DropAnimator::Start() {
    // This overwrites slots that BuildLinks sized and filled in Awake, so it has to run later.
    // Without a list the links and the default counter alone decide.
    if (StorageIndicatorList) BuildStorageList();
}

void DropAnimator::OnDestroy() {
    Unsubscribe();
    // Only the current instance clears the pointer, so an animator destroyed after its successor
    // awoke does not unset the successor.
    if (instance_.Get() == this) instance_ = nullptr;
}

void DropAnimator::BuildLinks() {
    const ItemDatabase* database = ItemDatabase::instance();
    // One slot for each id from 0 up, so that an id is its own index: a greatest id of 120 gives
    // 121 slots. Without a database there are none, and GetIndicator answers null for any id.
    const size_t slots = database ? static_cast<size_t>(std::max(0, database->FindMaxID())) + 1 : 0;
    storageIndicators.assign(slots, nullptr);
    itemAnimCount.assign(slots, 0);
    targetCounts.clear();

    // Linked counters get a tally here even when their ItemID lies outside the table.
    for (const IndicatorLink& link : Links)
        if (link.Indicator) Register(link.Indicator.Get());
    // From the last link to the first, so that of several links for one item the first one stays.
    for (size_t i = Links.size(); i-- > 0;) {
        const IndicatorLink& link = Links[i];
        if (link.Indicator && link.ItemID >= 0 && static_cast<size_t>(link.ItemID) < slots)
            storageIndicators[static_cast<size_t>(link.ItemID)] = link.Indicator;
    }
    // The default takes only the slots still empty, so it has to follow the links.
    if (ResourceIndicator* fallback = DefaultIndicator.Get()) {
        Register(fallback);
        for (engine::Ref<ResourceIndicator>& slot : storageIndicators)
            if (!slot) slot = fallback;
    }
}

void DropAnimator::BuildStorageList() {
    GUIList& list = *StorageIndicatorList;
    PlayerItems* items = Items();
    // Cleared before the check, so that without items no cells of an earlier fill remain.
    list.Clear();
    if (!items) return;
    std::vector<StorageIndicator*> cells;
    for (size_t i = 0; i < items->Storages.size(); ++i) {
        auto* cell = list.GetItem<StorageIndicator>(static_cast<int>(i), true);
        if (cell) {
            cell->Init(items->Storages[i].Key());
            Register(cell);
        }
        // A missing cell is stored as null, which keeps cell i in step with storage i for the
        // lookup below.
        cells.push_back(cell);
    }
    // Every item the database defines flies to the counter of the storage that holds it, links or not.
    const ItemDatabase* database = ItemDatabase::instance();
    if (!database) return;
    for (auto* entry : *database) {
        if (!entry || entry->id < 0 || static_cast<size_t>(entry->id) >= storageIndicators.size()) continue;
        // The storage's index is its distance from the start of Storages, so GetStorage has to
        // point into that same vector. An item without a storage gets the index one past the end
        // and thus an empty slot, even where a link or the default had filled it; ParticleDrop
        // then falls back to particles without a counter.
        const PlayerItems::Storage* storage = items->GetStorage(entry->id);
        const auto at = storage ? static_cast<size_t>(storage - items->Storages.data()) : cells.size();
        storageIndicators[static_cast<size_t>(entry->id)] = at < cells.size() ? cells[at] : nullptr;
    }
}

// Gives the counter's index in targetCounts, adding a tally of 0 at its first mention. Flights
// keep this index and not a pointer, because a later push_back may move the entries. Entries must
// therefore not be removed or reordered while flights are under way.
size_t DropAnimator::Register(ResourceIndicator* indicator) {
    for (size_t i = 0; i < targetCounts.size(); ++i)
        if (indicator && targetCounts[i].indicator.Get() == indicator) return i;
    targetCounts.push_back({indicator, 0});
    return targetCounts.size() - 1;
}

void DropAnimator::Subscribe() {
    engine::Ref<DropAnimator> self(this);
    loadedToken_ = Player::OnLoaded.Subscribe([self](Player* player, bool first) {
        if (DropAnimator* animator = self.Get()) animator->RefreshIndicators(player, first);
    });
    Player* own = Player::Current();
    PlayerItems* items = own ? own->Items.Get() : nullptr;
    if (!items) return;
    // Kept so that Unsubscribe reaches the very object that issued the token, whoever the current
    // player is by then.
    items_ = items;
    itemsToken_ = items->ItemUpdatedEventEnd.Subscribe(
        [self](int32_t id, double count, engine::Object* source, DisplayType type, bool first) {
            if (DropAnimator* animator = self.Get()) animator->OnItemUpdate(id, count, source, type, first);
        });
}

void DropAnimator::Unsubscribe() {
    Player::OnLoaded.Unsubscribe(loadedToken_);
    if (PlayerItems* items = items_.Get()) items->ItemUpdatedEventEnd.Unsubscribe(itemsToken_);
}

ResourceIndicator* DropAnimator::GetIndicator(int32_t id) const {
    // The bounds test covers ids beyond the table as well as negative ones, so callers need only
    // check for null. ParticleDrop also relies on it before indexing itemAnimCount.
    if (id < 0 || static_cast<size_t>(id) >= storageIndicators.size()) return nullptr;
    return storageIndicators[static_cast<size_t>(id)].Get();
}

void DropAnimator::RefreshIndicators(Player* player, bool /*firstLoad*/) {
    // A load of any player but the current one leaves the counters alone.
    if (!player || !player->IsCurrent()) return;
    PlayerItems* items = player->Items.Get();
    for (const IndicatorLink& link : Links)
        if (ResourceIndicator* counter = link.Indicator.Get())
            counter->Init(items ? items->ItemCount(link.ItemID) : 0.0);
    // The default counter can stand for many items and has no single count to show, so it starts
    // at 0. Coming last, this also holds for a default that has a link as well.
    if (ResourceIndicator* fallback = DefaultIndicator.Get()) fallback->Init(0.0);
}

PlayerItems* DropAnimator::Items() const {
    return items_.Get();
}

double DropAnimator::Count(int32_t id) const {
    PlayerItems* items = Items();
    return items ? items->ItemCount(id) : 0.0;
}

// ---- dispatch ----

void DropAnimator::OnItemUpdate(int32_t id, double count, engine::Object* source, DisplayType type, bool) {
    // Written so that a count that is not a number shows nothing.
    if (type == DisplayType::Hidden || !(std::fabs(count) > kSmallestChange)) return;
    // A loss goes on as a positive amount. With Drop its particles start at the source; otherwise
    // they start at the pointer and head for the source.
    if (count < 0.0) {
        ParticleUse(id, -count, source, type == DisplayType::Drop, true);
        return;
    }
    const ItemData* item = Item::Get(id);
    const ItemCategorySettings* category = CategoryOf(item);
    // Normal leaves the choice to the item's category, while any other type from the caller
    // stands. The category may answer Popup, so the popup test has to come after this.
    if (type == DisplayType::Normal && category) type = category->DropEffect;
    // While clicks are restricted, a popup gives way to a flight to the counter. Items of a unique
    // category, and items without a category, keep their popup.
    if (type == DisplayType::Popup && category && !category->IsUnique &&
        GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::Clicks))
        type = DisplayType::Normal;

    switch (type) {
        case DisplayType::Normal:
        case DisplayType::DoNotShow:
            ParticleDrop(id, count, source);
            break;
        case DisplayType::Popup: {
            const ::Item gained(id, count);
            ItemDropInterface::Show(&gained, true, {}, {}, nullptr);
            break;
        }
        case DisplayType::Drop:
            DropItems(id, count, source);
            break;
        case DisplayType::Message:
            UIMessageList::Show(Extensions::Localize("item_get", {DoubleShortenedHelper::ToStringShortened(count)}),
                                item ? item->Icon() : std::string());
            break;
        // Runs like a loss but with a gain's amount: from the pointer to the source, without
        // raising a flight tally.
        case DisplayType::Fountain:
            ParticleUse(id, count, source, false, true);
            break;
        default:
            break;
    }
}

// ---- flights to the counter ----

void DropAnimator::ParticleDrop(int32_t id, double count, engine::Object* source) {
    ParticleDrop(id, GetPoint(source), count, Count(id));
}

// The current value is what the counter heads for at the first hit; the last landing reads the
// count afresh. An item without a counter gets particles without one, and an unknown item that has
// a counter shows nothing.
void DropAnimator::ParticleDrop(int32_t id, Vector3 start, double added, double current) {
    ResourceIndicator* counter = GetIndicator(id);
    if (!counter) {
        ParticleUse(id, added, nullptr, false, true);
        return;
    }
    const ItemData* item = Item::Get(id);
    if (!item) return;
    AttractedParticles* particles = SpawnResourceParticle(ParticlePrefab.Get(), start, item);

    // The id is in range, since GetIndicator found a counter for it. The tallies rise only after
    // the early returns, because a flight that never starts would have no landing to lower them.
    ++itemAnimCount[static_cast<size_t>(id)];
    // Both callbacks share this one record, which lives as long as either of them is held.
    auto flight = std::make_shared<CounterFlight>();
    flight->counter = counter;
    flight->target = Register(counter);
    flight->id = id;
    flight->current = current;
    // Only the first flight to a counter starts its animation. Three overlapping flights, even of
    // different items, give one start and, once the tally is back at 0, one end.
    if (targetCounts[flight->target].count++ == 0) counter->AnimationStart();

    engine::Ref<DropAnimator> self(this);
    auto onHit = [self, flight] {
        if (DropAnimator* animator = self.Get()) animator->FlightHit(*flight);
    };
    auto onLast = [self, flight] {
        if (DropAnimator* animator = self.Get()) animator->FlightLanded(*flight);
    };
    // Without a particle object the flight lands at once, so the counts never stay up.
    if (!particles) {
        onLast();
        return;
    }
    particles->Set(counter->target(), {}, added, std::move(onHit), std::move(onLast), nullptr, 1.0f, id);
}

void DropAnimator::FlightHit(CounterFlight& flight) {
    ResourceIndicator* counter = flight.counter.Get();
    if (!counter) return;
    counter->Pulse();
    // Only the first particle to arrive sets the value to head for; later ones just move the
    // counter on, so the target is not reset at every hit.
    if (!flight.hit) {
        flight.hit = true;
        counter->SetTargetValue(flight.current, 1);
    }
    counter->ValueTweenProgress();
}

void DropAnimator::FlightLanded(CounterFlight& flight) {
    ResourceIndicator* counter = flight.counter.Get();
    // The tally falls even when the counter is gone, so that later flights of the item still see a
    // true number.
    int& flying = itemAnimCount[static_cast<size_t>(flight.id)];
    --flying;
    if (counter) {
        counter->FinalPulse();
        // While other flights of the item are in the air the counter holds the value it shows, and
        // the last one settles it on the player's real count. With two flights, the first landing
        // leaves 1 and keeps the shown value, the second leaves 0 and sets the count.
        counter->SetTargetValue(flying <= 0 ? Count(flight.id) : counter->VisualValue(), 1);
        counter->ValueTweenProgress();
    }
    // The decrement stands first in the condition so that it happens without a counter too.
    if (--targetCounts[flight.target].count <= 0 && counter) counter->AnimationEnd();
    Extensions::Execute(OnAnimationEnd, flight.id);
}

// ---- spend and fountain particles ----

void DropAnimator::ParticleUse(int32_t id, double count, engine::Object* object, bool toObject, bool spawn) {
    // With toObject set the object is where the particles start, and they have no target. Without
    // it they start at the pointer and the object, if there is one, is the target.
    if (toObject) {
        ParticleUse(id, GetPoint(object), count, nullptr, spawn);
        return;
    }
    ParticleUse(id, GetPoint(nullptr), count, object ? &object->GetTransform() : nullptr, spawn);
}

void DropAnimator::ParticleUse(int32_t id, Vector3 start, double amount, engine::Transform* target, bool spawn) {
    if (amount == 0.0) return;
    const ItemData* item = Item::Get(id);
    // Coins bring their counter to the present count at once and pulse it, without waiting for a
    // landing. If coins have no counter, no particles are spawned either.
    if (id == Item::CoinID()) {
        ResourceIndicator* coins = GetIndicator(id);
        if (!coins) return;
        coins->SetTargetValue(Count(id), 1);
        coins->ValueTweenProgress();
        coins->FinalPulse();
    } else if (const ItemCategorySettings* category = CategoryOf(item); category && category->IsCurrency) {
        // Other currencies update their counter without a pulse, and a missing counter does not
        // hold back the particles.
        if (ResourceIndicator* counter = GetIndicator(id)) counter->SetTargetValue(Count(id));
    }
    // The counters above are brought up to date even when no particles are wanted.
    if (!spawn) return;
    if (AttractedParticles* particles = SpawnResourceParticle(UntargetedParticlePrefab.Get(), start, item))
        particles->Set(target, {}, amount, nullptr, nullptr, nullptr, 1.0f, id);
}

// ---- world drops ----

void DropAnimator::DropItems(int32_t id, double count, engine::Object* source) {
    SoundManager::Play("sparkles");
    // Negated so that NaN is refused along with counts below 1. From here on DropCount gives at
    // least 1 and can be divided by. The sound has already played by then.
    if (!(count >= 1.0)) return;
    const ItemData* item = Item::Get(id);
    if (!item) return;
    const int n = DropCount(count);
    // The drops share the gain evenly: 10 units make 4 drops of 2.5 each, 90 units make 6 of 15.
    const double part = std::max(1.0, count / n);
    // A part of 15 units has the template's natural size. A part of 2.5 gives 0.17, raised to 0.7;
    // one of 45 gives 3, held at 2. A gain of exactly 1 keeps the natural size and is not shrunk
    // to 0.7.
    const float scale = count > 1.0 ? static_cast<float>(std::clamp(part / kUnitsPerDrop, 0.7, 2.0)) : 1.0f;
    for (int i = 0; i < n; ++i)
        ItemDrop(*item, part, source, scale);
}

void DropAnimator::ItemDrop(const ItemData& item, double part, engine::Object* source, float scale) {
    // Without a template a bare object serves, and the renderer it lacks is added below.
    engine::Object* templ = DropItemPrefab.Get();
    engine::Object* drop = templ ? engine::Object::Instantiate(*templ) : engine::Object::Create("Drop");
    drop->SetActive(true);
    engine::Transform& transform = drop->GetTransform();
    transform.SetPosition(GetWorldPoint(source));
    // Multiplies the template's own scale. DropRoutine takes the result as its base scale, so this
    // has to be done before the routine starts.
    transform.SetLocalScale(transform.LocalScale() * scale);
    Billboard::ApplyBillboardRotation(transform, GameCamera::CameraActive(), false, false, true);
    transform.Rotate({0.0f, 0.0f, engine::Random::Range(-15.0f, 15.0f)});

    auto* renderer = drop->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!renderer) {
        renderer = drop->AddComponent<engine::SpriteRenderer>();
        renderer->SetSharedMaterial(Materials::Get(MaterialType::Sprite));
    }
    renderer->SetSprite(item.Icon().empty() ? nullptr : engine::RenderAssets::SpriteAt(item.Icon()));
    // The routine runs on the drop and not on this animator, so a drop already in the world plays
    // on when the animator goes away.
    drop->AddComponent<BehaviourBase>()->StartRoutine(DropRoutine(drop, item.id, part));
}

// Plays the whole life of a drop: it grows in, falls and bounces for 1.5 to 2.5 seconds, shrinks
// to nothing, then bursts into 1 to 5 flights and is destroyed.
engine::Routine DropAnimator::DropRoutine(engine::Ref<engine::Object> drop, int32_t id, double part) {
    // The routine lives on the drop's own object, which it outlives never: the transform stays good.
    engine::Transform& transform = drop->GetTransform();
    const float life = engine::Random::Range(1.5f, 2.5f);
    float time = 0.0f;
    Vector3 velocity{engine::Random::Range(-1.3f, 1.3f), engine::Random::Range(3.0f, 6.0f),
                     engine::Random::Range(-1.3f, 1.3f)};
    const Vector3 gravity{0.0f, -8.0f, 0.0f};
    // Multiplied into the velocity axis by axis at a bounce: a fall at speed 5 becomes a rise at
    // speed 1, and the sideways speed keeps 80 percent.
    const Vector3 bounce{0.8f, -0.2f, 0.8f};
    const Vector3 spin{0.0f, 0.0f, engine::Random::Range(-15.0f, 15.0f)};
    const float baseSpeed = velocity.SqrMagnitude();
    const Vector3 baseScale = transform.LocalScale();
    // The ground lies at height 0, or at the starting height for a drop that begins lower, so that
    // such a drop is not lifted up to 0 at its first bounce.
    const float floor = std::min(transform.Position().y, 0.0f);
    const Vector3 one = Vector3::One();
    TweenScaleMulti::Begin(*drop, kStageTime, baseScale, {Vector3::Zero(), {1.3f, 1.3f, 1.0f}, one});

    while (time < life) {
        const float dt = engine::FrameTime::Current().Delta();
        Vector3 position = transform.Position() + velocity * dt;
        // Both speeds are squared, so at half its starting speed the drop turns at a quarter of
        // its spin. Hence it turns less once a bounce has slowed it.
        const float spinShare = baseSpeed > 0.0f ? velocity.SqrMagnitude() / baseSpeed : 1.0f;
        transform.Rotate(spin * (dt * spinShare));
        velocity = velocity + gravity * dt;
        // A bounce leaves the drop 0.01 under the floor, so height alone could trigger another one
        // in the next frame. Asking for a downward speed as well lets it rise first.
        if (position.y <= floor && velocity.y < -0.01f) {
            TweenScaleMulti::Begin(*drop, kStageTime, baseScale, {one, {1.1f, 0.8f, 1.0f}, {0.95f, 1.1f, 1.0f}, one});
            position.y = floor - 0.01f;
            velocity = Vector3::Scale(velocity, bounce);
        }
        transform.SetPosition(position);
        time += dt;
        co_await engine::Wait::NextFrame();
    }
    co_await engine::Wait::NextFrame();
    TweenScaleMulti::Begin(*drop, kStageTime, baseScale, {one, {1.1f, 1.1f, 1.0f}, one, Vector3::Zero()});
    // Waits out the shrinking, so that the sound, the puff and the flights begin once the drop has
    // vanished.
    co_await engine::Wait::Seconds(kStageTime);

    const Vector3 at = transform.Position();
    SoundManager::Play("pop");
    Effects::Play(at, "Puff");
    const int k = BurstCount(part);
    // A part of 15 bursts into 5 flights of 3, a part of 2.5 into 2 flights of 1.25.
    const double piece = std::max(1.0, part / k);
    for (int i = 0; i < k; ++i) {
        // The animator is asked for again at each flight, since it may have gone during a wait.
        // The remaining flights then fall away, but the drop is still destroyed.
        if (DropAnimator* animator = instance()) animator->ParticleDrop(id, piece, drop.Get());
        co_await engine::Wait::Seconds(kBurstGap);
    }
    // The drop is kept until now, though shrunk to nothing, because the flights start from its
    // position.
    engine::Destroy(drop.Get());
}

// ---- start points ----

Vector3 DropAnimator::GetPoint(engine::Object* object) {
    // Without an object the start is the pointer, so a gain with no source appears where the
    // player last pressed or points.
    if (!object) return GameCamera::PointMouse();
    engine::Transform& transform = object->GetTransform();
    // An object with a RectTransform lives in the interface, so its place is converted first;
    // anything else gives its world position as it is.
    if (object->GetComponent<engine::RectTransform>()) return GameCamera::PointObject2FakeGUI(&transform);
    return transform.Position();
}

Vector3 DropAnimator::GetWorldPoint(engine::Object* object) {
    // Unlike GetPoint this gives a place in the world for a drop to fall from: interface objects,
    // and no object at all, go through a screen point and back into the world.
    if (object && !object->GetComponent<engine::RectTransform>()) return object->GetTransform().Position();
    return GameCamera::PointScreen2World(GameCamera::PointObject2Screen(object ? &object->GetTransform() : nullptr));
}

// ---- other screens' flights ----

AttractedParticles* DropAnimator::SpawnResourceParticle(engine::Object* templ, Vector3 point, const ItemData* item) {
    if (!templ) return nullptr;
    // The object comes from the pool named by Effects. A template without AttractedParticles gives
    // null just as a missing one does, so callers need a single check.
    engine::Object* spawned =
        engine::SpawnPool::FindOrCreate(Effects::PoolName).Spawn(*templ, point, engine::Quaternion::Identity());
    auto* particles = spawned ? spawned->GetComponent<AttractedParticles>() : nullptr;
    if (!particles) return nullptr;
    // Without an item or an icon the system keeps the picture it has. TargetParticle relies on
    // this and sets its own afterwards.
    if (engine::ParticleSystem* system = particles->particleSystem.Get(); system && item && !item->Icon().empty())
        system->SetSprite(0, engine::RenderAssets::SpriteAt(item->Icon()));
    return particles;
}

void DropAnimator::TargetParticle(std::shared_ptr<engine::Sprite> picture, Vector3 start, double count,
                                  engine::Transform* target, std::function<void()> onHit) {
    DropAnimator* self = instance();
    AttractedParticles* particles =
        self ? SpawnResourceParticle(self->UntargetedParticlePrefab.Get(), start, nullptr) : nullptr;
    // Without particles the callback is not called, so a caller cannot count on it.
    if (!particles) return;
    if (engine::ParticleSystem* system = particles->particleSystem.Get()) system->SetSprite(0, std::move(picture));
    // The callback goes where ParticleDrop passes the one for its last landing, not the one for
    // each hit. The id of -1 stands for no item.
    particles->Set(target, {}, count, nullptr, std::move(onHit), nullptr, 1.0f, -1);
}

void DropAnimator::TargetShineParticle(Vector3 start, double count, engine::Transform* target,
                                       std::function<void()> onHit) {
    DropAnimator* self = instance();
    AttractedParticles* particles = self ? SpawnResourceParticle(self->ShinePrefab.Get(), start, nullptr) : nullptr;
    if (particles) particles->Set(target, {}, count, nullptr, std::move(onHit), nullptr, 1.0f, -1);
}

void DropAnimator::Record(Flight flight) {
    // The oldest record makes room for the new one, so the list stays in order of launch and never
    // exceeds kRecordedFlights.
    if (flights_.size() >= kRecordedFlights) flights_.erase(flights_.begin());
    flights_.push_back(std::move(flight));
}

void DropAnimator::FakeStars(int32_t count) {
    // Recorded before anything is looked up, so the call leaves its trace even when no particles
    // can fly.
    Record({count, nullptr});
    DropAnimator* self = instance();
    ResourceIndicator* counter = self ? self->ExtraCandiesIndicator.Get() : nullptr;
    const EntityMarket* market = EntityMarket::Instance();
    // The counter first heads for the previous star count and reaches the stored amount only with
    // the last landing.
    MarketFlight(count, counter ? counter->target() : nullptr, market ? market->PrevStarsCount() : 0.0);
}

void DropAnimator::FakeStarsRemove(int32_t count, EntityFarm* farm) {
    Record({count, farm});
    const EntityMarket* market = EntityMarket::Instance();
    // Here the stored amount serves for the first hit already, and the last landing reads it
    // again.
    MarketFlight(count, farm ? farm->ViewObjectTransform() : nullptr, market ? market->currencyGainedStored : 0.0);
}

// Flies the secondary currency from the origin to the target. The hits drive the extra-candies
// counter whatever the target is, so it also pulses when the particles go to a farm.
void DropAnimator::MarketFlight(int32_t count, engine::Transform* target, double firstHitValue) {
    DropAnimator* self = instance();
    const ItemDatabase* database = ItemDatabase::instance();
    const ItemData* currency = database ? database->secondaryCurrency.Get() : nullptr;
    if (!self || !currency) return;
    AttractedParticles* particles = SpawnResourceParticle(self->ParticlePrefab.Get(), Vector3::Zero(), currency);
    if (!particles) return;
    // The callbacks take this ref and plain values and not the animator, so a flight can finish
    // after the animator is gone.
    const engine::Ref<ResourceIndicator> counter = self->ExtraCandiesIndicator;
    const int32_t id = currency->id;
    // The flag is shared, so that copies of the callback agree on whether the first particle has
    // arrived.
    auto hit = std::make_shared<bool>(false);
    const double first = Whole(firstHitValue);
    auto onHit = [counter, hit, first] {
        ResourceIndicator* indicator = counter.Get();
        if (!indicator) return;
        indicator->Pulse();
        if (!*hit) {
            *hit = true;
            indicator->SetTargetValue(first, 1);
        }
        indicator->ValueTweenProgress();
    };
    auto onLast = [counter, id] {
        if (ResourceIndicator* indicator = counter.Get()) {
            // The market is asked again at the landing, because its stored amount may have changed
            // during the flight. Without a market the counter goes to 0.
            const EntityMarket* market = EntityMarket::Instance();
            indicator->FinalPulse();
            indicator->SetTargetValue(Whole(market ? market->currencyGainedStored : 0.0), 1);
            indicator->ValueTweenProgress();
        }
        // Stands outside the counter check, so listeners hear of the end even when the counter is
        // gone.
        Extensions::Execute(OnAnimationEnd, id);
    };
    particles->Set(target, {}, count, std::move(onHit), std::move(onLast), nullptr, 1.0f, id);
}
