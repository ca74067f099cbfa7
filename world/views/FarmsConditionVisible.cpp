/*
 * Reveals the object on one of two signals: a finished player load or a farm's recipe being set.
 * Awake registers the save callbacks and the load listener. OnDeserialize shows the object at once
 * if the saved flag is set; otherwise it hides it, counts the farms and, while there are too few,
 * listens for recipes. Activate ends both subscriptions.
 */
#include "world/views/FarmsConditionVisible.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/JsonObject.h"
#include "player/Player.h"
#include "player/PlayerData.h"

REGISTER_CLASS(FarmsConditionVisible, engine::Behaviour)

void FarmsConditionVisible::Describe(engine::ClassBuilder<FarmsConditionVisible>& c) {
    c.Field("Count", &FarmsConditionVisible::Count).Field("Enable", &FarmsConditionVisible::Enable);
}

void FarmsConditionVisible::Awake() {
    const std::string& name = Owner().Name();
    // The object's name is the key: a second object of the same name would never be saved.
    if (PlayerData::SerializationSubscribe<AnyValue>(
            name, [this](Player* player) { return OnSerialize(player); },
            [this](Player* player, const AnyValue& data) { OnDeserialize(player, data); }, true)) {
        key_ = name;
    } else {
        engine::Log::Error(
            "The custom data key \"" + name + "\" is taken: the farms condition of \"" + name + "\" is not saved",
            this);
    }
    afterLoadedToken_ = Player::OnAfterLoaded.Subscribe([this](Player* player, bool) {
        if (player && player->IsCurrent()) CheckCounts(nullptr, false);
    });
}

void FarmsConditionVisible::OnDestroy() {
    // An empty key means the name was already taken, so unsubscribing by name here would remove
    // another object's registration.
    if (!key_.empty()) PlayerData::SerializationUnsubscribe(key_);
    UnsubscribeCounting();
}

void FarmsConditionVisible::CheckCounts(EntityFarm*, bool) {
    // With Count 3, two active farms give false and three give true. The flag is recomputed on
    // every call; it stays set because Activate drops the listeners that lead here.
    Enable = EntityFarmSettings::ActiveUpgradeableCount() >= Count;
    if (Enable) Activate();
}

void FarmsConditionVisible::Activate() {
    Owner().SetActive(true);
    UnsubscribeCounting();
}

void FarmsConditionVisible::OnDeserialize(Player* player, const AnyValue& data) {
    if (!player || !player->IsCurrent()) return;
    const JsonObjectPtr record = data.RefAs<JsonObject>();
    // Missing data or a missing "e" reads as not yet shown.
    Enable = record && JSONHelper::Get<bool>(record, "e", false);
    if (Enable) {
        Activate();
        return;
    }
    // Hiding comes before counting, because CheckCounts may switch the object straight back on.
    Owner().SetActive(false);
    CheckCounts(nullptr, false);
    if (!Enable) SubscribeRecipes();
}

AnyValue FarmsConditionVisible::OnSerialize(Player*) const {
    auto record = std::make_shared<JsonObject>();
    record->Set("e", Enable);
    return AnyValue(record);
}

void FarmsConditionVisible::SubscribeRecipes() {
    // A further load may come here again; the one subscription is kept.
    if (recipeToken_.IsSet()) return;
    recipeToken_ = EntityFarm::OnGlobalRecipeSet.Subscribe([this](EntityFarm* farm) { CheckCounts(farm, false); });
}

void FarmsConditionVisible::UnsubscribeCounting() {
    EntityFarm::OnGlobalRecipeSet.Unsubscribe(recipeToken_);
    recipeToken_ = {};
    Player::OnAfterLoaded.Unsubscribe(afterLoadedToken_);
    afterLoadedToken_ = {};
}
