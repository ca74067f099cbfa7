#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/farms/Bonus.h"
#include "entities/farms/BonusSimulated.h"
#include "entities/farms/IBonus.h"
#include "entities/farms/IUpgradeable.h"
#include "entities/farms/UpgradeCached.h"
#include "entities/farms/UpgradeList.h"
#include "entities/farms/UpgradeableData.h"
#include "foundation/Callback.h"
#include "foundation/Expression.h"
#include "foundation/JsonObject.h"
#include "foundation/UnlockableValue.h"

class EntityBase;
class EntityFarm;
class ItemData;
class Player;

namespace engine {
class Object;
}

// The rules all income farms share: the authored upgrade lists with their prices and effects, the level of
// every upgrade bought, the bonuses those levels make, the global multipliers, and the seed levels. One object
// of the main scene carries the authored values; the per-player state is class-wide, so every part of the game
// reaches it without an object.
class EntityFarmSettings : public engine::Behaviour {
public:
    using Offer = std::shared_ptr<UpgradeCached>;
    using Offers = std::vector<Offer>;

    // Farm tiers run from 1 to MaxTier.
    static constexpr int32_t MaxTier = 9;

    // ---- authored ----
    // The item whose owned count feeds the global seed multiplier.
    int32_t SeedItem = -1;
    float BaseSeedBonus = 0.02f;
    // Coins for one farm level; L the level it is bought from, I the base income, P the purchase price, T the tier.
    Expression FarmLevelUpPrice{"4 * I * (1 + T / 10) ^ (L - 1)"};
    // Index into FarmBonusLevels of a farm's level cap before the seed level and rarity are added.
    int32_t DefaultMaxFarmLevelIndex = 6;
    // The tag bits of an item that hold its rarity.
    int32_t RarityMask = 0;
    // The farm-scoped list of which a farm takes one step per threshold of FarmBonusLevels it reaches.
    std::string FarmBonusList;
    // Ascending farm-level thresholds.
    std::vector<int32_t> FarmBonusLevels;
    // Open: a farm with more than one seed lets the player choose.
    UnlockableValue SeedUpgradeConditions;
    Expression SeedLevelMultiplier{"4 ^ (L + RAR)"};
    Expression SeedsForLevelUp{"4 + L * 2"};
    std::vector<UpgradeList> Upgrades;
    // Open: an upgrade may be taken for a rewarded video.
    UnlockableValue Conditions;
    // Least seconds between two upgrades taken for a rewarded video.
    int64_t UpdateTime = 28800;

    // ---- per object, not saved ----
    // The farms that AnimationXMult plays over.
    std::vector<engine::Ref<EntityFarm>> farms;
    // Clock second of the last upgrade taken for a video; -1: none this run.
    int64_t _prevHour = -1;
    // The offer currently shown for a video.
    Offer _currentUpgrade;

    // ---- class-wide ----
    static inline engine::Ref<EntityFarmSettings> instance;
    // Upgrade key to level; a missing key is level 0. Global and farm keys share the map.
    static inline std::map<int32_t, int32_t> UpgradeLevels;
    // Registered farms in registration order.
    static inline std::vector<std::unique_ptr<UpgradeableData>> UpgradeablesList;
    // The farms Subscribe has listed and Unsubscribe has not yet taken out. A farm not in it has no record,
    // so a town of new farms registers without a search of the list per farm; one in it may still have none
    // (the list can be emptied as a whole), and then the search says so.
    static inline std::unordered_set<const IUpgradeable*> listedFarms_;
    // Where the last record was taken out: a town that leaves in order takes out the front record each time.
    static inline size_t lastTakenOut_ = 0;
    static inline float GlobalTimeMultiplier = 1.0f;
    static inline float GlobalDropMultiplier = 1.0f;
    static inline float GlobalSeedBonus = 0.0f;
    // The player's count of SeedItem.
    static inline double CurrentSeedCount = 0.0;
    static inline std::unordered_map<std::string, std::shared_ptr<Bonus>> GlobalBonusHash;
    // The global bonuses that count, in the order added.
    static inline std::vector<std::shared_ptr<Bonus>> ActiveGlobalBonuses;
    // Those with an end, ascending by end.
    static inline std::vector<std::shared_ptr<Bonus>> ActiveGlobalTimedBonuses;
    // Unlocked seed kinds by item id, and their levels (0: unlocked, not raised yet).
    static inline std::map<int32_t, int32_t> seedLevels;
    // Every seed item of the item database, in database order.
    static inline std::vector<engine::Ref<ItemData>> AllSeeds;

    // ---- events ----
    static inline Callback<void(const std::string&, Bonus*)> OnBonusApplied;
    static inline Callback<void(const std::string&, Bonus*)> OnBonusRemoved;
    static inline Callback<void(float, float)> OnGlobalTimeMultiplierChanged;
    static inline Callback<void(float, float)> OnGlobalDropMultiplierChanged;
    static inline Callback<void(float, float)> OnGlobalSeedBonusChanged;
    static inline Callback<void(double, double)> OnGlobalSeedMultiplierChanged;
    // List name, target farm id or -1, new level.
    static inline Callback<void(const std::string&, int32_t, int32_t)> OnUpgradeApplied;
    static inline Callback<void(ItemData*)> OnSeedUnlocked;
    static inline Callback<void(ItemData*, int32_t)> OnSeedLevelChanged;

    EntityFarmSettings() = default;
    // A template copy takes the authored values only.
    EntityFarmSettings(const EntityFarmSettings& other);
    ~EntityFarmSettings() override;

    static void Describe(engine::ClassBuilder<EntityFarmSettings>& c);

    void Awake() override;
    void OnDestroy() override;

    // The upgrade information of farms without a seed: neutral, without an end.
    static IBonus* EmptyBonus();

    // ---- the settings object ----
    // The remembered object, else the first one found in the loaded scenes.
    static EntityFarmSettings* Instance();
    // Writes an error line for every authored value that cannot work: a seed item that names no item, price
    // formulas that do not parse, list names whose keys can meet; a warning for a seed without a rarity.
    void CheckContent() const;

    // ---- upgrade keys and levels ----
    // Saved keys are these hashes: a profile can be read only by a build that hashes names the same way.
    static int32_t GetUpgradeId(std::string_view name);
    static int32_t GetUpgradeId(std::string_view name, uint16_t farmId);
    static int32_t GetUpgradeLevel(std::string_view name);
    static int32_t GetUpgradeLevel(std::string_view name, uint16_t farmId);

    // ---- lists and steps ----
    // The last list of that name; none for an empty name.
    UpgradeList* FindList(std::string_view name);
    // Every list whose mask names the tier, the last authored first.
    std::vector<UpgradeList*> FindList(int32_t tier);
    static UpgradeList* GetUpgradeByName(std::string_view name);
    // The step that serves a current level: the last whose Level is at or below it, the first for lower levels.
    static Upgrade* FindValue(std::vector<Upgrade>& steps, int32_t level);
    // The shared arguments "L", "T", "I", "P" set for one step evaluation.
    static std::span<const Expression::Arg> GetArguments(double level, double tier, double baseIncome, double buyPrice);

    // ---- offers ----
    // The step bought from level `level`; its formulas see L = level. None at MaxLevel, without a step, or when
    // the price cannot be told.
    static Offer GetNextUpgrade(UpgradeList* list, int32_t level, int32_t tier, double baseIncome, double buyPrice);
    static Offer GetNextUpgrade(std::string_view name, int32_t offset);
    static Offer GetNextUpgrade(const IUpgradeable* farm, std::string_view name, int32_t offset);
    // The step bought from level - 1.
    static Offer GetUpgradeInfo(std::string_view name, int32_t level, const IUpgradeable* farm);
    // One offer per list the farm is registered with, in their stored order.
    static Offers GetNextUpgrades(const IUpgradeable* farm, int32_t offset, bool showHidden);
    // For each offset the farms' offers, then the named global lists'; cheapest first.
    Offers ListAvailableUpgrades(int32_t levelsAhead);
    static Offers ListAllUpgrades(std::string_view name);
    static Offers ListAllUpgrades(UpgradeList* list, int32_t tier, double baseIncome, double buyPrice);

    // The current player's farms that have a seed, in registry order, read when the walk begins. It is walked
    // once.
    class FarmSequence {
    public:
        class Iterator {
        public:
            using value_type = IUpgradeable*;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            explicit Iterator(const FarmSequence* owner) : owner_(owner) { Settle(); }
            IUpgradeable* operator*() const;
            Iterator& operator++();
            void operator++(int) { ++*this; }
            bool operator==(std::default_sentinel_t) const;

        private:
            void Settle();
            const FarmSequence* owner_ = nullptr;
            size_t index_ = 0;
        };

        Iterator begin();
        std::default_sentinel_t end() const { return {}; }

    private:
        std::vector<engine::Ref<EntityBase>> entities_;
        bool started_ = false;
    };
    static FarmSequence ActiveFarmList();

    // The thresholds around a farm level, the level cut below the cap.
    static std::pair<int32_t, int32_t> GetFarmBonusBounds(int32_t level, int32_t cap);

    // ---- the video offer ----
    bool CanShowVideo(const Offer& offer);
    void SetPrevTimeForAds();
    void ClearCurrentUpgrade() { _currentUpgrade.reset(); }

    // ---- registered farms ----
    // Registers the farm once and gives its own bonus, rebuilt from its levels.
    static IBonus* Subscribe(IUpgradeable* farm);
    static bool Unsubscribe(IUpgradeable* farm, bool clearUpgrades);
    static UpgradeableData* FindUpgradeableData(const IUpgradeable* farm);
    // The farm's place in UpgradeablesList; its size when the farm has no record.
    static size_t IndexOf(const IUpgradeable* farm);
    static IUpgradeable* GetUpgradeableData(uint16_t farmId);

    // ---- bonuses ----
    // Counts the levels from..to (cut to MaxLevel) into the bonus; the step of level l is the one bought from
    // l - 1, its multiplier evaluated with L = l. False when no level had a step.
    static bool AddToBonus(Bonus& bonus, UpgradeList& list, int32_t from, int32_t to, int32_t tier, double baseIncome,
                           double buyPrice);
    static void RecalculateBonus(UpgradeableData& record);
    static std::shared_ptr<Bonus> RecalculateBonus(std::string_view name);
    static std::shared_ptr<Bonus> BonusGet(std::string_view name);
    static std::shared_ptr<Bonus> BonusGetOrNew(std::string_view name);
    // quickEnd > 0 makes the bonus timed; otherwise it counts without an end.
    static void BonusApply(std::string_view name, float timeMultiplier, float dropMultiplier, float seedBonus,
                           int64_t quickEnd);
    static void BonusApply(const std::shared_ptr<Bonus>& bonus);
    static void BonusRemove(std::string_view name, bool silent);
    // Drops the timed bonuses whose end has come, without OnBonusRemoved.
    static void RemoveTimedoutBonuses();
    static std::map<std::string, int64_t> GetTimedBonusList();
    static int SortBonuses(const Bonus& a, const Bonus& b);
    static void GlobalBonusesRecalculate(bool silent);
    static double GlobalSeedMultiplier() { return 1.0 + CurrentSeedCount * static_cast<double>(GlobalSeedBonus); }

    // ---- income totals ----
    static double TotalIncome();
    static double TotalIncomeForBoiler();
    static double TotalIncomeForCalculations();
    static double TotalCollected();
    static int32_t ActiveUpgradeableCount() { return static_cast<int32_t>(UpgradeablesList.size()); }
    static bool IsProduced(const ItemData* item);

    // ---- applying upgrades ----
    // Applies an offer the player chose: the next step when it is bought from the current level, the offered
    // level when it skips levels. False for a lower level, an unknown farm, or a next step that applies nothing.
    static bool ApplyUpgrade(const UpgradeCached* offer);
    // One step of a farm-scoped list for the farm; false when the farm is not registered, the list has no
    // further step or the farm is at its MaxLevel.
    static bool ApplyNextUpgrade(IUpgradeable* farm, std::string_view name);
    // One step of a global list; false without the list, at its MaxLevel or without a further step.
    static bool ApplyNextUpgrade(std::string_view name);
    static bool ApplyNextUpgrade(UpgradeList* list, bool showReturnWindow);
    // The one level setter: stores the level at the key unless the list is never saved; 0 or less removes it.
    // Every level passed on the way up runs its one-time effect.
    static void SetUpgradeLevel(UpgradeList* list, int32_t key, int32_t level, bool showReturnWindow);
    // Sets a farm's level and rebuilds its own bonus; the farm is not told of changed multipliers.
    static void SetUpgradeLevel(IUpgradeable* farm, std::string_view name, int32_t level);
    // Sets a global level and applies its rebuilt bonus.
    static void SetUpgradeLevel(std::string_view name, int32_t level);
    // The one-time effect of the step bought from that level.
    static void ApplyOneTimeBonus(UpgradeList* list, int32_t level, bool showReturnWindow);
    // Drops the levels of every list that is not permanent, of every farm or of the one farm, and the global
    // ones with their bonuses in both cases. Nobody is told but through the recalculated global values.
    static void ClearNonParmanentUpgrades();
    static void ClearNonParmanentUpgrades(IUpgradeable* farm);
    // The current player's farms, read once while the list is empty.
    const std::vector<engine::Ref<EntityFarm>>& Farms();
    // Coins fly off every farm and a spell sparkles over it, after a roulette prize.
    void AnimationXMult();

    // ---- quick tick and catch-up ----
    // The quick tick last handled; 0 as every run starts, so the first tick of a run catches up.
    static inline int64_t timeBeforePause = 0;
    // On every quick tick: the farms test their cycles, or, after a gap of 3 quick ticks or more, simulate
    // their production over the periods of the global timed bonuses since the last tick.
    static void OnTickGlobal();
    // The periods from `from` to `to`, split at the end of every timed global bonus, each with the global
    // multipliers in force during it and the factors of the farm's own bonus when one is given. The seed
    // multiplier of now counts for the whole table. Empty when `from` is `to`.
    static BonusTimetable GetBonusTimetable(int64_t from, int64_t to, const IBonus* bonus);
    // A timetable of the bonus alone, which stays the caller's.
    static BonusTimetable SinglePeriod(IBonus* bonus);

    // ---- the profile's record "frm" ----
    // Drops the timed bonuses that ended while the game was closed, once the farms have caught up over them.
    static void OnLoaded(Player* player, bool firstLoad);
    // The seed levels, the upgrade levels and the timed global bonuses. Past the daily reset the daily lists'
    // global levels go first.
    static JsonObjectPtr OnSerialize(Player* player);
    // Replaces the whole farm rules state with the own profile's record; a friend's profile changes nothing.
    // An element that is no object or a repeated key fails the read.
    static void OnDeserialize(Player* player, const AnyValue& record);

    // ---- seeds ----
    static int32_t UnlockedSeedCount() { return static_cast<int32_t>(seedLevels.size()); }
    static bool IsSeedUnlocked(const ItemData* item);
    // Also true for the farm's default product.
    static bool IsSeedUnlocked(const ItemData* item, const EntityFarm* farm);
    static void SetSeedUnlocked(const ItemData* item);
    static int32_t GetSeedLevel(const ItemData* item, int32_t levelIfLocked);
    static int32_t GetSeedRarity(const ItemData* item);
    static double GetSeedExp(const ItemData* item);
    static double GetSeedsToLevel(const ItemData* item);
    static double GetSeedsToLevel(int32_t level);
    static double GetSeedMultiplier(const ItemData* item);
    static double GetSeedMultiplier(int32_t level, int32_t rarity);
    static void CheckSeedLevel(int32_t id, double change, engine::Object* source);
    static void OnSeedCountChanged(int32_t id, double change, engine::Object* source);
    static void InitSeedCount();

private:
    static std::optional<double> EvaluatePrice(UpgradeList& list, Upgrade& step, int32_t level);
    static bool Approximately(float a, float b);
    // Raises the event and tells every farm its old and new effective drop multiplier.
    static void SeedMultiplierChanged(double before, double after);
    template <class F>
    static void ForEachFarmBackward(F&& call);
    // The level stored at the key, 0 when absent.
    static int32_t StoredLevel(int32_t key);
    // Drops the global level and bonus of every list that is not permanent.
    static void ClearNonPermanentGlobals();

    Callback<void(int32_t, double, engine::Object*)>::Token seedCountToken_;
    Callback<void(int32_t, double, engine::Object*)>::Token seedLevelToken_;
    Callback<void()>::Token seedInitToken_;
    Callback<void()>::Token quickTickToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;

    // The one timetable of copies every farm's catch-up is written into in turn.
    static inline BonusTimetable simulatedCopies_;

    static inline std::array<Expression::Arg, 4> _tempArguments{{{"L", 0.0}, {"T", 0.0}, {"I", 0.0}, {"P", 0.0}}};
};
