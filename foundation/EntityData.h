#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "entities/components/ComponentSettingsBase.h"
#include "foundation/Callback.h"
#include "foundation/DatabaseEntry.h"
#include "foundation/EntityBuildData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/TypeSerialized.h"
#include "player/Item.h"

class iComponent;
class Player;

// An entity definition: which entity class is made for it, its view template, the field values every new entity
// of the kind starts with, its settings for each component kind and its shop packs, level by level.
//
// The purchase rules work on a level L, a population P and the count c the player owns already. A pack is
// reached when its level is at most L, populated when its PopulationRequired is at most P, and has room when its
// maxSelfCount is negative or above c. The player forms take L from the player (the current one for none),
// P = 2147483647, so population never limits, and c = the player's count of this definition.
class EntityData : public DatabaseEntry<EntityDatabase, EntityCategorySettings> {
public:
    enum class CanBuyResult : uint8_t {
        Success = 0,
        FailNotBuyable = 1,
        FailInsufficientLevel = 2,
        FailLimitReached = 4,
        FailNeedParent = 8,
        FailPoplulationLimit = 16,
        FailCustom = 32,
    };

    // The answer of CanBuy.
    class CanBuyInfo {
    public:
        CanBuyResult Type = CanBuyResult::Success;
        std::string Message;

        // The message is the name of the lowest flag set ("Success" for none, "" when only bits 6 and 7 are set).
        CanBuyInfo(CanBuyResult type);  // NOLINT: a result stands for its answer
        CanBuyInfo(CanBuyResult type, std::string message) : Type(type), Message(std::move(message)) {}
        operator CanBuyResult() const { return Type; }  // NOLINT: and back
    };

    // A purchase veto: the definition, the can-buy answer and the message, both as the earlier hooks left them.
    using CanBuyDelegate = void(const EntityData* definition, bool& canBuy, std::string& message);

    static constexpr int32_t kAnyPopulation = std::numeric_limits<int32_t>::max();

    // An interface icon; the game logic does not read it.
    std::string IconGUI;
    // The view template of entities of this kind.
    engine::Ref<engine::Object> prefab;
    // Field values applied to every new entity of this kind.
    std::string JSON;
    // The entity class; when none, the category's, else the database's.
    TypeSerialized IndividualBehaviour;
    // A sound name for purchases; the game logic does not read it.
    std::string soundOnPurchase;
    // In ascending level, which the rules rely on.
    std::vector<EntityBuildData> shopPacks{EntityBuildData{}};
    // One settings object per component kind of the database, in kind order.
    std::vector<engine::Ref<ComponentSettingsBase>> settingsList;

    // The member names of CanBuyResult in value order.
    static const std::array<std::string, 7> canBuyResultText;
    // Shared by every definition.
    static inline Callback<CanBuyDelegate> OnCanBuy;

    // The pack that applies to buying one more, or none, with the reasons added to `flags`.
    const EntityBuildData* GetPackLast(CanBuyResult& flags, int32_t level, int32_t population, int32_t count) const;
    const EntityBuildData* GetPackLast(int32_t level, int32_t population, int32_t count) const;
    const EntityBuildData* GetPackLast(CanBuyResult& flags, const Player* player = nullptr) const;
    const EntityBuildData* GetPackLast(const Player* player) const;
    // The pack that prices the next entity.
    const EntityBuildData* GetPack(int32_t level, int32_t count, int32_t population) const;
    const EntityBuildData* GetPack(const Player* player = nullptr) const;
    // The next pack not yet available, or none; the count plays no part.
    const EntityBuildData* GetPackClosest(CanBuyResult& flags, int32_t level, int32_t population, int32_t count) const;
    const EntityBuildData* GetPackClosest(int32_t level, int32_t population, int32_t count) const;
    const EntityBuildData* GetPackClosest(CanBuyResult& flags, const Player* player = nullptr) const;
    const EntityBuildData* GetPackClosest(const Player* player) const;

    // maxSelfCount of the last pack, or 0.
    int32_t GetMaximum(const Player* player = nullptr) const;
    // The smallest level of all packs, or -1 without packs.
    int32_t GetMinLevel() const;
    // A new item of the pricing pack's price, or the basic currency with count 0 without a pack.
    ::Item GetPrice(const Player* player = nullptr) const;
    // The same for the pack that priced the last one the player owns.
    ::Item SellPrice(const Player* player = nullptr) const;
    int32_t GetBuildTime(const Player* player = nullptr) const;
    // None without a pack.
    const std::vector<::Item>* GetBuildReward(const Player* player = nullptr) const;
    EntityData* GetParent(const Player* player = nullptr) const;
    int32_t GetParentsRequired(const Player* player = nullptr) const;

    // Decides by the last pack, takes the parent test from the pricing pack, and lets the OnCanBuy hooks refuse.
    CanBuyInfo CanBuy(const Player* player = nullptr) const;

    // The entity class: the definition's own, else its category's, else the database's default.
    const engine::ClassInfo* GetBehaviour() const;

    // The first settings that belong to that very kind object.
    ComponentSettingsBase* GetSettings(const iComponent* kind) const;
    // The first settings that are a T.
    template <class T>
    T* GetSettings() const {
        for (const engine::Ref<ComponentSettingsBase>& settings : settingsList) {
            if (auto* typed = dynamic_cast<T*>(settings.Get())) return typed;
        }
        return nullptr;
    }

    static void Describe(engine::ClassBuilder<EntityData>& c);
};

constexpr EntityData::CanBuyResult operator|(EntityData::CanBuyResult a, EntityData::CanBuyResult b) {
    return static_cast<EntityData::CanBuyResult>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr EntityData::CanBuyResult& operator|=(EntityData::CanBuyResult& a, EntityData::CanBuyResult b) {
    return a = a | b;
}
