#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"
#include "foundation/Expression.h"
#include "foundation/UnlockableValue.h"
#include "player/DisplayType.h"
#include "player/Item.h"
#include "player/PlayerItems.h"

namespace engine {
class Object;
}
class EntityFarm;
class LootboxDatabase;
class LootboxItem;
class Player;

// Buys and opens lootboxes, keeps the contents of the box open on screen, and gives a free box now and then:
// after a farm collection, by a chance that grows as the farms collect past a threshold, and after a rewarded
// video, by a chance that a farm upgrade raises. One object of the main scene.
class LootboxController : public engine::Behaviour {
public:
    static constexpr DisplayType ItemsAddDisplay = DisplayType::Hidden;
    static constexpr DisplayType LootboxAddDisplay = DisplayType::Drop;
    static constexpr DisplayType PriceRemoveDisplay = DisplayType::DoNotShow;
    static constexpr DisplayType LootboxRemoveDisplay = DisplayType::Hidden;
    static constexpr PlayerItems::ProcessMethod Method = PlayerItems::ProcessMethod::NoCheck;
    // The custom-data key of the purchase counts and the threshold.
    static constexpr const char* RecordKey = "lootboxes";

    // ---- authored ----
    // When free boxes are possible.
    UnlockableValue FreeBonusConditions;
    // The item given as a free box.
    int32_t FreeBonusItem = -1;
    // The global farm upgrade whose level raises the chance of a free box after a video.
    std::string FreeBonusChangeUpgrade;
    // The free-box threshold over "C" (the farms' collected coins), "S" (the goods) and "FD", "FS", "FT".
    Expression lootboxChanceKoef{"C * 2 + S"};

    // ---- per profile ----
    // The collected coins at which the free-box chance after a collection starts to rise; 0 until the market
    // first resets.
    double lootboxKoef = 0.0;

    // ---- class-wide ----
    static inline engine::Ref<PlayerItems> playerItems;
    static inline engine::Ref<LootboxDatabase> database;
    // Where item changes fly from.
    static inline engine::Ref<engine::Object> sourceObject;
    // Raised when the contents of a box are made.
    static inline Callback<void()> OnLootboxGenerated;

    LootboxController() = default;
    // A template copy takes the authored fields only.
    LootboxController(const LootboxController& other);
    ~LootboxController() override;

    static void Describe(engine::ClassBuilder<LootboxController>& c);

    static LootboxController* Instance() { return instance_.Get(); }

    // ---- buying and opening ----
    // Owned boxes of the entry's kind; 0 for no entry or no target.
    static int32_t GetLootboxCount(LootboxItem* entry);
    // A gem price is always offered (the bank sells gems); another only when it can be paid.
    static bool EnableBuyLootbox(LootboxItem* entry);
    // Takes the price unless free (a short gem price opens the bank), adds one box and counts the purchase when
    // asked. The error flag has no effect.
    static bool BuyLootbox(LootboxItem* entry, bool free, bool hidden, bool countPurchase, bool error);
    static bool EnableOpenLootbox(LootboxItem* entry);
    // Takes one box, makes its contents and adds them. Throws for no entry and while a box is open; a box that
    // cannot be taken is written down only with the error flag.
    static bool OpenLootbox(LootboxItem* entry, bool error);
    static void CloseLootbox() { ClearLootbox(); }
    static void ClearLootbox();
    static void SetSourceObject(engine::Object* source) { sourceObject = source; }
    // The box open on screen and its contents, or none.
    static LootboxItem* OpenedLootbox();
    static const std::optional<std::vector<Item>>& OpenedLootboxItems() { return openedLootboxItems_; }
    static bool LootboxIsOpened() { return OpenedLootbox() != nullptr; }
    static int32_t OpenedLootboxItemsCount();

    // ---- free boxes ----
    // (collected coins - threshold) / threshold; 0 without a threshold. Below 0 right after a recompute, above
    // 1 once the farms have collected twice the threshold.
    double LootboxChance() const;
    void CalculateLootboxKoef();
    // After a farm collection: rolls on the next frame, unless there is no threshold yet or a roll of the last
    // second is still under way.
    void TryGetLootbox(EntityFarm* farm);
    void GiveFreeLootbox(bool success, const std::string& type, const std::string& placement);

    // ---- the record ----
    AnyValue Save(::Player* player);
    // The own profile's record only: the counts and threshold are the own player's, kept class-wide.
    void Load(::Player* player, const AnyValue& data);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static PlayerItems* Items();
    engine::Routine RollRoutine(engine::Ref<EntityFarm> farm);
    void SubscribeCollections();
    void Unwire();

    static inline engine::Ref<LootboxController> instance_;
    static inline engine::Ref<LootboxItem> openedLootbox_;
    static inline std::optional<std::vector<Item>> openedLootboxItems_;

    engine::RoutineHandle roll_;
    bool registered_ = false;
    Callback<void(EntityFarm*)>::Token collectedToken_;
    Callback<void()>::Token unlockedToken_;
    Callback<void()>::Token resetToken_;
    Callback<void(bool, const std::string&, const std::string&)>::Token videoToken_;
};
