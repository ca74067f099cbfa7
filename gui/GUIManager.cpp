/*
 * Runs the scene's windows: it prepares them at start-up, links them to the player's entities,
 * closes and queries them, and holds queued actions back until nothing blocks them. The queries
 * and the close-all read WindowBase's static lists directly, so they need no manager object. Awake
 * claims the shared instance, and OnEnable, Update and OnDestroy test that claim before they act.
 * A queued action goes through CallInQueue, StartCheck, CheckQueue and WalkQueue, and each trigger
 * enters that path again at StartCheck. WalkQueue relies on IsBlocked, which rests on the same
 * AnyWindowsOpened test as the back key.
 */
#include "gui/GUIManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/EntityData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/InvariantNumber.h"
#include "gui/windows/QuitWindow.h"
#include "gui/windows/TableItem.h"
#include "gui/windows/WindowBackground.h"
#include "player/Player.h"
#include "player/Players.h"
#include "screens/tables/ItemTableController.h"
#include "scripting/tasks/QuestReward.h"
#include "visuals/Materials.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/views/EntityFarmView.h"

REGISTER_CLASS(GUIManager, engine::Behaviour)
REGISTER_ROOT_CLASS(GUIManager::GUILink)
REGISTER_CLASS(GUIManager::BehaviourLink, GUIManager::GUILink)
REGISTER_CLASS(GUIManager::EntityLink, GUIManager::GUILink)
REGISTER_CLASS(GUIManager::AdministrationLink, GUIManager::GUILink)
REGISTER_CLASS(GUIManager::ButtonLink, GUIManager::GUILink)

void GUIManager::Describe(engine::ClassBuilder<GUIManager>& c) {
    // The canvas is not among the described fields, because Init takes it from the manager's own
    // object.
    c.Field("CustomUIShader", &GUIManager::CustomUIShader)
        .Field("canvasCamera", &GUIManager::canvasCamera)
        .Field("BehaviourLinks", &GUIManager::BehaviourLinks)
        .Field("EntityLinks", &GUIManager::EntityLinks);
}

void GUIManager::GUILink::Describe(engine::ClassBuilder<GUILink>& c) {
    c.Field("Type", &GUILink::Type);
}
void GUIManager::BehaviourLink::Describe(engine::ClassBuilder<BehaviourLink>& c) {
    c.Field("Behaviour", &BehaviourLink::Behaviour);
}
void GUIManager::EntityLink::Describe(engine::ClassBuilder<EntityLink>& c) {
    c.Field("Entity", &EntityLink::Entity);
}
void GUIManager::AdministrationLink::Describe(engine::ClassBuilder<AdministrationLink>& c) {
    c.Field("Entity", &AdministrationLink::Entity);
}

engine::Camera* GUIManager::Camera() {
    GUIManager* manager = Instance();
    return manager ? manager->canvasCamera.Get() : nullptr;
}

// A square screen, say 1000 by 1000, counts as not landscape because the comparison is strict.
bool GUIManager::isLandscape() {
    return engine::Screen::Width() > engine::Screen::Height();
}

// ---- start-up ----

void GUIManager::Awake() {
    // A second manager stops here while the first one lives: it neither clears the registry nor
    // starts Init, and the instance tests in the other methods keep it passive.
    if (instance_) return;
    instance_ = this;
    // Must come before Init, whose InitElements call registers this scene's windows; clearing
    // afterwards would lose them.
    WindowBase::ClearRegistry();
    if (!CustomUIShader.empty()) {
        if (auto material = engine::RenderAssets::MaterialAt(CustomUIShader))
            engine::Graphic::SetDefaultMaterial(std::move(material));
        else
            engine::Log::Error("the interface material " + CustomUIShader + " did not load", this);
    }
    StartRoutine(Init());
}

engine::Routine GUIManager::Init() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    canvas_ = canvas;
    if (canvas) {
        // Hidden while the windows are set up, so that their brief activation does not show; the
        // second half of this routine turns the canvas on again.
        canvas->SetEnabled(false);
        // The token is kept so that OnDestroy can take the listener off the canvas.
        sizeListener_ = canvas->SizeChanged().AddListener(
            [](engine::Vector2, engine::Vector2) { ExtensionsCallbacks::Execute(OnDimentionChangeGlobal); });
    }
    WindowBase::InitElements(this);
    co_await engine::Wait::Seconds(0.1f);
    // The canvas is looked up again through the reference, since it may have been destroyed during
    // the wait and the local pointer from before would then dangle.
    if (engine::Canvas* c = canvas_.Get()) c->SetEnabled(true);
    // Raised by hand because listeners need the size once even if the canvas never changes it.
    ExtensionsCallbacks::Execute(OnDimentionChangeGlobal);
}

void GUIManager::OnEnable() {
    if (instance_ != this) return;
    // Entities that already exist are bound here, and those created later arrive through the
    // subscription below, so both halves are needed to cover them all.
    if (Player* own = Player::Current(); own && own->Entities) {
        for (const engine::Ref<EntityBase>& entity : own->Entities->GetEntities())
            BindEntity(entity.Get());
    }
    // The callbacks hold a reference that is tested on each call instead of a bare this pointer.
    engine::Ref<GUIManager> self(this);
    entityCreateToken_ = EntityBase::OnEntityCreate.Subscribe([self](EntityBase* entity) {
        if (GUIManager* manager = self.Get()) manager->BindEntity(entity);
    });
    tableItemToken_ = TableItem::OnClick.Subscribe(&GUIManager::OnTableItemClick);
    beforeLoadToken_ = Player::OnBeforeLoad.Subscribe([self](Player* player, bool firstLoad) {
        if (GUIManager* manager = self.Get()) manager->OnBeforeLoad(player, firstLoad);
    });
    // Entries queued while no manager could look at them.
    if (!windowOpen.empty()) {
        // Subscribing again also picks up the map that exists now, which may not have been there
        // when the entries were queued.
        SubscribeTriggers();
        StartCheck();
    }
}

void GUIManager::OnDisable() {
    EntityBase::OnEntityCreate.Unsubscribe(entityCreateToken_);
    // The token is emptied after use, so a later OnEnable starts from a clean state and a repeated
    // OnDisable has no old token to hand back.
    entityCreateToken_ = {};
    TableItem::OnClick.Unsubscribe(tableItemToken_);
    tableItemToken_ = {};
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    beforeLoadToken_ = {};
}

// ---- windows bound to entities ----

WindowBase* GUIManager::GUILink::Window(const char* what) const {
    WindowBase* window = GetWindow(Type.Type());
    if (!window) NotRegistered(what, Type.Type());
    return window;
}

bool GUIManager::GUILink::AssignWindow(EntityBase* entity) const {
    if (!IsMatched(entity)) return false;
    ComponentMapObjectData* data = entity->GetData<ComponentMapObjectData>();
    // True although nothing was bound: the answer means that the link matched, and BindEntity
    // stops at the first match.
    if (!data) return true;
    if (WindowBase* window = GetWindow(Type.Type())) {
        // The window and the entity are captured as references and resolved at the time of the
        // tap. If the window is gone by then, the tap opens nothing.
        engine::Ref<WindowBase> keep(window);
        engine::Ref<EntityBase> target(entity);
        data->OnSelectSecond.Subscribe([keep, target](bool isCurrent) {
            WindowBase* shown = keep.Get();
            if (isCurrent && shown) shown->Open(target.Get());
        });
    }
    return true;
}

bool GUIManager::GUILink::OpenWindow(EntityBase* entity, bool& opened) const {
    // Cleared first, so the caller never reads a result left by an earlier link when this one does
    // not match.
    opened = false;
    if (!IsMatched(entity)) return false;
    if (WindowBase* window = Window("OpenWindow")) opened = window->Open(entity);
    return true;
}

bool GUIManager::GUILink::OpenWindow() const {
    WindowBase* window = Window("OpenWindow");
    return window && window->Open();
}

bool GUIManager::BehaviourLink::IsMatched(const EntityBase* entity) const {
    const engine::ClassInfo* wanted = Behaviour.Type();
    // A link whose class does not resolve matches nothing, rather than everything.
    if (!entity || !wanted) return false;
    const engine::ClassInfo* own = engine::ClassRegistry::Global().ClassOfObject(*entity);
    return own && own->DerivesFrom(*wanted);
}

bool GUIManager::EntityLink::IsMatched(const EntityBase* entity) const {
    // The test of the link's own Entity matters: without it, a link with no definition set would
    // match an entity whose data is null as well.
    return entity && Entity && entity->GetEntityData() == Entity.Get();
}

bool GUIManager::AdministrationLink::IsMatched(const EntityBase* entity) const {
    return entity && Entity && entity->GetEntityData() == Entity.Get();
}

void GUIManager::BindEntity(EntityBase* entity) const {
    if (!entity || entity->Player() != Player::Current()) return;
    // The class links are tried before the definition links and the first match ends the search,
    // so an entity covered by both gets the window of the class link. OpenEntityInterface uses the
    // same order, and the two must stay in step.
    for (const BehaviourLink& link : BehaviourLinks)
        if (link.AssignWindow(entity)) return;
    for (const EntityLink& link : EntityLinks)
        if (link.AssignWindow(entity)) return;
}

bool GUIManager::OpenEntityInterface(EntityBase* entity) {
    GUIManager* manager = Instance();
    if (!manager) return false;
    bool opened = false;
    for (const BehaviourLink& link : manager->BehaviourLinks)
        if (link.OpenWindow(entity, opened)) return opened;
    for (const EntityLink& link : manager->EntityLinks)
        if (link.OpenWindow(entity, opened)) return opened;
    return false;
}

void GUIManager::OnTableItemClick(TableItem* item) {
    // Each step of the chain from item to table, view, entity and map data may be missing; the
    // null then carries through to the last test and the click does nothing.
    ItemTableController* table = item ? item->Owner.Get() : nullptr;
    EntityView* view = table ? table->GetComponent<EntityView>() : nullptr;
    EntityBase* entity = view ? view->Entity.Get() : nullptr;
    if (ComponentMapObjectData* data = entity ? entity->GetData<ComponentMapObjectData>() : nullptr)
        data->OnObjectSelect();
}

void GUIManager::OnDestroy() {
    if (instance_ != this) return;
    // The canvas is reached through its reference because it may already be gone when the manager
    // is destroyed.
    if (engine::Canvas* canvas = canvas_.Get()) canvas->SizeChanged().RemoveListener(sizeListener_);
    // The queue, the registry and the hidden state belong to the scene's manager; a new scene starts without them.
    windowOpen.clear();
    // These subscriptions are static and would outlive the manager, so they are dropped together
    // with the queue they serve.
    UnsubscribeTriggers();
    checkerRoutine.Reset();
    uiBlockers.clear();
    WindowBase::ClearRegistry();
}

void GUIManager::OnBeforeLoad(Player* player, bool firstLoad) {
    // Reloading the own player closes even the windows marked ManualCloseOnly. A first load or
    // another player's load leaves the windows alone, but the hidden state below is reset in every
    // case.
    if (!firstLoad && player && player == Player::Current()) CloseAllWindows(true);
    ResetGUIVisibility();
}

// ---- windows ----

void GUIManager::CloseAllWindows(bool forced) {
    ExtensionsCallbacks::Execute(CloseAllWindowsEvent);
    // By index from the end: a close may close or open others, and the list may shrink under the walk.
    for (size_t i = WindowBase::Opened.size(); i-- > 0;) {
        // With five windows open, if closing index 4 takes two more along, two remain: indices 3
        // and 2 are skipped here and the walk goes on at 1.
        if (i >= WindowBase::Opened.size()) continue;
        WindowBase* window = WindowBase::Opened[i].Get();
        if (!window || !window->IsOpened()) continue;
        if (forced || !_WindowssHelper::IsManualCloseOnly(window->settings)) window->Close(false);
    }
    // The background stays while a window remains, for example one that is ManualCloseOnly in an
    // unforced close.
    if (WindowBase::Opened.empty()) WindowBackground::Hide();
}

bool GUIManager::AnyWindowsOpened(bool ignorePopups, bool ignoreDrag, bool ignoreRestrictions) {
    if (!ignoreRestrictions && GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::UI))
        return true;
    if (!ignoreDrag && EntityFarmView::CurrentMode() != EntityFarmView::Mode::Normal) return true;
    for (size_t i = WindowBase::Opened.size(); i-- > 0;) {
        const WindowBase* window = WindowBase::Opened[i].Get();
        // Secondary windows do not count as busy, whatever the arguments; popups are left out only
        // on request.
        if (!window || HasAny(window->settings, WindowSettings::Secondary)) continue;
        if (ignorePopups && HasAny(window->settings, WindowSettings::Popup)) continue;
        return true;
    }
    return false;
}

std::vector<WindowBase*> GUIManager::GetWindows(const engine::ClassInfo* type) {
    std::vector<WindowBase*> found;
    if (!type) return found;
    const engine::ClassRegistry& classes = engine::ClassRegistry::Global();
    for (const engine::Ref<WindowBase>& ref : WindowBase::Registered()) {
        WindowBase* window = ref.Get();
        const engine::ClassInfo* own = window ? classes.ClassOfObject(*window) : nullptr;
        if (own && own->DerivesFrom(*type)) found.push_back(window);
    }
    return found;
}

namespace {
// The most recently opened open window that is an instance of the class.
WindowBase* LastOpenedOf(const engine::ClassInfo* type) {
    if (!type) return nullptr;
    const engine::ClassRegistry& classes = engine::ClassRegistry::Global();
    for (size_t i = WindowBase::Opened.size(); i-- > 0;) {
        WindowBase* window = WindowBase::Opened[i].Get();
        const engine::ClassInfo* own = window ? classes.ClassOfObject(*window) : nullptr;
        if (own && own->DerivesFrom(*type)) return window;
    }
    return nullptr;
}
}  // namespace

bool GUIManager::IsWindowOpened(const engine::ClassInfo* type) {
    return LastOpenedOf(type) != nullptr;
}

// A null class counts as not open. For three classes of which two have an open window, any returns
// true at the first hit, while the other mode counts 2 against 3 and answers false. With any and
// no hit the count stays 0, which gives false for a non-empty list.
bool GUIManager::IsWindowOpened(bool any, std::span<const engine::ClassInfo* const> types) {
    size_t counted = 0;
    for (const engine::ClassInfo* type : types) {
        if (!LastOpenedOf(type)) continue;
        if (any) return true;
        ++counted;
    }
    return counted == types.size();
}

// The order of the classes outranks the order of opening: for the list X, Y with both open, X is
// returned even if Y opened later.
WindowBase* GUIManager::GetOpened(std::span<const engine::ClassInfo* const> types) {
    for (const engine::ClassInfo* type : types)
        if (WindowBase* window = LastOpenedOf(type)) return window;
    return nullptr;
}

// ---- the main interface ----

void GUIManager::SetUIHidden(bool isHidden, engine::Trackable* owner, const std::vector<std::string>* remain) {
    if (!owner) owner = GameCamera::Instance();
    // Read before dead owners are purged. If the only owner has been destroyed, the list still
    // counts as hiding here, becomes empty below, and the change is announced by this call.
    const bool wasHidden = IsUIHidden();
    std::erase_if(uiBlockers, [](const engine::Ref<engine::Trackable>& b) { return !b; });
    const auto it = std::find(uiBlockers.begin(), uiBlockers.end(), owner);
    if (isHidden) {
        // An owner is entered once however often it hides, so a single release undoes it. With
        // owners A and B, releasing A leaves the interface hidden and raises no visibility event;
        // releasing B then raises it.
        if (it == uiBlockers.end() && owner) uiBlockers.emplace_back(owner);
    } else if (it != uiBlockers.end()) {
        uiBlockers.erase(it);
    }
    if (IsUIHidden() != wasHidden) ExtensionsCallbacks::Execute(OnUIVisibilityChanged, !IsUIHidden());
    static const std::vector<std::string> none;
    // Raised on every call, even when the overall visibility did not change, because the set of
    // remaining parts may differ.
    ExtensionsCallbacks::Execute(OnUIPartsUpdated, !isHidden, remain ? *remain : none);
}

// Drops all owners at once, so an owner that releases later finds no entry and causes no second
// visibility event.
void GUIManager::ResetGUIVisibility() {
    const bool wasHidden = IsUIHidden();
    uiBlockers.clear();
    if (wasHidden) ExtensionsCallbacks::Execute(OnUIVisibilityChanged, true);
}

void GUIManager::SetupRewardList(std::span<engine::Text* const> labels, std::span<engine::UIImage* const> icons,
                                 std::span<const QuestReward> rewards) {
    // The labels set the length. With three labels and two rewards, the third label and its icon
    // are switched off; rewards or icons beyond the last label are not touched.
    for (size_t i = 0; i < labels.size(); ++i) {
        const QuestReward* reward = i < rewards.size() ? &rewards[i] : nullptr;
        const bool visible = reward && reward->Visibility != QuestRewardVisibility::Hidden;
        engine::Text* label = labels[i];
        engine::UIImage* icon = i < icons.size() ? icons[i] : nullptr;
        if (label) label->Owner().SetActive(visible);
        if (icon) icon->Owner().SetActive(visible);
        if (!visible) continue;
        if (label) label->SetText(InvariantNumber::Format(reward->Count()));
        const std::string picture = reward->Icon();
        // An empty picture name clears the sprite, so a reused icon does not keep the picture of
        // an earlier reward.
        if (icon) icon->SetSprite(picture.empty() ? nullptr : engine::RenderAssets::SpriteAt(picture));
    }
}

void GUIManager::ToggleSpriteMode(std::span<engine::UIImage* const> images, SpriteMode spriteMode) {
    // The variant is derived from the material the image has now, so the caller need not remember
    // an original one.
    for (engine::UIImage* image : images)
        if (image) image->SetMaterial(Materials::Swap(image->GetMaterial(), spriteMode));
}

// ---- per frame ----

void GUIManager::Update() {
    if (instance_ != this) return;
    if (engine::Input::GetKeyDown(engine::Input::Key::Back)) BackKey();
}

void GUIManager::BackKey() {
    // Popups and the farm view's mode do not count here, but a camera restriction does: while it
    // holds, the key closes what may be closed and goes no further, neither home nor to the quit
    // window.
    if (AnyWindowsOpened(true, true, false)) {
        CloseAllWindows(false);
        return;
    }
    Player* shown = Player::Active();
    // While another player is shown, the key leads back to the own one; the quit window needs a
    // further press.
    if (shown != Player::Current()) {
        if (Players* players = Players::Instance()) players->ReturnHome(true);
        return;
    }
    // Popups were ignored by the test above and may still be open, so they are closed before the
    // quit window appears.
    CloseAllWindows(false);
    QuitWindow::Show(true, "");
}

// ---- deferred actions ----

void GUIManager::CallInQueue(std::function<void()> action, bool ignoreDrag, bool ignorePopup, bool ignoreRestrictions) {
    QueueElem entry;
    // Calling an empty std::function throws, so the wrapper turns an empty action into one that
    // does nothing.
    entry.Act = [action = std::move(action)] {
        if (action) action();
    };
    entry.IgnoreDrag = ignoreDrag;
    entry.IgnorePopup = ignorePopup;
    entry.IgnoreRestrictions = ignoreRestrictions;
    // Both marks are taken from the walk's state at this moment. An action queued from outside a
    // walk gets neither, one queued by an older entry gets the first, and one queued by an entry
    // that itself came from this walk gets both.
    entry.QueuedInWalk = walking_;
    entry.Deferred = runningQueuedInWalk_;
    windowOpen.push_back(std::move(entry));
    SubscribeTriggers();
    StartCheck();
}

void GUIManager::NotRegistered(const char* what, const engine::ClassInfo* type) {
    engine::Log::Error(std::string(what) + ": no window of class " + (type ? type->FullName() : "?") +
                       " is registered");
}

void GUIManager::StartCheck() {
    // A check the engine ended with its host (the manager deactivated or destroyed) no longer runs, and the
    // handle it left behind must not keep the next trigger from starting one.
    if (checkerRoutine.IsRunning()) return;
    checkerRoutine.Reset();
    // Without a manager the entries wait: the next manager to be enabled looks at them.
    checkerRoutine = StartRoutineSafe(Instance(), CheckQueue());
}

engine::Routine GUIManager::CheckQueue() {
    // Further triggers during this wait find the check running and start no other, so a burst of
    // closing windows leads to one walk.
    co_await engine::Wait::Seconds(0.05f);
    WalkQueue();
}

bool GUIManager::IsBlocked(const QueueElem& entry) {
    // The arguments are plain bools in a different order from CallInQueue's: popups come first
    // here, drag comes first there, and a swap would still compile. The restriction is left out of
    // this call and tested on its own below.
    return AnyWindowsOpened(entry.IgnorePopup, entry.IgnoreDrag, true) ||
           (!entry.IgnoreRestrictions &&
            GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::UI));
}

void GUIManager::WalkQueue() {
    // The length is read again at every step: an action may queue others, and they are tried in the same walk.
    // An action that keeps queueing itself again would make that walk endless, so what an action queued in this
    // walk queues in turn waits for the next look, which starts at once after this one.
    walking_ = true;
    // The index moves only past entries that stay. After an erase, the next entry has slid into
    // the same index and is tried there. Suppose A is queued beforehand and queues B, which queues
    // C: A and B run in this walk, and C is marked Deferred and left for the next.
    for (size_t i = 0; i < windowOpen.size();) {
        if (windowOpen[i].Deferred || IsBlocked(windowOpen[i])) {
            ++i;
            continue;
        }
        // Out of the queue before it runs, so that whatever it opens blocks the entry that moves up.
        std::function<void()> act = std::move(windowOpen[i].Act);
        // Read before the erase, after which this index belongs to another entry.
        runningQueuedInWalk_ = windowOpen[i].QueuedInWalk;
        windowOpen.erase(windowOpen.begin() + static_cast<std::ptrdiff_t>(i));
        // One failing action must not end the walk and leave the check marked as running for the rest of the run.
        try {
            act();
        } catch (...) {
            engine::Log::Error("A queued window action failed: " + ExtensionsCallbacks::CurrentExceptionText());
        }
        runningQueuedInWalk_ = false;
    }
    walking_ = false;
    bool deferred = false;
    for (QueueElem& entry : windowOpen) {
        deferred = deferred || entry.Deferred;
        // The marks describe this walk only. A Deferred mark left set would make every later walk
        // skip the entry.
        entry.QueuedInWalk = entry.Deferred = false;
    }
    // With nothing waiting, a closing window or a changed restriction need not start a check.
    if (windowOpen.empty()) UnsubscribeTriggers();
    // This code still runs inside the check that the handle stands for, so without the reset the
    // StartCheck below would see a running check and return, leaving deferred entries to wait for
    // some other trigger.
    checkerRoutine.Reset();
    if (deferred) StartCheck();
}

void GUIManager::SubscribeTriggers() {
    // CallInQueue comes here for every entry, so the old subscriptions go first; otherwise each
    // trigger would be held several times.
    UnsubscribeTriggers();
    windowClosedToken_ = OnWindowClosed().Subscribe([](WindowBase*) { StartCheck(); });
    restrictionsToken_ = GameCamera::OnUpdateRestrictions.Subscribe([] { StartCheck(); });
    // A scene without a map (a demo) holds the other two.
    if (Map* map = Map::instance()) {
        // Remembered because the token belongs to this map's event, and Map::instance() may answer
        // another map by the time of unsubscribing.
        deselectMap_ = map;
        deselectToken_ = map->onObjectDeselect.Subscribe([](MapObject*) { StartCheck(); });
    }
}

void GUIManager::UnsubscribeTriggers() {
    OnWindowClosed().Unsubscribe(windowClosedToken_);
    windowClosedToken_ = {};
    GameCamera::OnUpdateRestrictions.Unsubscribe(restrictionsToken_);
    restrictionsToken_ = {};
    // If the map has been destroyed, its event went with it and only the stored token needs
    // clearing.
    if (Map* map = deselectMap_.Get()) map->onObjectDeselect.Unsubscribe(deselectToken_);
    deselectMap_ = nullptr;
    deselectToken_ = {};
}
