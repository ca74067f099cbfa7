/*
 * Runs a construction site from the drag to the finished building. CreateDraggable gives the drag
 * two callbacks: accepting leads to BuildTimerStart, which takes payment, sets the site and queues
 * the job, and cancelling leads to PayDecline. When the state leaves PRODUCE the site is complete,
 * and a tap goes through OnSelect, any finishing price and DoOnSelect to BuiltEntity, directly or
 * by way of the tent's Build. CreateStatic and Deserialize join this path later on. The drag and
 * payment callbacks hold a Ref and test it, as the site may be gone by then.
 */
#include "entities/buildings/EntityBuilder.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "foundation/Clocks.h"
#include "foundation/EntityBuildData.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/Extensions.h"
#include "foundation/ExtensionsText.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "foundation/JSONHelper.h"
#include "gui/Bubbles.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "player/Item.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"

REGISTER_CLASS(EntityBuilder, EntityBase)

namespace {

// The bubble's key: showing and hiding must use the same one, or the bubble would not be found
// again.
constexpr const char* kWip = "wip";

bool IsCurrency(const ItemData* item) {
    const auto settings = item ? item->Settings() : nullptr;
    return settings && settings->IsCurrency;
}

}  // namespace

EntityBuilder::EntityBuilder() = default;
EntityBuilder::~EntityBuilder() = default;

// ---- state ----

void EntityBuilder::IsComplete(bool complete) {
    // Stored before the view check, so a site completed without a view remembers it and
    // OnViewEnable can catch up.
    isComplete = complete;
    if (!ViewObject) return;
    ShowBubbles();
    if (TentGenerator* tent = tentView.Get()) tent->RibbonVisible(complete);
}

void EntityBuilder::IsSet(bool set) {
    if (set == isSet) return;
    isSet = set;
    // Entity() looks the definition up by EntityID, so the id must be assigned before a site is
    // set.
    SetEntityData(set ? Entity() : nullptr);
}

EntityData* EntityBuilder::Entity() const {
    EntityDatabase* database = EntityDatabase::instance();
    return database ? (*database)[EntityID] : nullptr;
}

ComponentMapObjectData* EntityBuilder::MapData() const {
    return GetData<ComponentMapObjectData>();
}

::MapObject* EntityBuilder::MapObject() const {
    ComponentMapObjectData* data = MapData();
    return data ? data->mapObject.Get() : nullptr;
}

const ComponentMapObjectSettings* EntityBuilder::BuildingSettings() const {
    EntityData* building = Entity();
    return building ? building->GetSettings<ComponentMapObjectSettings>() : nullptr;
}

engine::Vector3 EntityBuilder::CellSize(const EntityData* building) {
    const auto* settings = building ? building->GetSettings<ComponentMapObjectSettings>() : nullptr;
    const engine::Vector3 size = settings ? settings->Size : engine::Vector3{};
    // A size of 1.2 by 2.0 takes 2 by 2 cells; without settings the result is zero.
    return {std::ceil(size.x), std::ceil(size.y), std::ceil(size.z)};
}

int32_t EntityBuilder::PackTime() const {
    // With no pack the time is 0, which BuildTimerStart takes as building at once.
    return Pack ? Pack->time : 0;
}

EntityData* EntityBuilder::DatabaseEntry() {
    if (EntityData* known = databaseEntry.Get()) return known;
    EntityDatabase* database = EntityDatabase::instance();
    const auto found = database ? database->GetByBehaviour<EntityBuilder>() : std::vector<engine::Ref<EntityData>>{};
    // The first match is used. A failed search is not remembered, so the next call looks again.
    if (found.empty() || !found.front()) {
        engine::Log::Error("Can't find object with EntityBuilder behaviour in the database!");
        return nullptr;
    }
    databaseEntry = found.front();
    return databaseEntry.Get();
}

// ---- binding ----

void EntityBuilder::ApplyEntity(EntityData* definition) {
    if (!definition) return;
    // Must come first: BuildingSettings and ApplyLogic find the building through this id.
    EntityID = definition->id;
    Pack = definition->GetPack(Player());
    if (const ComponentMapObjectSettings* settings = BuildingSettings()) {
        // The footprint is the building's, but the height is the tent's, since the tent is what
        // will stand there.
        if (ComponentMapObjectData* data = MapData())
            data->MapSize({settings->Size.x, settings->TentHeight(), settings->Size.z});
    }
    ApplyLogic();
}

void EntityBuilder::ApplyLogic() {
    const ComponentMapObjectSettings* settings = BuildingSettings();
    ComponentMapObjectData* data = MapData();
    // Both sides are needed, the building's settings to read from and the site's map data to write
    // to. Deserialize calls this without the resizing done in ApplyEntity.
    if (!settings || !data) return;
    data->ObjectType = settings->ObjectType;
    data->AreaMethod = settings->AreaMethod;
}

// ---- placing ----

// The hooks hold until any site is confirmed or declined; placing again while they hold keeps one of each.
void EntityBuilder::HoldDragHandlers() {
    // The tokens are static and shared by all sites. Overwriting them without unsubscribing would
    // leave old hooks that nothing could remove.
    ReleaseDragHandlers();
    cancelToken_ = Map::BeforeDragCancel.Subscribe(&EntityBuilder::TryCancel);
    endToken_ = Map::BeforeDragEnd.Subscribe(&EntityBuilder::NoConfirm);
    // This handler removes itself as well, while the event that called it is still running.
    releaseToken_ = OnGlobalConfirm.Subscribe([](EntityBuilder*, bool) { ReleaseDragHandlers(); });
}

void EntityBuilder::ReleaseDragHandlers() {
    Map::BeforeDragCancel.Unsubscribe(cancelToken_);
    Map::BeforeDragEnd.Unsubscribe(endToken_);
    OnGlobalConfirm.Unsubscribe(releaseToken_);
    cancelToken_ = {};
    endToken_ = {};
    releaseToken_ = {};
}

void EntityBuilder::NoConfirm(bool& showConfirm) {
    showConfirm = false;
}

void EntityBuilder::TryCancel(bool& allowed, bool failedToAccept) {
    // A UI restriction settles the matter first: the drag can't be cancelled, even with a window
    // open.
    if (GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::UI)) {
        allowed = false;
        return;
    }
    // A window over the map (popups aside) or another farm-view mode may always take the drag down with it; a drop
    // the map refused never cancels.
    if (GUIManager::AnyWindowsOpened(/*ignorePopups=*/true, /*ignoreDrag=*/false, /*ignoreRestrictions=*/true))
        allowed = true;
    // Comes last so that it overrides the permission just given. If none of the three tests
    // applies, allowed stays as the caller passed it.
    if (failedToAccept) allowed = false;
}

EntityBuilder* EntityBuilder::CreateDraggable(EntityData* definition, bool takeMoney) {
    EntityData* siteDefinition = DatabaseEntry();
    if (!siteDefinition || !definition) return nullptr;
    HoldDragHandlers();
    // Snapped with the size of the building, not of the site definition, so that the finished
    // building fits the grid.
    const engine::Vector3 point = Map::SnapToNavGrid(GameCamera::PointMouse(), CellSize(definition));
    auto* site = dynamic_cast<EntityBuilder*>(EntityBase::Create(siteDefinition, point));
    if (!site) return nullptr;
    site->ApplyEntity(definition);
    if (!site->Pack)
        engine::Log::Error("Object " + site->name() + " does not have a shop pack, yet was created!", site);
    // The site is not set yet, so ViewObjectInstantiate shows a copy of the building's prefab and
    // not the tent.
    site->ViewObjectCreate(definition);
    if (::MapObject* object = site->MapObject()) {
        engine::Ref<EntityBuilder> ref = site;
        object->StartDrag(
            [ref, takeMoney] {
                if (EntityBuilder* live = ref.Get()) live->BuildTimerStart(live->PackTime(), false, takeMoney);
            },
            [ref] {
                if (EntityBuilder* live = ref.Get()) live->PayDecline();
            });
    }
    // Announced last, when the pack, the view and the drag callbacks are already in place for the
    // listeners.
    Extensions::Execute(site->OnPlaced);
    Extensions::Execute(OnGlobalPlaced, site);
    return site;
}

EntityBuilder* EntityBuilder::CreateStatic(EntityData* definition, engine::Vector3 position, bool snap) {
    EntityData* siteDefinition = DatabaseEntry();
    if (!siteDefinition || !definition) return nullptr;
    if (snap) position = Map::SnapToNavGrid(position, CellSize(definition));
    auto* site = dynamic_cast<EntityBuilder*>(EntityBase::Create(siteDefinition, position));
    if (!site) return nullptr;
    site->ApplyEntity(definition);
    // Set before the view is created, so ViewObjectInstantiate makes the tent straight away.
    site->IsSet(true);
    if (!site->Pack) {
        engine::Log::Warning("Building entity that does not have a Shop Pack!", site);
        // The site owns this stand-by pack through madePack_, and Pack only points to it, so the
        // pack must live as long as the site does.
        site->madePack_ = std::make_unique<EntityBuildData>();
        site->madePack_->time = 1;
        site->madePack_->Item = ::Item(::Item::GemID(), 1.0);
        site->Pack = site->madePack_.get();
    }
    site->ViewObjectCreate();
    // A job of length 0, finished right away, completes the site through the queue's usual path.
    // No payment is taken and no confirm event is sent.
    if (site->jobs) {
        site->jobs->AddJob(0);
        site->jobs->DoCurrentJob();
    }
    return site;
}

// ---- confirming and paying ----

void EntityBuilder::BuildTimerStart(int32_t time, bool forced, bool takeMoney) {
    if (EntityID < 0) {
        engine::Log::Error("Can't start constuction. Entity is not assigned!", this);
        Destroy(false, true);
        return;
    }
    // Must stay ahead of TakeMoney, or a site that is already building could be charged a second
    // time.
    if (jobs && jobs->GetCurrentJob()) {
        engine::Log::Warning("Trying to set build timer even though it's already set.", this);
        return;
    }
    // Forced means the price has been paid: the Payment callback comes back here with it set, and
    // charging again would take the price twice. A false from TakeMoney only ends this call, as
    // Payment then decides how the site goes on.
    if (!forced && takeMoney && !TakeMoney()) return;
    if (takeMoney) {
        IsSet(true);
        if (time > 0) {
            // The view so far shows the dragged building. Now that the site is set, making the
            // view again brings up the tent.
            ViewObjectDestroy();
            ViewObjectCreate();
            if (jobs) jobs->AddJob(time);
            Extensions::Execute(OnConfirm, true);
            Extensions::Execute(OnGlobalConfirm, this, true);
            return;
        }
    } else {
        // Without a charge the building comes out of storage, and time is ignored: even with a
        // time of 60 no job is queued and the building is made at once.
        if (EntitiesController* registry = Controller.Get()) registry->RemoveEntityFromStorage(Entity());
        IsSet(true);
    }
    // The confirm events go out before BuiltEntity, which destroys the site they report on.
    Extensions::Execute(OnConfirm, true);
    Extensions::Execute(OnGlobalConfirm, this, true);
    BuiltEntity(false, true);
}

bool EntityBuilder::TakeMoney() {
    const ::Item price = Pack ? Pack->Item : ::Item(::Item::CoinID(), 0.0);
    ::Player* owner = Player();
    PlayerItems* items = owner ? owner->Items.Get() : nullptr;
    if (items && items->CanRemoveItem(&price)) {
        items->RemoveItem(&price, ViewGameObject(), DisplayType::Normal);
        return true;
    }
    // The player can't pay outright, so Payment takes over. Success enters BuildTimerStart again
    // as forced; refusal goes to PayDecline, which removes the site.
    engine::Ref<EntityBuilder> ref = this;
    Payment::Pay(
        &price,
        [ref] {
            if (EntityBuilder* live = ref.Get()) live->BuildTimerStart(live->PackTime(), true, true);
        },
        [ref] {
            if (EntityBuilder* live = ref.Get()) live->PayDecline();
        },
        ViewGameObject());
    return false;
}

void EntityBuilder::PayDecline() {
    Extensions::Execute(OnConfirm, false);
    Extensions::Execute(OnGlobalConfirm, this, false);
    // A site without build time would have been built on confirming, so the built listeners are
    // told of the failure too. With a time of 60 only the confirm listeners hear of it.
    if (!Pack || Pack->time == 0) {
        Extensions::Execute(OnBuilt, false);
        Extensions::Execute(OnGlobalBuilt, static_cast<EntityBase*>(this), false);
    }
    // A listener called above may already have destroyed the site.
    if (!IsDestroyed()) Destroy(false, true);
}

// ---- building ----

EntityState EntityBuilder::OnStateChanged(EntityState requested) {
    // Leaving PRODUCE means the building work is over, whichever state was asked for: a request
    // for STATIC then gives IDLE and a complete site. From other states the request passes
    // unchanged.
    if (requested != EntityState::PRODUCE && CurrentEntityState() == EntityState::PRODUCE) {
        IsComplete(true);
        return EntityState::IDLE;
    }
    return requested;
}

void EntityBuilder::BuildTimerComplete() {
    if (jobs) jobs->DoCurrentJob();
}

// ---- the view ----

engine::Object* EntityBuilder::ViewObjectInstantiate(EntityData* definition) {
    if (isSet) {
        engine::Object* tent = EntityBase::ViewObjectInstantiate(EntityDataActual());
        TentGenerator* generator = tent ? tent->GetComponentInChildren<TentGenerator>(true) : nullptr;
        // Assigned even when null, so a tent from an earlier view is never kept.
        tentView = generator;
        if (generator) {
            if (const ComponentMapObjectSettings* settings = BuildingSettings()) generator->Size(settings->WorldSize());
            if (ComponentMapObjectData* data = MapData()) {
                // One handler however often the tent is built again.
                data->OnSelectFirst.Unsubscribe(selectToken_);
                selectToken_ = data->OnSelectFirst.Subscribe([this](bool isCurrent) { return OnSelect(isCurrent); });
            }
            ShowBubbles();
        }
        return tent;
    }
    engine::Object* templ = definition ? definition->prefab.Get() : nullptr;
    engine::Object* holder = engine::Object::Create("root");
    // The holder is still inactive when returned; only the copy inside is switched on, after its
    // position is reset. Without a prefab the holder comes back empty.
    holder->SetActive(false);
    if (templ) {
        engine::Object* copy = engine::Object::Instantiate(*templ, holder);
        copy->GetTransform().SetPosition({});
        copy->SetActive(true);
    }
    return holder;
}

void EntityBuilder::OnViewEnable() {
    if (TentGenerator* tent = tentView.Get()) tent->RibbonVisible(isComplete);
    // The bubble node only exists once the view does, so a site that was complete before its view shows its
    // bubble here.
    ShowBubbles();
}

void EntityBuilder::OnViewDisable() {
    // From here on DoOnSelect finds no tent and makes the building itself.
    tentView = nullptr;
}

void EntityBuilder::ShowBubbles() {
    // The bubble stands for a finishing price still to be paid, so a pack without one neither
    // shows nor hides it.
    if (!Pack || Pack->FinalizePrice.empty()) return;
    engine::Object* node = BubbleNode();
    if (!node) return;
    if (isComplete) {
        Bubbles::ShowCustom(node, kWip, {Bubbles::BIcon(Icons::wip)});
    } else {
        Bubbles::Hide(node, kWip, 0.0f);
    }
}

// ---- unpacking ----

void EntityBuilder::ShowFinishDialog(const std::vector<::Item>& price, const ::Item* shortGood,
                                     std::function<void()> pay) {
    std::vector<UIDialog::Record> records;
    records.push_back(std::make_shared<UIDialog::ItemListBuy>(price, ExtensionsText::Localize("build_text")));
    // The video offers a single unit of the missing good, however many are lacking: 5 short still
    // offers 1.
    if (shortGood) records.push_back(std::make_shared<UIDialog::VideoButton>(::Item(shortGood->id(), 1.0), "build"));
    records.push_back(
        std::make_shared<UIDialogButton::ButtonDefault>(ExtensionsText::Localize("complete"), std::move(pay)));
    UIDialog::Show(ExtensionsText::Localize("build_title"), nullptr, std::move(records));
}

bool EntityBuilder::OnSelect(bool isCurrentPlayer) {
    // Only a complete site of the current player answers the tap; a site still building returns
    // false.
    if (!isCurrentPlayer || !isComplete) return false;
    if (!Pack || Pack->FinalizePrice.empty()) {
        DoOnSelect();
        return true;
    }
    const std::vector<::Item>& price = Pack->FinalizePrice;
    ::Player* current = ::Player::Current();
    PlayerItems* items = current ? current->Items.Get() : nullptr;
    const ::Item* shortGood = nullptr;
    for (const ::Item& entry : price) {
        // Currencies are skipped because the search is for a good to offer by video. With a price
        // of coins and 5 of a good, and 3 of that good owned, the good is picked. Without an
        // inventory the first good counts as missing.
        if (IsCurrency(entry.Data())) continue;
        if (!items || items->NotEnought(&entry) > 0) {
            shortGood = &entry;
            break;
        }
    }
    engine::Ref<EntityBuilder> ref = this;
    // The dialog can stay open after the site has gone, so the pack is read again through the Ref
    // when the button is pressed, not taken from the price reference above.
    auto pay = [ref] {
        EntityBuilder* live = ref.Get();
        if (!live || !live->Pack) return;
        // There is no decline handler: a refused payment leaves the site complete, ready for
        // another tap.
        Payment::Pay(
            &live->Pack->FinalizePrice,
            [ref] {
                if (EntityBuilder* site = ref.Get()) site->DoOnSelect();
            },
            nullptr, live->ViewGameObject());
    };
    ShowFinishDialog(price, shortGood, pay);
    return true;
}

void EntityBuilder::DoOnSelect() {
    if (engine::Object* node = BubbleNode()) Bubbles::Hide(node, kWip, 0.0f);
    // Without a tent nothing would open and build, so the building is made at once.
    const bool tentOpens = tentView.Get() != nullptr;
    // The tent's presence is read before this call, because a handler may clear the view or
    // destroy the site. With a tent, its handler opens it and the building follows in Build.
    if (OnFinalClick) Extensions::Execute(OnFinalClick);
    if (!tentOpens && !IsDestroyed()) BuiltEntity(false, true);
}

void EntityBuilder::SendCompleteEvent() {
    Extensions::Execute(OnGlobalUnpack, this);
    // The site listens for the first final click only, so a second tap while the tent opens does
    // not report the unpacking again.
    OnFinalClick.Unsubscribe(completeToken_);
    completeToken_ = {};
}

void EntityBuilder::Build() {
    // BuiltEntity is told to leave the opened tent in place, so its map object must stop taking
    // taps first.
    if (::MapObject* object = MapObject()) object->IsClickable(false);
    BuiltEntity(true, true);
}

void EntityBuilder::BuiltEntity(bool leaveObject, bool addRewards) {
    BuildTimerComplete();
    EntityData* definition = Entity();
    if (!definition) {
        engine::Log::Error("Entity with ID " + std::to_string(EntityID) + " does not exists. Can't build it", this);
        Destroy(false, true);
        return;
    }
    // Created while the site still exists, since the position, the registry and the flip are read
    // from it. The building's view comes only after the site is destroyed, so the two do not stand
    // in the same place.
    EntityBase* built = EntityBase::Create(definition, ViewObjectWorldPosition(), std::nullopt, Controller.Get());
    if (!built) return;
    // Any carried state is read in before OnBuild, so the building reacts to being built with that
    // state in place.
    if (JSONData) built->Deserialize(JSONData);
    built->OnBuild();
    ComponentMapObjectData* siteMap = MapData();
    if (ComponentMapObjectData* builtMap = built->GetData<ComponentMapObjectData>(); builtMap && siteMap)
        builtMap->IsFlipped(siteMap->IsFlipped());
    // Taken before Destroy as the starting point for the rewards. Being a Ref, it turns null if
    // the object goes.
    const engine::Ref<engine::Object> source = ViewGameObject();
    Destroy(false, !leaveObject);
    built->ViewObjectCreate();
    if (!Pack) {
        // Looked up once more because the build time and the rewards below depend on it; if it is
        // still null, no rewards are given.
        Pack = definition->GetPack(Player());
        engine::Log::Error(
            "ShopPack for " + definition->Name() + (Pack ? " is Null. Fixed." : " is Null. No other pack found"), this);
    }
    // Runs for a pack time of 0 but not for 60 with rewards: a building made without waiting is
    // selected, skipped to the end and deselected in one go.
    if (!Pack || Pack->time <= 0 || !addRewards) {
        ComponentMapObjectData* builtMap = built->GetData<ComponentMapObjectData>();
        if (::MapObject* object = builtMap ? builtMap->mapObject.Get() : nullptr) {
            object->Select();
            object->SelectSkipToEnd();
            object->Deselect();
        }
    }
    if (Pack && addRewards) {
        ::Player* current = ::Player::Current();
        if (PlayerItems* items = current ? current->Items.Get() : nullptr)
            items->AddItems(&Pack->Rewards, source.Get(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
    }
    Extensions::Execute(OnBuilt, true);
    Extensions::Execute(OnGlobalBuilt, built, true);
}

// ---- creation and loading ----

void EntityBuilder::Init() {
    EntityBase::Init();
    // Stays null if the definition has no job queue, so each use tests it.
    jobs = GetData<ComponentJobQueueData>();
    IsComplete(false);
    completeToken_ = OnFinalClick.Subscribe([this] { SendCompleteEvent(); });
}

JsonObjectPtr EntityBuilder::Serialize() {
    JsonObjectPtr json = EntityBase::Serialize();
    // Dropped only once the base has produced a record; if it returns none, the loaded state is
    // kept.
    if (json) JSONData = nullptr;
    return json;
}

bool EntityBuilder::Write(MiniJson::Writer& out) {
    // A site still being dragged, or one whose definition is gone, is left out of the save. The
    // test comes before the base writes anything, so no partial record is left.
    if (!isSet || !Entity()) return false;
    EntityBase::Write(out);
    out.Member("bld", EntityID);
    // A save hands the state it was loaded with on no further: the site's own record now stands for it.
    JSONData = nullptr;
    return true;
}

void EntityBuilder::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    EntityID = JSONHelper::Get<int32_t>(data, "bld", 0);
    // Completion is not saved but worked out: a site without a job is complete. The base call
    // above must come first, as it restores the queue.
    IsComplete(!(jobs && jobs->GotJob()));
    EntityData* building = Entity();
    if (!building) {
        // Building another definition in its place would hand the player a building never bought; the price
        // paid cannot be refunded, as the pack of a definition that is gone is unknown.
        engine::Log::Error("The building with ID " + std::to_string(EntityID) +
                               " of a construction site does not exist; the site is dropped",
                           this);
        dropAfterLoad_ = true;
        return;
    }
    // The pack is not saved either, only the id, so price, time and rewards follow the current
    // definition.
    Pack = building->GetPack(Player());
    IsSet(true);
    ApplyLogic();
}

void EntityBuilder::AfterDeserialize(const JsonObjectPtr& /*data*/) {
    // BuiltEntity reads any JSONData left here into the new building, so it is cleared to keep the
    // site's own record from being taken for the building's state.
    JSONData = nullptr;
    if (dropAfterLoad_ && !IsDestroyed()) Destroy(false, true);
}

// ---- ITent ----

Callback<void(bool)>::Token EntityBuilder::OnConfirmAdd(Callback<void(bool)>::Function handler) {
    return OnConfirm.Subscribe(std::move(handler));
}

void EntityBuilder::OnConfirmRemove(Callback<void(bool)>::Token token) {
    OnConfirm.Unsubscribe(token);
}

Callback<void()>::Token EntityBuilder::OnFinalClickAdd(Callback<void()>::Function handler) {
    return OnFinalClick.Subscribe(std::move(handler));
}

void EntityBuilder::OnFinalClickRemove(Callback<void()>::Token token) {
    OnFinalClick.Unsubscribe(token);
}

// ---- reminders ----

std::optional<std::vector<PushNotifications::Message>> EntityBuilder::PushMessage() {
    EntityJob* job = jobs ? jobs->GetCurrentJob() : nullptr;
    EntityData* building = Entity();
    // A reminder is sent only for a job that ends in the future, so the delay is above zero: an
    // end of 1000 at time 940 gives 60.
    if (!job || job->endingTime <= Clocks::time) return std::nullopt;
    const std::string name = building ? ExtensionsText::CapitalLocalize(building->Name()) : std::string();
    return std::vector<PushNotifications::Message>{
        PushNotifications::Message("build", job->endingTime - Clocks::time, "NOTIF_BUILD", {name})};
}
