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
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/InvariantNumber.h"
#include "gui/windows/QuitWindow.h"
#include "gui/windows/WindowBackground.h"
#include "player/Player.h"
#include "player/Players.h"
#include "scripting/tasks/QuestReward.h"
#include "visuals/Materials.h"
#include "world/GameCamera.h"
#include "world/views/EntityFarmView.h"

REGISTER_CLASS(GUIManager, engine::Behaviour)

void GUIManager::Describe(engine::ClassBuilder<GUIManager>& c) {
    c.Field("CustomUIShader", &GUIManager::CustomUIShader).Field("canvasCamera", &GUIManager::canvasCamera);
}

engine::Camera* GUIManager::Camera() {
    GUIManager* manager = Instance();
    return manager ? manager->canvasCamera.Get() : nullptr;
}

bool GUIManager::isLandscape() {
    return engine::Screen::Width() > engine::Screen::Height();
}

// ---- start-up ----

void GUIManager::Awake() {
    if (instance_) return;
    instance_ = this;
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
        canvas->SetEnabled(false);
        sizeListener_ = canvas->SizeChanged().AddListener(
            [](engine::Vector2, engine::Vector2) { ExtensionsCallbacks::Execute(OnDimentionChangeGlobal); });
    }
    WindowBase::InitElements(this);
    co_await engine::Wait::Seconds(0.1f);
    if (engine::Canvas* c = canvas_.Get()) c->SetEnabled(true);
    ExtensionsCallbacks::Execute(OnDimentionChangeGlobal);
}

void GUIManager::OnEnable() {
    if (instance_ != this) return;
    engine::Ref<GUIManager> self(this);
    beforeLoadToken_ = Player::OnBeforeLoad.Subscribe([self](Player* player, bool firstLoad) {
        if (GUIManager* manager = self.Get()) manager->OnBeforeLoad(player, firstLoad);
    });
}

void GUIManager::OnDisable() {
    Player::OnBeforeLoad.Unsubscribe(beforeLoadToken_);
    beforeLoadToken_ = {};
}

void GUIManager::OnDestroy() {
    if (instance_ != this) return;
    if (engine::Canvas* canvas = canvas_.Get()) canvas->SizeChanged().RemoveListener(sizeListener_);
    // The queue, the registry and the hidden state belong to the scene's manager; a new scene starts without them.
    queue_.clear();
    uiBlockers.clear();
    WindowBase::ClearRegistry();
}

void GUIManager::OnBeforeLoad(Player* player, bool firstLoad) {
    if (!firstLoad && player && player == Player::Current()) CloseAllWindows(true);
    ResetGUIVisibility();
}

// ---- windows ----

void GUIManager::CloseAllWindows(bool forced) {
    ExtensionsCallbacks::Execute(CloseAllWindowsEvent);
    // By index from the end: a close may close or open others, and the list may shrink under the walk.
    for (size_t i = WindowBase::Opened.size(); i-- > 0;) {
        if (i >= WindowBase::Opened.size()) continue;
        WindowBase* window = WindowBase::Opened[i].Get();
        if (!window || !window->IsOpened()) continue;
        if (forced || !_WindowssHelper::IsManualCloseOnly(window->settings)) window->Close(false);
    }
    if (WindowBase::Opened.empty()) WindowBackground::Hide();
}

bool GUIManager::AnyWindowsOpened(bool ignorePopups, bool ignoreDrag, bool ignoreRestrictions) {
    if (!ignoreRestrictions && GameCamera::Has(GameCamera::currentRestrictions, GameCamera::Restrictions::UI))
        return true;
    if (!ignoreDrag && EntityFarmView::CurrentMode() != EntityFarmView::Mode::Normal) return true;
    for (size_t i = WindowBase::Opened.size(); i-- > 0;) {
        const WindowBase* window = WindowBase::Opened[i].Get();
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

bool GUIManager::IsWindowOpened(bool any, std::span<const engine::ClassInfo* const> types) {
    size_t counted = 0;
    for (const engine::ClassInfo* type : types) {
        if (!LastOpenedOf(type)) continue;
        if (any) return true;
        ++counted;
    }
    return counted == types.size();
}

WindowBase* GUIManager::GetOpened(std::span<const engine::ClassInfo* const> types) {
    for (const engine::ClassInfo* type : types)
        if (WindowBase* window = LastOpenedOf(type)) return window;
    return nullptr;
}

// ---- the main interface ----

void GUIManager::SetUIHidden(bool isHidden, engine::Trackable* owner, const std::vector<std::string>* remain) {
    if (!owner) owner = GameCamera::Instance();
    const bool wasHidden = IsUIHidden();
    std::erase_if(uiBlockers, [](const engine::Ref<engine::Trackable>& b) { return !b; });
    const auto it = std::find(uiBlockers.begin(), uiBlockers.end(), owner);
    if (isHidden) {
        if (it == uiBlockers.end() && owner) uiBlockers.emplace_back(owner);
    } else if (it != uiBlockers.end()) {
        uiBlockers.erase(it);
    }
    if (IsUIHidden() != wasHidden) ExtensionsCallbacks::Execute(OnUIVisibilityChanged, !IsUIHidden());
    static const std::vector<std::string> none;
    ExtensionsCallbacks::Execute(OnUIPartsUpdated, !isHidden, remain ? *remain : none);
}

void GUIManager::ResetGUIVisibility() {
    const bool wasHidden = IsUIHidden();
    uiBlockers.clear();
    if (wasHidden) ExtensionsCallbacks::Execute(OnUIVisibilityChanged, true);
}

void GUIManager::SetupRewardList(std::span<engine::Text* const> labels, std::span<engine::UIImage* const> icons,
                                 std::span<const QuestReward> rewards) {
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
        if (icon) icon->SetSprite(picture.empty() ? nullptr : engine::RenderAssets::SpriteAt(picture));
    }
}

void GUIManager::ToggleSpriteMode(std::span<engine::UIImage* const> images, std::string_view spriteMode) {
    for (engine::UIImage* image : images)
        if (image) image->SetMaterial(Materials::Swap(image->GetMaterial(), spriteMode));
}

// ---- per frame ----

void GUIManager::Update() {
    if (instance_ != this) return;
    if (engine::Input::GetKeyDown(engine::Input::Key::Back)) BackKey();
    RunQueue();
}

void GUIManager::BackKey() {
    if (AnyWindowsOpened(true, true, false)) {
        CloseAllWindows(false);
        return;
    }
    Player* shown = Player::Active();
    if (shown != Player::Current()) {
        if (Players* players = Players::Instance()) players->ReturnHome(true);
        return;
    }
    CloseAllWindows(false);
    QuitWindow::Show(true, "");
}

void GUIManager::CallInQueue(std::function<void()> action, bool ignoreDrag, bool ignorePopup, bool ignoreRestrictions) {
    if (!action) return;
    queue_.push_back({engine::Runtime::Current().Time().FrameCount(), std::move(action), ignoreDrag, ignorePopup,
                      ignoreRestrictions});
}

void GUIManager::RunQueue() {
    const int64_t frame = engine::Runtime::Current().Time().FrameCount();
    // The length is read again at every step: an action may queue others, and they are tried in the same walk.
    for (size_t i = 0; i < queue_.size();) {
        const Queued& entry = queue_[i];
        if (entry.frame >= frame || AnyWindowsOpened(entry.ignorePopup, entry.ignoreDrag, entry.ignoreRestrictions)) {
            ++i;
            continue;
        }
        std::function<void()> action = std::move(queue_[i].action);
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        action();
    }
}
