#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"

class EntityFarm;
class Player;

// Shows its object once enough farms are active, and remembers in the profile that it did: from then on it
// shows from the start of every load. It moves one way only, from hidden to shown.
class FarmsConditionVisible : public engine::Behaviour {
public:
    // Active upgradeable farms that make the object appear.
    int32_t Count = 0;
    // The object has appeared; saved.
    bool Enable = false;

    void CheckCounts(EntityFarm* farm, bool ignored);
    void Activate();
    void OnDeserialize(Player* player, const AnyValue& data);
    AnyValue OnSerialize(Player* player) const;

    static void Describe(engine::ClassBuilder<FarmsConditionVisible>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SubscribeRecipes();
    void UnsubscribeCounting();

    // The custom-data key this object registered; empty when its registration was refused.
    std::string key_;
    Callback<void(EntityFarm*)>::Token recipeToken_;
    Callback<void(Player*, bool)>::Token afterLoadedToken_;
};
