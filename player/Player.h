#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"
#include "foundation/GameVersion.h"
#include "player/SaveMap.h"

class PlayerStored;
class EntitiesController;
class PlayerItems;
class Tasks;
class CBQuestManager;
class PlayerValue;
class ClickerSavedata;
class EntityFarm;

// The profile: the root of all saved per-player state. Its child objects hold the stored parts, one per child,
// and the child order is the order in which the parts are saved and loaded. The own player (Current) wakes with
// the main scene, gathers its parts, starts the autosave and loads the own profile; a second player is made from
// the player template only to show a friend's town. Only Current is ever saved.
//
// The profile lives in the preference store as the Base64 text of the save archive: "data_0", with two backups
// "data_1" and "data_2" that rotate on the first successful load of a run. No save is given up for a damaged
// one: a slot reads only when its archive is whole, a load from a backup keeps every unreadable newer text
// under "data_N.bad" and leaves the backups in place, and when no slot reads the load fails and saves stop.
class Player : public engine::Behaviour {
public:
    enum class LoadPhase : int32_t {
        NotLoaded = 0,
        BeforeLoad = 1,
        BeforeDeserialize = 2,
        Deserialize = 3,
        Load = 4,
        AfterLoad = 5,
        Success = 6,
        Failed = 7,
    };

    static constexpr float AutosaveInterval = 180.0f;
    static constexpr int32_t DateChangeHour = 5;
    static constexpr int32_t LevelDefault = 1;
    static constexpr int32_t SavesCount = 3;
    // The save key of the own local profile, a content setting (SaveSettings).
    static const std::string& Sole();

    // ---- per player ----
    LoadPhase LoadingPhase = LoadPhase::NotLoaded;
    // What the last load could not read: slots, header keys, part texts and both passes. Empty when nothing
    // failed; failures of the load's event handlers are not in it.
    std::string LastLoadError;
    GameVersion VersionLoaded;
    // The running version, written into saves.
    GameVersion VersionSaving;
    // A new game day began since the profile was last saved.
    bool IsDateChanged = false;
    // The last load found no saved profile.
    bool IsNewProfile = false;
    // The slot (0 to 2) that the last local load read; -1 when it read none (nothing saved, no slot readable,
    // a server load). LoadedReset: that slot held the empty text that Delete leaves.
    int32_t LoadedSlot = -1;
    bool LoadedReset = false;
    // Local calendar ticks: the save time read from the profile, and when it was last loaded or saved this run.
    int64_t LastSave = 0;
    int64_t LastSaveUpdated = 0;
    int32_t fbLevel = 5;
    engine::Ref<engine::Object> Transform;
    engine::Ref<EntitiesController> Entities;
    engine::Ref<PlayerItems> Items;
    engine::Ref<::Tasks> Tasks;
    engine::Ref<CBQuestManager> Quests;
    engine::Ref<PlayerValue> LifeTimeValue;
    engine::Ref<ClickerSavedata> Clickers;
    int32_t _level = LevelDefault;
    // Entity definitions made available by level-ups and not yet seen; not saved.
    std::vector<int32_t> NewBuildingList;
    // The stored parts in save and load order.
    std::vector<engine::Ref<PlayerStored>> Components;
    // The user id this profile was loaded for; none for the own local profile.
    std::optional<std::string> userID;
    std::optional<std::string> _IMEI;
    int32_t sessionNumber = 0;
    engine::Ref<engine::Object> PlayerPrefab;
    std::unordered_map<std::string, engine::Ref<engine::Object>> folders;
    // Unix seconds of the last pause, 0 before the first.
    int64_t pauseTime = 0;

    Player();
    // A template copy takes the authored fields only; the copy starts with none of the original's run state.
    Player(const Player& other);
    ~Player() override;

    static void Describe(engine::ClassBuilder<Player>& c);

    // ---- shared ----
    static Player* Current();
    static Player* Active();
    // Another player is stored and announced with OnActiveChanged; the same one changes nothing.
    static void SetActive(Player* player);
    static engine::Object* Group();
    // The save map of the own profile: keys in first-entry order, never emptied during a run.
    static SaveMap param;
    // The known stored-part kinds in class-path order, and those every profile must have.
    static const std::vector<const engine::ClassInfo*>& Serializers();
    static const std::vector<const engine::ClassInfo*>& SerializersForced();
    // A further player, woken and placed under Group; it never becomes Current.
    static Player* Create();
    static int32_t FBLevel();
    static bool FBAvailible();
    static GameVersion VersionCurrent();

    // ---- events (handlers run in subscription order) ----
    static inline Callback<void(Player*, bool)> OnBeforeLoad;
    static inline Callback<void(Player*, bool)> OnLoaded;
    static inline Callback<void(Player*, bool)> OnAfterLoaded;
    static inline Callback<void(Player*, GameVersion)> OnBeforeVersionChanged;
    static inline Callback<void(Player*, GameVersion)> OnVersionChanged;
    static inline Callback<void(Player*)> OnSaved;
    static inline Callback<void(Player*)> OnLevelUp;
    static inline Callback<void(Player*)> OnLevelUpAnimation;
    static inline Callback<void(Player*)> OnActiveChanged;
    static inline Callback<void()> NewBuildingListUpdate;
    static inline Callback<void(bool)> OnApplicationPaused;
    // Asked by every save that is not forced: a handler sets the flag to false to refuse.
    static inline Callback<void(bool&)> CanSave;
    // A CanSave handler with the name that GetSaveBlockerList shows while it refuses.
    static Callback<void(bool&)>::Token SubscribeCanSave(std::string name, std::function<void(bool&)> handler);
    static void UnsubscribeCanSave(Callback<void(bool&)>::Token token);

    // ---- state ----
    bool IsCurrent() const { return Current() == this; }
    bool Loaded() const { return LoadingPhase == LoadPhase::Success; }
    int32_t level() const { return _level; }
    // A higher value is stored and then announced with OnLevelUp; an equal or lower one is only stored.
    void level(int32_t value);
    // The user id this profile was loaded for, else the social-network id, else the device id.
    std::string UserId();
    // The device id, asked once and kept.
    const std::string& IMEI();
    bool IsVersionChanged() const { return VersionCurrent() > VersionLoaded; }
    // Whether a game day beginning at `hour` has turned since LastSaveUpdated (Now) or LastSave (Offline);
    // true when the dates cannot be computed.
    bool IsTimeReachedNow(int32_t hour);
    bool IsTimeReachedOffline(int32_t hour);
    bool IsDateChangedNow() { return IsTimeReachedNow(DateChangeHour); }

    // ---- parts ----
    // The first part of exactly that kind; GetComponent<T> also takes kinds derived from T.
    PlayerStored* GetComponent(const engine::ClassInfo* kind) const;
    template <class T>
    T* GetComponent() const {
        for (const auto& part : Components)
            if (auto* t = dynamic_cast<T*>(part.Get())) return t;
        return nullptr;
    }
    // Finds or (with forceCreate) makes the part of that kind on the child named by its NameFull.
    PlayerStored* AddComponent(const engine::ClassInfo* kind, bool forceCreate);
    template <class T>
    T* AddComponent(bool forceCreate);
    // Takes the part of that kind out of Components and destroys at once the child named by the kind's class.
    void RemoveComponent(const engine::ClassInfo* kind);
    engine::Object* GetFolder(const std::string& name, bool forceCreate);
    void SetEnabled(bool enabled);

    // ---- the copy on the game server ----
    // The level and save time of the profile copy the game server holds for the player's user id.
    struct CloudInfo {
        int32_t Level = 0;
        // Local ticks on the device's clock (as LastSave): the server's save time moved by the gap between the
        // two clocks.
        int64_t SaveTime = 0;
    };
    // Asks the game server (CLOUD) and raises the callback with the copy's info, or none when the reply is no
    // "now:save time:level" or the request failed. A routine on the player.
    engine::RoutineHandle CheckUploadedProfile(std::function<void(std::optional<CloudInfo>)> callback);
    // The info in a CLOUD reply: Unix times as 64-bit and the level as 32-bit decimal integers; none otherwise
    // (also for times before 1970 or after 9999). `localNow` is the device's local time in ticks.
    static std::optional<CloudInfo> ReadCloudReply(std::string_view text, int64_t localNow);

    // ---- load and save ----
    engine::RoutineHandle Load(std::optional<std::string> userId, bool loadDefaultOnError);
    // True when the profile was written to "data_0".
    bool Save(bool forced = false, bool toServer = false);
    void AutosaveBegin();
    void AutosaveStop();
    static bool HaveSaves();
    static void ShowReportDialog(const std::string& message, bool useBackup);
    static void TryFix(bool useBackup);
    // Empties the three slots (slot 2, 1, then 0) and writes the store.
    void Delete();
    static void DeleteFull();
    std::vector<uint8_t> ToByte(const std::string& ownerKey) const;
    void Print() const;
    std::string GetSaveBlockerList() const;
    // The preference key of a save slot: "data_0" to "data_2".
    static std::string SlotKey(int32_t slot);
    // Where an unreadable text of that slot is kept once a load from a backup would let it be replaced.
    static std::string SlotKeyBad(int32_t slot);
    // How the own profile went this run, for the run's summary line: "profile loaded from slot 0, quit save
    // written" and the like; empty without an own player.
    static std::string RunSummary();

    // ---- news list ----
    void UpdateNewsList(int32_t level);
    void RemoveFromNews(const std::vector<int32_t>& shown);
    int32_t NewsInList(const std::vector<int32_t>& ids) const;
    bool IsNewBuilding(int32_t id) const;

    // Raises OnLevelUpAnimation, then leaves the experience bar's animation-end signal, so that subscribed there
    // (SubscribeWaitForLvlUp) it runs once.
    void WaitForLvlUp();
    void SubscribeWaitForLvlUp();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct LoadState;
    struct NamedVeto {
        Callback<void(bool&)>::Token token;
        std::string name;
        std::function<void(bool&)> handler;
    };

    void Gather();
    void DropForeignParts();
    engine::Routine LoadRoutine(std::shared_ptr<LoadState> state);
    engine::Routine AutosaveRoutine();
    void ReadSlots(LoadState& state);
    bool ReadSlot(const std::string& key, bool empty, SaveMap& profile, std::string& fault);
    void KeepUnreadable(LoadState& state);
    void ReadHeader(LoadState& state);
    void ReadGameDay(LoadState& state);
    void ReadParts(LoadState& state);
    void RunPass(LoadState& state, bool first);
    template <class T, class D>
    D ReadInteger(LoadState& state, const char* key, D fallback);
    void RaiseGuarded(LoadState& state, const char* name, const std::function<std::optional<std::string>()>& raise);
    void FinishLoad(LoadState& state);
    void OnRecipeSet(EntityFarm* farm);

    static engine::Ref<Player> current_;
    static engine::Ref<Player> active_;
    static engine::Ref<engine::Object> group_;
    static std::vector<NamedVeto> namedVetoes_;
    static bool creating_;

    engine::RoutineHandle autosave_;
    bool quitSaved_ = false;
    Callback<void(int32_t)>::Token newsToken_;
    Callback<void(EntityFarm*)>::Token recipeToken_;
    Callback<void()>::Token lvlUpWaitToken_;
};

ENUM_NAMES(Player::LoadPhase, NotLoaded, BeforeLoad, BeforeDeserialize, Deserialize, Load, AfterLoad, Success, Failed)

template <class T>
T* Player::AddComponent(bool forceCreate) {
    return dynamic_cast<T*>(AddComponent(engine::ClassRegistry::Global().ClassOf<T>(), forceCreate));
}
