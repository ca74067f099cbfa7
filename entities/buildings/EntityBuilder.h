#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"
#include "player/Item.h"
#include "services/PushNotifications.h"
#include "visuals/TentGenerator.h"
#include "world/Map.h"

class ComponentJobQueueData;
class ComponentMapObjectData;
class ComponentMapObjectSettings;
class EntityBuildData;
class EntityData;
class MapObject;

// The construction site: it holds a building's place while the building is dragged into place, paid for, built
// under a tent for its build time and unpacked by a tap, and then makes the building and goes. The building is
// named by its definition id; its shop pack gives the price, the finishing price, the build time and the rewards.
// Every site is made from the one definition whose entity class this is.
class EntityBuilder : public EntityBase, public TentGenerator::ITent, public PushNotifications::ISender {
public:
    Callback<void()> OnPlaced;
    // True when the build is confirmed and paid, false when it is declined.
    Callback<void(bool)> OnConfirm;
    // True when the building was made, false when a declined site without build time goes.
    Callback<void(bool)> OnBuilt;
    // The unpacking: the tent and the site itself listen.
    Callback<void()> OnFinalClick;
    bool isComplete = false;
    // Placed for good, no longer dragged.
    bool isSet = false;
    // The definition being built.
    int32_t EntityID = 0;
    const EntityBuildData* Pack = nullptr;
    ComponentJobQueueData* jobs = nullptr;
    engine::Ref<TentGenerator> tentView;

    static inline Callback<void(EntityBuilder*)> OnGlobalPlaced;
    static inline Callback<void(EntityBuilder*, bool)> OnGlobalConfirm;
    // The new building on success, the site on failure.
    static inline Callback<void(EntityBase*, bool)> OnGlobalBuilt;
    static inline Callback<void(EntityBuilder*)> OnGlobalUnpack;

    EntityBuilder();
    ~EntityBuilder() override;

    bool IsComplete() const { return isComplete; }
    void IsComplete(bool complete);
    bool IsSet() const { return isSet; }
    void IsSet(bool set);
    // The definition being built, or none.
    EntityData* Entity() const;
    ::MapObject* MapObject() const;

    // The site definition, looked up once.
    static EntityData* DatabaseEntry();
    // Starts placing a new building by dragging it; none without a site definition.
    static EntityBuilder* CreateDraggable(EntityData* definition, bool takeMoney);
    // Places a site that is complete at once.
    static EntityBuilder* CreateStatic(EntityData* definition, engine::Vector3 position, bool snap);

    void ApplyEntity(EntityData* definition);
    void ApplyLogic();
    void BuildTimerStart(int32_t time, bool forced, bool takeMoney);
    bool TakeMoney();
    void PayDecline();
    // Any timer job left is finished now.
    void BuildTimerComplete();
    void BuiltEntity(bool leaveObject, bool addRewards);
    bool OnSelect(bool isCurrentPlayer);
    void DoOnSelect();
    void ShowBubbles();
    void SendCompleteEvent();

    // The map's hooks while a site is dragged.
    static void TryCancel(bool& allowed, bool failedToAccept);
    static void NoConfirm(bool& showConfirm);

    // ---- EntityBase ----
    EntityState OnStateChanged(EntityState requested) override;
    void Init() override;
    JsonObjectPtr Serialize() override;
    bool Write(MiniJson::Writer& out) override;
    void Deserialize(const JsonObjectPtr& data) override;
    void AfterDeserialize(const JsonObjectPtr& data) override;
    engine::Object* ViewObjectInstantiate(EntityData* definition) override;
    void OnViewEnable() override;
    void OnViewDisable() override;

    // ---- ITent ----
    Callback<void(bool)>::Token OnConfirmAdd(Callback<void(bool)>::Function handler) override;
    void OnConfirmRemove(Callback<void(bool)>::Token token) override;
    Callback<void()>::Token OnFinalClickAdd(Callback<void()>::Function handler) override;
    void OnFinalClickRemove(Callback<void()>::Token token) override;
    // The tent has opened.
    void Build() override;

    // ---- ISender ----
    std::optional<std::vector<PushNotifications::Message>> PushMessage() override;

private:
    ComponentMapObjectData* MapData() const;
    const ComponentMapObjectSettings* BuildingSettings() const;
    // The building's footprint rounded up to whole cells.
    static engine::Vector3 CellSize(const EntityData* building);
    int32_t PackTime() const;
    void ShowFinishDialog(const std::vector<::Item>& price, const ::Item* shortGood, std::function<void()> pay);
    static void HoldDragHandlers();
    static void ReleaseDragHandlers();

    static inline engine::Ref<EntityData> databaseEntry;
    static inline Callback<Map::CancelDelegate>::Token cancelToken_;
    static inline Callback<Map::DargEndDelegate>::Token endToken_;
    static inline Callback<void(EntityBuilder*, bool)>::Token releaseToken_;

    // The pack made for a building that has none; Pack points at it then.
    std::unique_ptr<EntityBuildData> madePack_;
    Callback<void()>::Token completeToken_;
    Callback<bool(bool)>::Token selectToken_;
    // The building of a saved site was gone; the site goes once the town has been read.
    bool dropAfterLoad_ = false;
};
