#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "player/DisplayType.h"

namespace engine {
class Object;
class Sprite;
class Transform;
}  // namespace engine
class AttractedParticles;
class EntityBase;
class EntityFarm;
class GUIList;
class ItemData;
class Player;
class PlayerItems;
class ResourceIndicator;

// The one road by which a change of the own player's items reaches the screen. By the change's display type and
// the item's category it sends item particles from where the change happened to the item's HUD counter, opens the
// reward popup, throws bouncing world drops that burst into particles, adds a line to the message list, or sends
// spend particles between the pointer and an object. It owns the table of which counter stands for which item and
// counts the flights under way per item and per counter, so that a counter knows when its last flight landed.
//
// The table is built once: the links and the default counter when the object is created, the storage list's
// counters before the first frame. The item subscription stays on the items of the player current at creation,
// which stay the same object across reloads and friend visits; a friend's items send nothing.
class DropAnimator : public engine::Behaviour {
public:
    // An authored binding of an item to a counter.
    struct IndicatorLink {
        int32_t ItemID = 0;
        engine::Ref<ResourceIndicator> Indicator;
        static void Describe(engine::ClassBuilder<IndicatorLink>& c);
    };

    // Flights under way to one counter; the counter is held weakly, so a destroyed counter reads as none while
    // its count still goes down.
    struct TargetCount {
        engine::Ref<ResourceIndicator> indicator;
        int count = 0;
    };

    // A pending market currency flight asked for, as the market asked for it.
    struct Flight {
        int32_t count = 0;
        // Where the currency flies back to; none for currency flying to the counter.
        engine::Ref<EntityFarm> farm;
    };

    // Templates of the pool "particles" carrying an AttractedParticles: flights to a counter, spending and
    // picture flights, and shine flights.
    engine::Ref<engine::Object> ParticlePrefab;
    engine::Ref<engine::Object> UntargetedParticlePrefab;
    engine::Ref<engine::Object> ShinePrefab;
    // The bouncing world drop; without it an empty object is made.
    engine::Ref<engine::Object> DropItemPrefab;
    std::vector<IndicatorLink> Links;
    // Cells of StorageIndicator, one per storage of the own player; optional.
    engine::Ref<GUIList> StorageIndicatorList;
    // The counter of every item without a binding; optional.
    engine::Ref<ResourceIndicator> DefaultIndicator;
    // The counter of the market's pending secondary currency.
    engine::Ref<ResourceIndicator> ExtraCandiesIndicator;

    // Raised with the item id when the last particle of a flight has landed.
    static inline Callback<void(int)> OnAnimationEnd;

    // One slot per item id from 0 to the database's highest id: the item's counter (empty for none) and the
    // counter flights under way.
    std::vector<engine::Ref<ResourceIndicator>> storageIndicators;
    std::vector<int> itemAnimCount;
    // One entry per counter that can receive flights, in registration order.
    std::vector<TargetCount> targetCounts;

    static DropAnimator* instance() { return instance_.Get(); }

    // The handler of the own items' visual change event.
    void OnItemUpdate(int32_t id, double count, engine::Object* source, DisplayType type, bool isFirstItem);

    // Particles from the object to the item's counter, which takes the player's count now as its new value.
    void ParticleDrop(int32_t id, double count, engine::Object* source);
    void ParticleDrop(int32_t id, engine::Vector3 start, double added, double current);
    // Spend or fountain particles: with toObject they play where the object is, without a target; otherwise they
    // fly from the pointer to the object, when one is given.
    void ParticleUse(int32_t id, double count, engine::Object* object, bool toObject, bool spawn);
    void ParticleUse(int32_t id, engine::Vector3 start, double amount, engine::Transform* target, bool spawn);
    // The world drops of a gain shown as Drop: "sparkles", then up to six bouncing drops.
    void DropItems(int32_t id, double count, engine::Object* source);
    // One bouncing world drop of `part` of the item, which bursts into flights to its counter.
    void ItemDrop(const ItemData& item, double part, engine::Object* source, float scale);

    // A picture, or a shine, flying from the point to the target; the callback runs at the last landing.
    static void TargetParticle(std::shared_ptr<engine::Sprite> picture, engine::Vector3 start, double count,
                               engine::Transform* target, std::function<void()> onHit);
    static void TargetShineParticle(engine::Vector3 start, double count, engine::Transform* target,
                                    std::function<void()> onHit);
    // The market's pending currency flying from the world origin to ExtraCandiesIndicator, or back to the farm
    // while the counter counts down. Neither touches the flight counts.
    static void FakeStars(int32_t count);
    static void FakeStarsRemove(int32_t count, EntityFarm* farm);

    // The item's counter; none outside the table or for an empty slot.
    ResourceIndicator* GetIndicator(int32_t id) const;
    // The handler of the players' loaded event: the link counters show the own player's counts again.
    void RefreshIndicators(Player* player, bool firstLoad);

    // Where a particle flight starts: the point under the pointer for none, a world object's position, or an
    // interface element seen 100 units along the active camera's ray.
    static engine::Vector3 GetPoint(engine::Object* object);
    // Where a world drop starts: a world object's position, or the map point seen at the interface element's
    // screen point (the pointer's for none).
    static engine::Vector3 GetWorldPoint(engine::Object* object);
    // A particle object of the template from the pool "particles" at the point, showing the item's icon; none
    // without a template or when it carries no AttractedParticles.
    static AttractedParticles* SpawnResourceParticle(engine::Object* templ, engine::Vector3 point,
                                                     const ItemData* item);

    // The market's requests since the last Clear, oldest first (at most kRecordedFlights), for tools and tests.
    static constexpr size_t kRecordedFlights = 64;
    static const std::vector<Flight>& Flights() { return flights_; }
    static void Clear() { flights_.clear(); }

    static void Describe(engine::ClassBuilder<DropAnimator>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One flight's own state, kept until its last landing.
    struct CounterFlight {
        engine::Ref<ResourceIndicator> counter;
        size_t target = 0;
        int32_t id = 0;
        bool hit = false;
        double current = 0.0;
    };

    void BuildLinks();
    void BuildStorageList();
    // The entry of the counter, registered with 0 the first time.
    size_t Register(ResourceIndicator* indicator);
    void Subscribe();
    void Unsubscribe();
    // The counter's share of a flight's landings.
    void FlightHit(CounterFlight& flight);
    void FlightLanded(CounterFlight& flight);
    PlayerItems* Items() const;
    double Count(int32_t id) const;
    static void Record(Flight flight);
    static void MarketFlight(int32_t count, engine::Transform* target, double firstHitValue);
    static engine::Routine DropRoutine(engine::Ref<engine::Object> drop, int32_t id, double part);

    engine::Ref<PlayerItems> items_;
    Callback<void(int32_t, double, engine::Object*, DisplayType, bool)>::Token itemsToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
    static inline engine::Ref<DropAnimator> instance_;
    static inline std::vector<Flight> flights_;
};
