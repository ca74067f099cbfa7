/*
 * Moves a player's profile between the local save slots, the game server and the child parts that
 * own the data. Waking gathers the parts, starts autosave and begins a load. The load is a routine
 * spread over several frames: it obtains one text map, reads the header, gives each part its text
 * in two passes and ends in success or failure. Saving goes the other way, from the parts through
 * the shared map param into slot 0. It is refused until a load has succeeded, so defaults from a
 * broken load can't overwrite a stored profile.
 */
#include "player/Player.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/app/App.h"
#include "engine/core/Runtime.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/StartupHooks.h"
#include "engine/routine/Wait.h"
#include "engine/time/BinaryDate.h"
#include "engine/time/CalendarClock.h"
#include "entities/EntitiesController.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/Clocks.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ScriptInfo.h"
#include "gui/Language.h"
#include "gui/UIDialog.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"
#include "player/PlayerStored.h"
#include "player/PlayerStoredOptional.h"
#include "player/PlayerValue.h"
#include "player/ProfileLoader.h"
#include "player/SaveSettings.h"
#include "player/ServerDataTransfer.h"
#include "player/zipLoader.h"
#include "screens/hud/UIExpSlider.h"
#include "screens/settings/UISettingsInterface.h"
#include "scripting/CBQuestManager.h"
#include "scripting/Tasks.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "world/ClickerSavedata.h"

REGISTER_CLASS(Player, engine::Behaviour)

SaveMap Player::param;
// The own player, the only one that Save writes. It is separate from active_, the player whose
// profile was last put on show, which can be a friend's.
engine::Ref<Player> Player::current_;
engine::Ref<Player> Player::active_;
engine::Ref<engine::Object> Player::group_;
std::vector<Player::NamedVeto> Player::namedVetoes_;
// Set only while Create makes a player. The constructor and Awake read it, so that a created
// player can't take the place of the own one.
bool Player::creating_ = false;

namespace {

namespace ticks = engine::ticks;

// A resume after a longer pause than this starts a new play session.
constexpr int64_t kNewSessionAfterPause = 180;

// Local calendar ticks, the unit of LastSave and LastSaveUpdated. Mixing in Unix seconds or UTC
// ticks would shift the day tests.
int64_t LocalNow() {
    return engine::CalendarClock::Current().LocalTicks();
}

// Days since the start of the game day of `from` (a day that begins at `hour`), as the profile's day tests
// count them: a full day or more means that `now` lies in a later game day.
float DaysSinceDayStart(int64_t from, int64_t now, int32_t hour) {
    // Both dates are checked before any arithmetic. The callers catch this exception and count the
    // day as changed.
    for (int64_t t : {from, now})
        if (t < 0 || t > engine::BinaryDate::kMaxTicks) throw std::out_of_range("the date lies outside the calendar");
    // With hour 5, a save on day 10 at 06:00 gives a start of day 10, 05:00. At 04:00 on day 11
    // the span is 23 hours, about 0.96, still the same game day; at 05:00 it reaches 1.
    const int64_t start = from - from % ticks::kPerDay + hour * ticks::kPerHour;
    int64_t span = now - start;
    // A time before the hour belongs to the game day that began the day before, so the start lies
    // one day too late. With hour 5, from day 10 at 03:00 to day 10 at 06:00 is one hour plus the
    // added day, about 1.04: a new game day has begun.
    if ((from % ticks::kPerDay) / ticks::kPerHour < hour) span += ticks::kPerDay;
    return static_cast<float>(static_cast<double>(span) / static_cast<double>(ticks::kPerDay));
}

// Rethrows the stored exception to get at its text. The pointer must hold an exception, since
// rethrowing a null one is undefined.
std::string Message(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// How the load's log lines name a save slot.
std::string ProfileName(int32_t slot) {
    return "Profile #" + InvariantNumber::Format(slot);
}

// Runs as a startup hook, so the summary is registered before any player needs to exist;
// RunSummary copes with having none.
void SummarizeProfileInRuns() {
    engine::App::SetSummaryNote(&Player::RunSummary);
}

// Ends the "made by Create" window however the making ends.
struct CreatingScope {
    // Clearing the flag in the destructor also covers a throw while the template is copied. A flag
    // left set would stop later players from claiming the own player's place.
    explicit CreatingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~CreatingScope() { flag_ = false; }
    bool& flag_;
};

}  // namespace

STARTUP_HOOK(SummarizeProfileInRuns, 0)

// What one load keeps from step to step. The map is the one this load read or fetched for its own save key,
// never whatever the transport's shared cache holds by the time a later step runs.
struct Player::LoadState {
    // None means the own profile from the local slots; a value means that the profile is fetched
    // from the server for that id.
    std::optional<std::string> userId;
    std::string saveKey;
    // Matters only when the server gives no profile: false then ends the load before the active
    // player changes, true goes on with an empty map and thus with defaults.
    bool loadDefaultOnError = true;
    bool firstLoad = false;
    // For a local load this says that a slot key exists, even when no slot can be read. A damaged
    // profile is therefore not reported as a new one.
    bool gotProfile = false;
    // Set only when a map was really read or fetched; without it param is left as it was.
    bool haveMap = false;
    SaveMap profile;
    // Everything that went wrong, in order, for the log and the report dialog.
    std::string errors;
    // The same without the event handlers' failures: what LastLoadError keeps.
    std::string dataErrors;
    // A copy of the part list taken by ReadParts, so both passes visit the same parts even if the
    // player's own list changes between them. A part destroyed meanwhile reads as none and is
    // skipped.
    std::vector<engine::Ref<PlayerStored>> parts;
    // Parallel to parts: texts[i] belongs to parts[i], and is null where the profile has no text
    // for the part or the text doesn't parse.
    std::vector<JsonObjectPtr> texts;
    // A failure whose text could not even be recorded still fails the load.
    bool failed = false;
    // The slot read (-1: none) and whether its empty text stood for a reset.
    int32_t slot = -1;
    bool reset = false;
    // The newer slots that could not be read, with why, in slot order.
    struct Unreadable {
        int32_t slot;
        std::string reason;
    };
    // Any entry here changes the rest of the load: an older empty slot no longer counts as a
    // reset, the texts are copied aside, and FinishLoad leaves the backups unrotated.
    std::vector<Unreadable> unreadable;

    bool Failed() const { return failed || !errors.empty(); }
    // For faults in the data itself. RaiseGuarded adds to errors alone, which is how Save later
    // tells a bad profile from a failing event handler.
    void DataError(const std::string& text) {
        dataErrors += text + "\n";
        errors += text + "\n";
    }
};

// ---- construction and shared state ----

Player::Player() {
    // Claims the place at construction, so Current can answer before Awake. A player that only
    // holds the place this way gives it up to the first one that wakes outside Create.
    if (!creating_ && !current_) current_ = this;
}

// Parts, loading phase and subscriptions are not taken over; the copy gathers its own when it
// wakes. Unlike the default constructor, this one doesn't claim current_.
Player::Player(const Player& other)
    : engine::Behaviour(other),
      fbLevel(other.fbLevel),
      _level(other._level),
      NewBuildingList(other.NewBuildingList),
      PlayerPrefab(other.PlayerPrefab) {}

Player::~Player() = default;

void Player::Describe(engine::ClassBuilder<Player>& c) {
    c.Field("fbLevel", &Player::fbLevel)
        .Field("_level", &Player::_level)
        .Field("NewBuildingList", &Player::NewBuildingList)
        .Field("PlayerPrefab", &Player::PlayerPrefab);
}

const std::string& Player::Sole() {
    return SaveSettings::Sole();
}

Player* Player::Current() {
    return current_.Get();
}

Player* Player::Active() {
    return active_.Get();
}

void Player::SetActive(Player* player) {
    // Setting the same player again raises no event. Otherwise the field is written first, so
    // handlers that call Active see the new player.
    if (active_.Get() == player) return;
    active_ = player;
    Extensions::Execute(OnActiveChanged, player);
}

engine::Object* Player::Group() {
    return group_.Get();
}

const std::vector<const engine::ClassInfo*>& Player::Serializers() {
    // Built once, on the first call, and kept for the run. A kind registered after that call would
    // not be in the list, and DropForeignParts would remove its parts.
    static const std::vector<const engine::ClassInfo*> known = [] {
        std::vector<const engine::ClassInfo*> kinds;
        for (const engine::ClassInfo* kind : ScriptInfo::Get<PlayerStored>().Subtypes)
            if (kind) kinds.push_back(kind);
        return kinds;
    }();
    return known;
}

const std::vector<const engine::ClassInfo*>& Player::SerializersForced() {
    // The kinds that every player must have. Optional kinds are not created from this list, but
    // Gather still picks up one that already sits on a child object. If the optional base class is
    // not registered, every known kind counts as forced.
    static const std::vector<const engine::ClassInfo*> forced = [] {
        const engine::ClassInfo* optional = engine::ClassRegistry::Global().ClassOf<PlayerStoredOptional>();
        std::vector<const engine::ClassInfo*> kinds;
        for (const engine::ClassInfo* kind : Serializers())
            if (!optional || !kind->DerivesFrom(*optional)) kinds.push_back(kind);
        return kinds;
    }();
    return forced;
}

Player* Player::Create() {
    Player* current = Current();
    engine::Object* made = nullptr;
    {
        // The scope covers construction, copying and activation, because both the constructor and
        // a wake set off by any of them read the flag.
        CreatingScope scope(creating_);
        if (!current || !current->PlayerPrefab) {
            made = engine::Object::Create("Player", group_.Get());
            made->AddComponent<Player>();
        } else {
            made = engine::Object::Instantiate(*current->PlayerPrefab, group_.Get());
            made->SetActive(true);
        }
    }
    if (group_ && made->Parent() != group_.Get()) made->SetParent(group_.Get(), false);
    return made->GetComponent<Player>();
}

int32_t Player::FBLevel() {
    Player* current = Current();
    return current ? current->fbLevel : 0;
}

// Answers false without an own player. FBLevel gives 0 in that case, which any level would pass,
// so the two can't be swapped for each other.
bool Player::FBAvailible() {
    Player* current = Current();
    return current && current->level() >= current->fbLevel;
}

GameVersion Player::VersionCurrent() {
    return GameVersion::Current();
}

Callback<void(bool&)>::Token Player::SubscribeCanSave(std::string name, std::function<void(bool&)> handler) {
    // The handler is subscribed as a copy and then kept beside its name and token, so that
    // GetSaveBlockerList can ask each handler on its own. CanSave alone yields one combined answer
    // with no names.
    auto token = CanSave.Subscribe(handler);
    if (token.IsSet()) namedVetoes_.push_back({token, std::move(name), std::move(handler)});
    return token;
}

void Player::UnsubscribeCanSave(Callback<void(bool&)>::Token token) {
    CanSave.Unsubscribe(token);
    // The named entry must go together with the subscription. If only the token were released,
    // GetSaveBlockerList would go on calling the handler, perhaps after the objects it captured
    // are gone.
    std::erase_if(namedVetoes_, [&](const NamedVeto& v) { return v.token == token; });
}

// ---- wake and parts ----

void Player::Awake() {
    VersionSaving = VersionCurrent();
    // A player that never woke (one in a template) only held the place until the own player came.
    if (!creating_ && (!current_ || (current_.Get() != this && !current_->IsAwake()))) current_ = this;
    // The first player to wake is shown until a load or SetActive puts another in its place.
    if (!active_) active_ = this;
    Transform = &Owner();
    // The parent of the first player to wake becomes the group under which Create puts further
    // players.
    if (!group_) group_ = Owner().Parent();
    // Must come before Load, whose passes work on the part list built here.
    Gather();
    if (group_ && Owner().Parent() != group_.Get()) Owner().SetParent(group_.Get(), false);
    // Only the own player loads by itself. One made by Create stays empty until somebody calls
    // Load on it with an id.
    if (IsCurrent()) {
        // Autosave may start ahead of the load, because Save refuses until the loading phase is
        // success.
        AutosaveBegin();
        Load(std::nullopt, true);
        newsToken_ = PlayerExperience::LevelUpEvent.Subscribe([this](int32_t reached) { UpdateNewsList(reached); });
    }
    // Every player listens, not just the own one, and the handler captures this, so OnDestroy has
    // to release the token.
    recipeToken_ = EntityFarm::OnGlobalRecipeSet.Subscribe([this](EntityFarm* farm) { OnRecipeSet(farm); });
}

void Player::OnDestroy() {
    PlayerExperience::LevelUpEvent.Unsubscribe(newsToken_);
    EntityFarm::OnGlobalRecipeSet.Unsubscribe(recipeToken_);
    UIExpSlider::OnAnimationEnd.Unsubscribe(lvlUpWaitToken_);
}

void Player::Gather() {
    // Foreign parts go first, otherwise the child scan below would list them again.
    DropForeignParts();
    for (const engine::ClassInfo* kind : SerializersForced())
        AddComponent(kind, true);
    Entities = AddComponent<EntitiesController>(true);
    Items = AddComponent<PlayerItems>(true);
    Quests = AddComponent<CBQuestManager>(true);
    Tasks = AddComponent<::Tasks>(true);
    LifeTimeValue = AddComponent<PlayerValue>(true);
    Clickers = AddComponent<ClickerSavedata>(true);
    // The child order is the save and load order: authored holders first, then the ones made above.
    Components.clear();
    // Looks at direct children only and takes one part from each. The list is rebuilt from
    // scratch, so parts added by the calls above don't appear twice.
    for (engine::Object* child : Owner().Children()) {
        if (auto* part = child->GetComponent<PlayerStored>()) {
            // Authored holders may carry a part that AddComponent never touched, so the link back
            // to the player is set here too.
            part->Player = this;
            Components.emplace_back(part);
        }
    }
}

void Player::DropForeignParts() {
    const auto& known = Serializers();
    // The index moves on only past a part that stays. With three parts and index 1 removed, the
    // next part slides into index 1 and is tested in the following round.
    for (size_t i = 0; i < Components.size();) {
        PlayerStored* part = Components[i].Get();
        const engine::ClassInfo* kind = part ? engine::ClassRegistry::Global().ClassOfObject(*part) : nullptr;
        if (kind && std::find(known.begin(), known.end(), kind) != known.end()) {
            ++i;
            continue;
        }
        const size_t before = Components.size();
        if (kind) RemoveComponent(kind);
        // RemoveComponent can't find an entry whose part is already destroyed. Erasing by index
        // then makes the list shorter in every such round, so the loop ends.
        if (Components.size() == before) Components.erase(Components.begin() + static_cast<long>(i));
    }
}

PlayerStored* Player::GetComponent(const engine::ClassInfo* kind) const {
    if (!kind) return nullptr;
    // Matches the exact class: asking for a base class doesn't find a part of a derived one.
    for (const auto& part : Components)
        if (part && engine::ClassRegistry::Global().ClassOfObject(*part) == kind) return part.Get();
    return nullptr;
}

// Finds or makes the part of a kind. With forceCreate off it creates neither a holder nor a part
// and gives null when either is absent; an abstract kind gives null too. A repeated call returns
// the existing part.
PlayerStored* Player::AddComponent(const engine::ClassInfo* kind, bool forceCreate) {
    if (!kind || kind->IsAbstract()) return nullptr;
    engine::Object* holder = GetFolder(PlayerStored::NameFullOf(*kind), forceCreate);
    if (!holder) return nullptr;
    PlayerStored* part = nullptr;
    for (engine::Behaviour* b : holder->Components()) {
        if (engine::ClassRegistry::Global().ClassOfObject(*b) == kind) {
            part = dynamic_cast<PlayerStored*>(b);
            break;
        }
    }
    if (!part && forceCreate) {
        if (auto made = kind->Create<engine::Behaviour>())
            part = dynamic_cast<PlayerStored*>(holder->AddComponent(std::move(made), kind->BehaviourCopier()));
    }
    if (!part) return nullptr;
    part->Player = this;
    // A part already in the list is not added again, since a second entry would be saved and
    // loaded twice.
    if (std::find(Components.begin(), Components.end(), part) == Components.end()) Components.emplace_back(part);
    return part;
}

void Player::RemoveComponent(const engine::ClassInfo* kind) {
    if (!kind) return;
    auto it = std::find_if(Components.begin(), Components.end(), [&](const engine::Ref<PlayerStored>& part) {
        return part && engine::ClassRegistry::Global().ClassOfObject(*part) == kind;
    });
    if (it != Components.end()) Components.erase(it);
    engine::Object* holder = Owner().Find(kind->Name());
    // The name search may hit an object deeper in the tree; only a direct child is taken for the
    // holder and destroyed.
    if (!holder || holder->Parent() != &Owner()) return;
    // The cached folder is dropped while the holder is still alive, because the comparison needs
    // its address.
    std::erase_if(folders, [&](const auto& entry) { return entry.second.Get() == holder; });
    engine::DestroyNow(holder);
}

engine::Object* Player::GetFolder(const std::string& name, bool forceCreate) {
    if (name.empty()) return nullptr;
    engine::Object* holder = nullptr;
    // A cached holder that has been destroyed reads as none, and the search goes on among the
    // children.
    if (auto it = folders.find(name); it != folders.end()) holder = it->second.Get();
    if (!holder) {
        for (engine::Object* child : Owner().Children()) {
            if (child->Name() == name) {
                holder = child;
                break;
            }
        }
    }
    if (!holder && forceCreate) holder = engine::Object::Create(name, &Owner());
    if (!holder) return nullptr;
    // A cached holder that was moved elsewhere is brought back, since Gather finds parts only
    // below the player itself.
    if (holder->Parent() != &Owner()) holder->SetParent(&Owner(), false);
    folders[name] = holder;
    return holder;
}

void Player::SetEnabled(bool enabled) {
    for (const auto& ref : Components) {
        PlayerStored* part = ref.Get();
        if (!part) continue;
        // The part's own hook runs before its enabled flag changes, in both directions. The
        // qualified call below sets the flag through the base class without virtual dispatch.
        if (enabled)
            part->OnActivated();
        else
            part->OnDeactivated();
        part->engine::Behaviour::SetEnabled(enabled);
    }
}

// ---- player state ----

void Player::level(int32_t value) {
    // Compared before the write and raised after it, so handlers read the new level. Going from 3
    // to 5 raises one event, not two, and going down raises none. ReadHeader writes the field
    // directly, so loading a level raises none either.
    const bool rises = value > _level;
    _level = value;
    if (rises) Extensions::Execute(OnLevelUp, this);
}

void Player::OnRecipeSet(EntityFarm* farm) {
    // A farm can only push the level up: with level 4, tier 6 gives level 6, while tier 3 changes
    // nothing.
    if (farm && farm->tier > _level) level(farm->tier);
}

std::string Player::UserId() {
    // The id given to the last Load wins, then the social account, then the device id. A load of
    // the own profile clears userID, so the later two apply again.
    if (userID) return *userID;
    const std::string& social = SocialManager::id();
    if (!social.empty()) return social;
    return IMEI();
}

const std::string& Player::IMEI() {
    // The device is asked only when the profile brought no id. ReadHeader replaces the value with
    // the saved one and Save writes it back, so a profile keeps the id it was first saved with.
    if (!_IMEI) _IMEI = NativeTools::IMEI();
    return *_IMEI;
}

bool Player::IsTimeReachedNow(int32_t hour) {
    try {
        // Counts from LastSaveUpdated, which is set at load and moves on with each written save. A
        // date outside the calendar counts as reached.
        return DaysSinceDayStart(LastSaveUpdated, LocalNow(), hour) >= 1.0f;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IsTimeReachedNow Error! ") + e.what(), this);
        return true;
    }
}

bool Player::IsTimeReachedOffline(int32_t hour) {
    try {
        // Counts from LastSave, the time stored in the loaded profile, which saves of this run
        // don't move. It therefore still tells how long the player was away before the load.
        return DaysSinceDayStart(LastSave, LocalNow(), hour) >= 1.0f;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IsTimeReachedOffline Error! ") + e.what(), this);
        return true;
    }
}

// ---- news list ----

void Player::UpdateNewsList(int32_t reached) {
    const EntityDatabase::NewsReport report = EntityDatabase::GetNews(reached);
    // Skips ids already listed, so a building that has both grown in capacity and been reported as
    // new is entered once.
    auto note = [this](const EntityData* definition) {
        if (definition && !IsNewBuilding(definition->id)) NewBuildingList.push_back(definition->id);
    };
    for (const auto& grown : report.IncreasedCapacity)
        note(grown.Entity.Get());
    for (const auto& added : report.NewEntities)
        note(added.Get());
    // Raised even when nothing was added, as in RemoveFromNews, so listeners can't take the event
    // as proof of a change.
    Extensions::Execute(NewBuildingListUpdate);
}

void Player::RemoveFromNews(const std::vector<int32_t>& shown) {
    std::erase_if(NewBuildingList,
                  [&](int32_t id) { return std::find(shown.begin(), shown.end(), id) != shown.end(); });
    Extensions::Execute(NewBuildingListUpdate);
}

int32_t Player::NewsInList(const std::vector<int32_t>& ids) const {
    // Counts entries of the argument, not distinct buildings: the ids 4, 4 give 2 when 4 is in the
    // list.
    return static_cast<int32_t>(std::count_if(ids.begin(), ids.end(), [&](int32_t id) { return IsNewBuilding(id); }));
}

bool Player::IsNewBuilding(int32_t id) const {
    return std::find(NewBuildingList.begin(), NewBuildingList.end(), id) != NewBuildingList.end();
}

void Player::WaitForLvlUp() {
    Extensions::Execute(OnLevelUpAnimation, this);
    // One notice per subscription. The token is reset as well, because SubscribeWaitForLvlUp does
    // nothing while it is set.
    UIExpSlider::OnAnimationEnd.Unsubscribe(lvlUpWaitToken_);
    lvlUpWaitToken_ = {};
}

void Player::SubscribeWaitForLvlUp() {
    // Several level-ups before the animation ends share one subscription and so give one notice.
    if (!lvlUpWaitToken_.IsSet()) lvlUpWaitToken_ = UIExpSlider::OnAnimationEnd.Subscribe([this] { WaitForLvlUp(); });
}

// ---- save ----

std::string Player::SlotKey(int32_t slot) {
    return "data_" + InvariantNumber::Format(slot);
}

std::string Player::SlotKeyBad(int32_t slot) {
    // For slot 1 this is "data_1.bad", a key that the loops over the slots never visit.
    return SlotKey(slot) + ".bad";
}

// Returns true only when the profile has been written to slot 0. A refusal after the parts were
// serialized still leaves their new texts in param, though nothing has reached the store.
bool Player::Save(bool forced, bool /*toServer*/) {
    if (!IsCurrent()) return false;
    // The previewed copy must not reach the local save by any road, forced saves included; only Replace ends the
    // preview and then saves.
    if (ProfileLoader::PreviewActive()) {
        engine::Log::Info("Not saved: a cloud profile is being previewed.", this);
        return false;
    }
    // Holds for forced saves too. While a load is still running, with no earlier load error
    // recorded, the refusal makes no log line.
    if (LoadingPhase != LoadPhase::Success) {
        if (!LastLoadError.empty()) {
            engine::Log::Error("Can't save. There were errors during loading:\n" + LastLoadError, this);
        } else if (LoadingPhase == LoadPhase::Failed) {
            // Only event handlers failed, so there is no load error to show; the refusal must not be silent.
            engine::Log::Warning("Can't save. The last load failed in its event handlers.", this);
        }
        return false;
    }
    if (!forced && CanSave) {
        // Handlers receive the flag by reference and refuse by setting it to false. A forced save
        // skips them all.
        bool allowed = true;
        Extensions::Execute(CanSave, allowed);
        if (!allowed) return false;
    }
    for (const auto& ref : Components) {
        PlayerStored* part = ref.Get();
        if (!part || !part->CanSave()) continue;
        try {
            // Serialized into a local first: if the part throws, param keeps the part's previous
            // text and the save goes on with that instead of a half-written one.
            std::string written;
            part->SerializeText(written);
            param.Set(part->GetNameShort(), std::move(written));
        } catch (...) {
            // C++ keeps no stack trace to append; the message says what failed.
            engine::Log::Error(
                "Attention! Serialization error in " + part->GetNameFull() + " " + Message(std::current_exception()),
                this);
        }
    }
    // Text of at most one character counts as empty. ReadSlot applies the same test to "en" and
    // "it", so a save let through here would be turned down by the next load.
    if (param.Get("en").size() <= 1) {
        engine::Log::Warning("Warning! Empty Entities!", this);
        return false;
    }
    if (param.Get("it").size() <= 1) {
        engine::Log::Warning("Warning! Empty Items!", this);
        return false;
    }
    param.Set("lvl", InvariantNumber::Format(_level));
    param.Set("time", InvariantNumber::Format(Clocks::totalTimeInGame()));
    // Stored as a binary date, which ReadGameDay turns back into local ticks with
    // BinaryDate::ToLocalTicks.
    param.Set("last",
              InvariantNumber::Format(engine::BinaryDate::FromLocalAt(engine::CalendarClock::Current().UtcTicks())));
    // The new day is used up only by a save made while the own profile is the active one; during a
    // visit to another profile the flag stays.
    if (Active() == Current()) IsDateChanged = false;
    param.Set("imei", IMEI());
    param.Set("sno", InvariantNumber::Format(sessionNumber));
    param.Set("ver", VersionSaving.ToString());
    param.Set("zip", "fix");
    // Only slot 0 is written here. The backups in slots 1 and 2 move once per run, in FinishLoad.
    if (!ServerDataTransfer::SaveDataOnPref(Sole(), param, SlotKey(0))) return false;
    engine::PreferenceStore::Current().Save();
    // Comes after the write has succeeded, so a failed save doesn't move the time from which
    // IsTimeReachedNow counts.
    LastSaveUpdated = LocalNow();
    Extensions::Execute(OnSaved, this);
    return true;
}

void Player::AutosaveBegin() {
    if (!IsCurrent()) return;
    Extensions::StartCoroutine(*this, AutosaveRoutine(), autosave_);
}

void Player::AutosaveStop() {
    if (!IsCurrent()) return;
    Extensions::StopCoroutine(*this, autosave_);
}

engine::Routine Player::AutosaveRoutine() {
    while (true) {
        // Waits before saving, so the first autosave comes a full interval after the start. A
        // refused save doesn't end the loop; the next round tries again.
        co_await engine::Wait::Seconds(AutosaveInterval);
        Save(false, false);
    }
}

void Player::OnApplicationPause(bool paused) {
    // Saves on pausing and on resuming alike. The check for the own player follows, because Save
    // makes that check itself.
    Save(false, false);
    if (!IsCurrent()) return;
    const int64_t now = Clocks::UnixTime();
    if (paused) {
        pauseTime = now;
        AutosaveStop();
    } else {
        AutosaveBegin();
        // Times are in seconds. Paused at 1000 and resumed at 1180 the session goes on, since 180
        // is not more than 180; at 1181 a new one starts. A clock set back gives a negative
        // difference and no new session. The new number reaches the store with the next save.
        if (pauseTime > 0 && Loaded() && now - pauseTime > kNewSessionAfterPause) {
            pauseTime = now;
            ++sessionNumber;
        }
    }
    Extensions::Execute(OnApplicationPaused, paused);
}

void Player::OnApplicationQuit() {
    // Kept for RunSummary, which reports whether the save on quitting was written.
    quitSaved_ = Save(false, false);
}

// ---- the copy on the game server ----

namespace {

// Accepts a text only if all of it is one number: "12a" stops at the letter and gives none, as do
// an empty text, a leading plus or blank, and a value too large for the type.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The id is taken by value because the routine outlives the call that starts it. The callback is
// run with none when the request failed or the reply can't be read, so the caller gets an answer
// either way.
engine::Routine CloudCheck(std::string userId, std::function<void(std::optional<Player::CloudInfo>)> callback) {
    auto reply = std::make_shared<ServerDataTransfer::CloudReply>();
    co_await engine::Wait::For(ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::askCloud(userId, reply)));
    std::optional<Player::CloudInfo> info;
    if (reply->error.empty()) info = Player::ReadCloudReply(reply->text, engine::CalendarClock::Current().LocalTicks());
    if (callback) callback(info);
}

}  // namespace

// Reads "server time:save time:level". The age of the save is measured on the server's clock and
// then taken from the local time: "1000:400:7" means level 7, saved 600 seconds before localNow. A
// wrong device clock or another time zone thus doesn't distort the age.
std::optional<Player::CloudInfo> Player::ReadCloudReply(std::string_view text, int64_t localNow) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        // Empty pieces are kept, so "5::7" has three pieces and fails on the empty second one
        // instead of shifting the level forward.
        pieces.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // Further pieces after the third are ignored.
    if (pieces.size() < 3) return std::nullopt;
    const auto serverNow = WholeNumber<int64_t>(pieces[0]);
    const auto saveTime = WholeNumber<int64_t>(pieces[1]);
    const auto level = WholeNumber<int32_t>(pieces[2]);
    if (!serverNow || !saveTime || !level) return std::nullopt;
    constexpr int64_t kLastSecond = 253'402'300'799;  // 9999-12-31 23:59:59, as far as ticks reach safely
    // Both times are checked before they become ticks, as the multiplication could overflow
    // otherwise.
    for (int64_t seconds : {*serverNow, *saveTime})
        if (seconds < 0 || seconds > kLastSecond) return std::nullopt;
    const int64_t saved = engine::ticks::FromUnixSeconds(*saveTime);
    return CloudInfo{*level, saved + (localNow - engine::ticks::FromUnixSeconds(*serverNow))};
}

engine::RoutineHandle Player::CheckUploadedProfile(std::function<void(std::optional<CloudInfo>)> callback) {
    return StartRoutine(CloudCheck(UserId(), std::move(callback)));
}

// ---- load ----

engine::RoutineHandle Player::Load(std::optional<std::string> userId, bool loadDefaultOnError) {
    // Shared ownership keeps the state alive in the routine's frame after this call has returned.
    auto state = std::make_shared<LoadState>();
    state->userId = std::move(userId);
    state->loadDefaultOnError = loadDefaultOnError;
    return StartRoutine(LoadRoutine(std::move(state)));
}

// Runs the load in five steps with a frame between them. The phase goes from not loaded through
// before-load, the two deserialize passes, load and after-load to success or failed. Faults are
// collected on the way instead of stopping the load, so that the report names them all.
engine::Routine Player::LoadRoutine(std::shared_ptr<LoadState> state) {
    LoadState& s = *state;
    // 1. Start, inside the caller.
    userID = s.userId;
    s.saveKey = s.userId ? *s.userId : Sole();
    s.firstLoad = !Loaded() && !s.userId;
    // From here until step 4 gives its verdict Save refuses, so a half-filled player can't be
    // written.
    LoadingPhase = LoadPhase::NotLoaded;
    LoadedSlot = -1;
    LoadedReset = false;
    VersionSaving = VersionLoaded = VersionCurrent();
    if (s.userId) {
        auto fetched = std::make_shared<SaveMap>();
        co_await engine::Wait::For(StartRoutine(ServerDataTransfer::getDataFromServer(*s.userId, fetched)));
        s.gotProfile = !fetched->Empty();
        if (s.gotProfile) {
            s.profile = std::move(*fetched);
            s.haveMap = true;
        }
        if (!s.gotProfile && !s.loadDefaultOnError) co_return;
    }
    // Becomes active before the first event, so handlers that ask for the active player get the
    // one being loaded.
    SetActive(this);
    LoadingPhase = LoadPhase::BeforeLoad;
    RaiseGuarded(s, "OnBeforeLoad", [&] { return Extensions::TryExecute(OnBeforeLoad, this, s.firstLoad); });
    co_await engine::Wait::NextFrame();

    // 2. The header and the parts' texts, then both passes.
    if (!s.userId) ReadSlots(s);
    // Stays -1 for a profile from the server, and when no slot could be read.
    LoadedSlot = s.slot;
    LoadedReset = s.reset;
    // The header precedes the parts, so a part that looks at the level or the loaded version while
    // reading its data finds this profile's values.
    ReadHeader(s);
    ReadGameDay(s);
    ReadParts(s);
    // The first pass finishes for all parts before the second begins, so in Deserialize a part can
    // count on every other part having had its BeforeDeserialize.
    RunPass(s, true);
    RunPass(s, false);
    // Takes over every key of the profile, also those that no part here writes; the next save then
    // carries them on unchanged.
    if (IsCurrent() && s.haveMap) {
        for (const auto& [key, text] : s.profile)
            param.Set(key, text);
    }
    co_await engine::Wait::NextFrame();

    // 3. Version and loaded events.
    LastLoadError = s.dataErrors;
    const bool newer = VersionCurrent() > VersionLoaded;
    // Both version events get this copy, so they name the same version even if a handler changes
    // VersionLoaded in between.
    const GameVersion loadedVersion = VersionLoaded;
    if (newer)
        RaiseGuarded(s, "OnBeforeVersionChanged",
                     [&] { return Extensions::TryExecute(OnBeforeVersionChanged, this, loadedVersion); });
    LoadingPhase = LoadPhase::Load;
    RaiseGuarded(s, "OnLoaded", [&] { return Extensions::TryExecute(OnLoaded, this, s.firstLoad); });
    co_await engine::Wait::NextFrame();

    // 4. After-load events and the verdict.
    LoadingPhase = LoadPhase::AfterLoad;
    RaiseGuarded(s, "OnAfterLoaded", [&] { return Extensions::TryExecute(OnAfterLoaded, this, s.firstLoad); });
    // The verdict is set before OnVersionChanged, so its handlers may already save a profile that
    // loaded well. A failure among those handlers withdraws the success again.
    LoadingPhase = s.Failed() ? LoadPhase::Failed : LoadPhase::Success;
    if (newer) {
        RaiseGuarded(s, "OnVersionChanged",
                     [&] { return Extensions::TryExecute(OnVersionChanged, this, loadedVersion); });
        if (s.Failed()) LoadingPhase = LoadPhase::Failed;
    }
    if (!s.errors.empty()) engine::Log::Error(s.errors, this);
    // A failed local load stops here, short of FinishLoad, so the backups are not rotated and
    // nothing is uploaded.
    if (LoadingPhase == LoadPhase::Failed && !s.userId) {
        ShowReportDialog(s.errors, true);
        co_return;
    }
    co_await engine::Wait::NextFrame();

    // 5. Backups and upload.
    FinishLoad(s);
}

void Player::RaiseGuarded(LoadState& state, const char* name,
                          const std::function<std::optional<std::string>()>& raise) {
    const std::optional<std::string> failures = raise();
    // Handler failures fail the load but stay out of LastLoadError. That is the case for which
    // Save has its separate warning.
    if (failures) state.errors += std::string(name) + ": \n" + *failures + "\n";
}

// Asks for keys, not for content: slots emptied by Delete still count, which lets ReadSlots
// recognise a reset instead of reporting a new profile.
bool Player::HaveSaves() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    for (int32_t slot = 0; slot < SavesCount; ++slot)
        if (store.HasKey(SlotKey(slot))) return true;
    return false;
}

void Player::ReadSlots(LoadState& state) {
    state.gotProfile = HaveSaves();
    if (!state.gotProfile) return;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Tries the newest slot first and stops at the first that reads. With slot 0 damaged and slot
    // 1 good, the result is slot 1 with slot 0 in the unreadable list.
    for (int32_t slot = 0; slot < SavesCount; ++slot) {
        const std::string key = SlotKey(slot);
        // Nothing was ever saved there: no failure.
        if (!store.HasKey(key)) continue;
        const bool empty = store.GetString(key).empty();
        // The empty text is what Delete leaves. Behind a newer save that cannot be read it is only a stale
        // backup: taken as a reset, its defaults would be saved over that save.
        if (empty && !state.unreadable.empty()) continue;
        std::string fault;
        try {
            if (ReadSlot(key, empty, state.profile, fault)) {
                state.slot = slot;
                state.reset = empty;
                state.haveMap = true;
                break;
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Err ") + e.what(), this);
            fault = e.what();
        }
        engine::Log::Error("Failed to load " + ProfileName(slot) + (fault.empty() ? "" : ": " + fault), this);
        state.unreadable.push_back({slot, fault});
    }
    // The recorded error makes the load end as failed, and a failed load refuses saves.
    if (state.slot < 0) {
        // Saves exist but none reads: loading defaults now would let the next save overwrite them.
        std::string slots;
        for (const auto& u : state.unreadable)
            slots += (slots.empty() ? "" : ", ") + InvariantNumber::Format(u.slot);
        state.DataError("No readable profile in save slots " + slots);
        return;
    }
    if (!state.unreadable.empty()) KeepUnreadable(state);
}

// Every save writes slot 0 and the next run's rotation moves the backups on, so each unreadable text goes
// somewhere no rotation reaches before the load can end in a state that saves.
void Player::KeepUnreadable(LoadState& state) {
    std::string warning = "Loaded the backup " + ProfileName(state.slot) + "; unreadable:";
    for (size_t i = 0; i < state.unreadable.size(); ++i) {
        const auto& u = state.unreadable[i];
        warning += std::string(i == 0 ? " " : ", ") + ProfileName(u.slot) + " (" + u.reason + ")";
    }
    engine::Log::Warning(warning, this);
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    for (const auto& u : state.unreadable) {
        const std::string name = ProfileName(u.slot);
        const std::string kept = SlotKeyBad(u.slot);
        bool stored = false;
        try {
            // Copies the raw stored text, not a parsed form, so nothing of the damaged save is
            // lost. A later unreadable text of the same slot replaces the earlier copy.
            stored = store.TrySetString(kept, store.GetString(SlotKey(u.slot)));
        } catch (const std::exception& e) {
            engine::Log::Error("Not stored under " + kept + ": " + e.what(), this);
        }
        if (stored) {
            engine::Log::Info("Kept the unreadable " + name + " under " + kept, this);
        } else {
            // Without its copy the text must stay where it is, so no save may follow this load.
            state.DataError(name + " could not be kept under " + kept);
        }
    }
    store.Save();
}

bool Player::ReadSlot(const std::string& key, bool empty, SaveMap& profile, std::string& fault) {
    // Read into a local map and moved out only after all checks, so a slot that fails leaves no
    // remains for the next one tried.
    SaveMap read;
    if (!ServerDataTransfer::getDataFromPref(Sole(), key, &read, &fault)) return false;
    // Only the empty text that Delete leaves reads as an empty profile. Every save writes entities and items,
    // so an archive without them is not one of ours (another key, damage).
    if (empty) {
        // An empty text can't be unpacked as an archive, so whatever fault the reader noted about
        // it is dropped here.
        fault.clear();
    } else if (fault.empty() && read.Get("en").size() <= 1) {
        fault = "no \"en\"";
    } else if (fault.empty() && read.Get("it").size() <= 1) {
        fault = "no \"it\"";
    }
    if (!fault.empty()) return false;
    profile = std::move(read);
    return true;
}

void Player::ReadHeader(LoadState& state) {
    const SaveMap& p = state.profile;
    _level = ReadInteger<int32_t>(state, "lvl", LevelDefault);

    const std::string& ver = p.Get("ver");
    if (ver.empty()) {
        // A local save without a version counts as 1.0, so the version events run for it. A new
        // profile or one from the server counts as current and sets off none.
        VersionLoaded = state.gotProfile && !state.userId ? GameVersion(1, 0) : VersionCurrent();
    } else {
        try {
            VersionLoaded = GameVersion(ver);
        } catch (const std::exception& e) {
            state.DataError(std::string("Header \"ver\" not read: ") + e.what());
            VersionLoaded = VersionCurrent();
        }
    }
    if (!VersionLoaded.IsDefined()) VersionLoaded = GameVersion(2, 18);

    IsNewProfile = !state.gotProfile;
    // The first load of the run opens a session: a stored 7 becomes 8. Loading the own profile
    // again later adds nothing.
    sessionNumber = ReadInteger<int32_t>(state, "sno", 0) + (state.firstLoad ? 1 : 0);
    // A friend's play time is the friend's: only the own player's load sets the clock. Only the run's first load
    // does: a profile loaded again later in the run (back from a friend's town) counts this run's time already,
    // and a new profile's first run would count it twice.
    if (IsCurrent() && state.firstLoad && !p.Get("time").empty()) {
        // With an optional as the fallback, an unreadable number gives none and the clock is left
        // alone instead of being set to 0.
        if (auto total = ReadInteger<int64_t>(state, "time", std::optional<int64_t>()))
            Clocks::SetTotalTimeInGame(*total);
    }
    const std::string& imei = p.Get("imei");
    _IMEI = imei.empty() ? std::nullopt : std::optional<std::string>(imei);
}

// Reads a header number of type T. An absent key quietly gives the fallback; a present but
// unreadable one gives it too, yet also records an error, so the load fails and the stored text
// isn't overwritten by the fallback.
template <class T, class D>
D Player::ReadInteger(LoadState& state, const char* key, D fallback) {
    const std::string& text = state.profile.Get(key);
    if (text.empty()) return fallback;
    if (auto value = InvariantNumber::ParseInteger<T>(text)) return *value;
    state.DataError(std::string("Header \"") + key + "\" not read: \"" + text + "\" is not a whole number");
    return fallback;
}

void Player::ReadGameDay(LoadState& state) {
    const int64_t now = LocalNow();
    LastSaveUpdated = now;
    const std::string& last = state.profile.Get("last");
    // A profile without a save time, such as a new one, begins with a changed day.
    if (last.empty()) {
        LastSave = now;
        IsDateChanged = true;
        return;
    }
    // Stands in when the stored date can't be read. The span from now to now is less than a day,
    // so no new day is reported in that case.
    LastSave = now;
    if (auto binary = InvariantNumber::ParseInteger<int64_t>(last)) {
        try {
            LastSave = engine::BinaryDate::ToLocalTicks(*binary, engine::CalendarClock::Current());
        } catch (const std::exception& e) {
            state.DataError(std::string("Header \"last\" not read: ") + e.what());
        }
    }
    // More than a full day, so a calculation that throws counts as a new day, the same answer that
    // IsTimeReachedNow gives.
    float days = 1.1f;
    try {
        days = DaysSinceDayStart(LastSave, now, DateChangeHour);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Date Parse Error! ") + e.what(), this);
    }
    IsDateChanged = days >= 1.0f;
}

void Player::ReadParts(LoadState& state) {
    state.parts = Components;
    // Null is the starting value for each part. Both passes call a part with null as well, so
    // every part must accept it and fall back to its own defaults.
    state.texts.assign(state.parts.size(), nullptr);
    for (size_t i = 0; i < state.parts.size(); ++i) {
        PlayerStored* part = state.parts[i].Get();
        if (!part) continue;
        const std::string& text = state.profile.Get(part->GetNameShort());
        if (text.empty()) continue;
        try {
            state.texts[i] = JsonObject::FromJson(text);
        } catch (const std::exception& e) {
            state.DataError("Part \"" + part->GetNameFull() + "\" not read: " + e.what());
        }
    }
}

void Player::RunPass(LoadState& state, bool first) {
    LoadingPhase = first ? LoadPhase::BeforeDeserialize : LoadPhase::Deserialize;
    const std::string label =
        first ? "BeforeDeserialization error for component " : "Deserialization error for component ";
    for (size_t i = 0; i < state.parts.size(); ++i) {
        PlayerStored* part = state.parts[i].Get();
        if (!part) continue;
        // A throwing part is noted and the rest still run, so one damaged part doesn't hide faults
        // in the others.
        try {
            if (first)
                part->BeforeDeserialize(state.texts[i]);
            else
                part->Deserialize(state.texts[i]);
        } catch (...) {
            // Reading the name or the message of the exception can itself throw. The outer flag
            // then still makes the load fail, though errors may have no text.
            try {
                state.DataError(label + part->GetNameFull() + ": " + Extensions::CurrentExceptionText());
            } catch (...) {
                engine::Log::Error(label + part->GetNameFull() + ": Failed to read error message", this);
                state.failed = true;
            }
        }
    }
}

void Player::FinishLoad(LoadState& state) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // After a load from a backup the rotation would copy the unreadable text over the backup just read.
    if (state.firstLoad && state.unreadable.empty()) {
        // Slot 1 has to move before slot 0. Slots A, B, C become A, A, B; in the other order A
        // would fill all three. The first save of the run then replaces slot 0, and slot 1 keeps
        // the profile as it was at the start.
        if (store.HasKey(SlotKey(1))) store.SetString(SlotKey(2), store.GetString(SlotKey(1)));
        if (store.HasKey(SlotKey(0))) store.SetString(SlotKey(1), store.GetString(SlotKey(0)));
        store.Save();
    }
    const std::string socialId = ServerDataTransfer::UIDatServer();
    // Without an id at the server there is nowhere to upload to, and the load ends with the local
    // copy alone.
    if (!socialId.empty()) {
        StartRoutine(ServerDataTransfer::SaveDataOnServer(
            socialId, param,
            MessageArgs{{StoreParamName::userID, socialId}, {StoreParamName::Level, InvariantNumber::Format(_level)}}));
    }
}

// ---- report, repair and slots ----

void Player::ShowReportDialog(const std::string& message, bool useBackup) {
    // The text is captured by value, because the dialog is answered after the load state it came
    // from is gone.
    UIDialog::ShowQueued(
        Language::Get("Error"), Language::Get("LoadError"),
        {std::make_shared<UIDialogButton::ButtonBlue>(Language::Get("make_report"),
                                                      [message] { UISettingsInterface::MakeReport(message); }),
         std::make_shared<UIDialogButton::ButtonDefault>(Language::Get("fix"), [useBackup] { TryFix(useBackup); })});
}

void Player::TryFix(bool useBackup) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (useBackup) {
        const bool hadFirst = store.HasKey(SlotKey(0));
        // Kept before slot 0 is overwritten. Slots A, B, C become B, C, A, so the failed profile
        // ends as the oldest backup instead of being lost, and three repairs in a row bring back
        // the first order.
        const std::string oldFirst = store.GetString(SlotKey(0));
        if (store.HasKey(SlotKey(1))) store.SetString(SlotKey(0), store.GetString(SlotKey(1)));
        if (store.HasKey(SlotKey(2))) store.SetString(SlotKey(1), store.GetString(SlotKey(2)));
        // A missing slot 0 stays missing: the empty text would read as a deliberate reset to an empty profile.
        if (hadFirst)
            store.SetString(SlotKey(2), oldFirst);
        else
            store.DeleteKey(SlotKey(2));
        store.Save();
    }
    // Loads with no user id, so the own slots are read again after the shift and a further failure
    // shows the dialog anew.
    if (Player* current = Current()) current->Load(std::nullopt, false);
}

void Player::Delete() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Stores empty texts instead of removing the keys. The next load then finds slot 0 present but
    // empty and takes it as a reset. Copies under the ".bad" keys are left in place.
    for (int32_t slot = SavesCount - 1; slot >= 0; --slot)
        store.SetString(SlotKey(slot), "");
    store.Save();
}

void Player::DeleteFull() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Clears the whole preference store, the ".bad" copies and any other keys included. With no
    // slot key left, the next load starts a new profile.
    store.DeleteAll();
    store.Save();
}

std::vector<uint8_t> Player::ToByte(const std::string& ownerKey) const {
    // Packs param, which holds the texts of the last load or save; changes in the parts since then
    // are not in it.
    return zipLoader::getZip(ownerKey, param);
}

void Player::Print() const {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Reads the preference store, not the live parts or param, so the output can differ from the
    // player's present state.
    std::string text = "Level:" + InvariantNumber::Format(store.GetInt("lvl", 1));
    for (const auto& ref : Components) {
        if (!ref) continue;
        const std::string& key = ref->GetNameShort();
        text += "\n" + key + " : " + (store.HasKey(key) ? store.GetString(key) : std::string("null"));
    }
    engine::Log::Info(text, this);
}

// Describes the own player only and gives an empty text when there is none. A new profile is named
// before a reset, and a reset before the slot number, since a reset has a slot as well.
std::string Player::RunSummary() {
    const Player* own = Current();
    if (!own) return {};
    std::string text = "profile ";
    switch (own->LoadingPhase) {
        case LoadPhase::Success:
            if (own->IsNewProfile)
                text += "new";
            else if (own->LoadedReset)
                text += "reset";
            else if (own->LoadedSlot >= 0)
                text += "loaded from slot " + InvariantNumber::Format(own->LoadedSlot);
            else
                text += "loaded";
            break;
        case LoadPhase::Failed:
            text += "failed, saves refused";
            break;
        default:
            text += "still loading";
            break;
    }
    return text + (own->quitSaved_ ? ", quit save written" : ", no quit save");
}

std::string Player::GetSaveBlockerList() const {
    std::string lines;
    // Asks each named handler by itself, newest first, with a fresh flag. One that throws counts
    // as a blocker. The handlers really run here, so they must do nothing but answer; those
    // subscribed to CanSave directly have no name and aren't listed.
    for (auto it = namedVetoes_.rbegin(); it != namedVetoes_.rend(); ++it) {
        bool allowed = true;
        try {
            it->handler(allowed);
        } catch (...) {
            allowed = false;
        }
        if (!allowed) lines += "\n" + it->name;
    }
    return lines.empty() ? std::string() : "Save Blockers: " + lines;
}
