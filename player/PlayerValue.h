#pragma once

#include <cstdint>

#include "foundation/Callback.h"
#include "foundation/Expression.h"
#include "player/PlayerStored.h"
#include "player/SpendingType.h"
#include "player/StayingType.h"

// What the player is worth to the advertising: the running sum of the player's gem changes, turned by authored
// formulas into a spending power and storing norms, and two authored classifications of the player.
class PlayerValue : public PlayerStored {
public:
    static constexpr const char* NameShort = "ltv";
    static constexpr const char* NameFull = "Life Time Value";

    // ---- saved ----
    // A figure this build only carries: read and written back unchanged.
    float crudeLTV = 0.0f;
    // Every signed change of the own gem count, gains included.
    double gemsSpent = 0.0;

    // ---- authored ----
    // Spending power over "L" (level) and "S" (gemsSpent).
    Expression whaleDefiner;
    // Over "L" and "SP" (the spending power).
    Expression gemStoringNorm;
    // Over "L".
    Expression coinStoringNorm;
    StayingType willStay = StayingType::Unknown;
    SpendingType willPay = SpendingType::NotSpend;

    PlayerValue() = default;
    // A template copy takes the authored fields only.
    PlayerValue(const PlayerValue& other);
    ~PlayerValue() override;

    static void Describe(engine::ClassBuilder<PlayerValue>& c);

    double SpendingPower();
    double GemStoringNorm();
    double CoinStoringNorm();
    SpendingType Spending() const { return willPay; }
    StayingType Staying() const { return willStay; }
    float CrudeLTV() const { return crudeLTV; }

    JsonObjectPtr Serialize() override;
    // "gem" is a whole number, twice the level when the record lacks it; nothing changes without a record.
    void Deserialize(const JsonObjectPtr& data) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static double Level();
    void OnItemsUpdated(::Player* player, int32_t id, double change);

    Callback<void(::Player*, int32_t, double)>::Token itemsToken_;
};
