/*
 * Lists a production building's recipes as draggable cells and starts jobs from them. Open binds
 * the building, OnOpen subscribes to the class-wide drag events and fills the list, and OnClose
 * undoes both. Two paths lead to StartRecipe: the tap handler of a cell, and a drag, whose recipe
 * is remembered at the start and used if the release falls on the building. The tap list doubles
 * as the register of shown cells, used to remove handlers, find the dragged cell and refresh
 * counts.
 */
#include "screens/cells/UIProducerWindow.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "foundation/EntityData.h"
#include "gui/Language.h"
#include "player/ItemCraftData.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"

REGISTER_CLASS(UIProducerWindow, WindowBase)

void UIProducerWindow::Describe(engine::ClassBuilder<UIProducerWindow>& c) {
    c.Field("RecipeList", &UIProducerWindow::RecipeList)
        .Field("Title", &UIProducerWindow::Title)
        .Field("BuildingIcon", &UIProducerWindow::BuildingIcon);
}

bool UIProducerWindow::Open(EntityBase* entity) {
    auto* producer = dynamic_cast<EntityProducer*>(entity);
    if (!producer) return false;
    // The target is set before opening because ShowRecipes reads it from OnOpen. The old one is
    // kept so that a refused opening leaves the window bound as it was.
    const engine::Ref<EntityBase> before = target_[0];
    target_[0] = producer;
    // Refilling directly leaves the drag subscriptions made in OnOpen as they are.
    if (IsOpened()) {
        ShowRecipes();
        return true;
    }
    if (Open()) return true;
    target_[0] = before;
    return false;
}

std::span<const engine::Ref<EntityBase>> UIProducerWindow::GetTargets() const {
    // The length is 1 or 0, so a caller never meets an empty ref. The span views the member itself
    // and must not outlive the window.
    return {target_, target_[0] ? 1u : 0u};
}

EntityProducer* UIProducerWindow::Producer() const {
    return dynamic_cast<EntityProducer*>(target_[0].Get());
}

void UIProducerWindow::OnOpen() {
    WindowBase::OnOpen();
    // The callbacks hold a ref instead of the bare pointer, so a call that comes after the window
    // is gone does nothing.
    engine::Ref<UIProducerWindow> self(this);
    dragStart_ = DragItemPrefab::OnDragStart.Subscribe([self](int32_t id) {
        if (UIProducerWindow* window = self.Get()) window->DragStarted(id);
    });
    dragEnd_ = DragItemPrefab::OnDragEnd.Subscribe([self](int32_t id, bool cancelled) {
        if (UIProducerWindow* window = self.Get()) window->DragEnded(id, cancelled);
    });
    ShowRecipes();
}

void UIProducerWindow::OnClose() {
    DragItemPrefab::OnDragStart.Unsubscribe(dragStart_);
    DragItemPrefab::OnDragEnd.Unsubscribe(dragEnd_);
    dragged_ = nullptr;
    ForgetCells();
    WindowBase::OnClose();
}

void UIProducerWindow::ForgetCells() {
    // If the list hands a cell out again with its old handler still on, one tap would start two
    // jobs.
    for (auto& [cell, token] : taps_)
        if (DragItemPrefab* live = cell.Get()) live->RemoveOnTapCustom(token);
    taps_.clear();
}

void UIProducerWindow::ShowRecipes() {
    ForgetCells();
    // The pointer may lead into the settings of the building shown before.
    dragged_ = nullptr;
    EntityProducer* producer = Producer();
    const EntityData* definition = producer ? producer->GetEntityData() : nullptr;
    if (Title) Title->SetText(definition ? Language::Get(definition->engine::DataObject::Name()) : std::string());
    if (BuildingIcon)
        BuildingIcon->SetSprite(
            definition && !definition->Icon().empty() ? engine::RenderAssets::SpriteAt(definition->Icon()) : nullptr);
    if (!RecipeList) return;
    RecipeList->Clear();
    const ComponentJobQueueSettings* settings = producer && producer->jobs ? producer->jobs->Settings() : nullptr;
    if (!settings) return;
    const engine::Ref<UIProducerWindow> self(this);
    for (size_t i = 0; i < settings->RecipeList.size(); ++i) {
        auto* cell = RecipeList->GetItem<DragItemPrefab>(static_cast<int>(i), true);
        if (!cell) continue;
        // Dragged, the icon draws above every cell of the list.
        cell->DragParent = &Owner();
        // The cell gets the address of the element inside the settings, not a copy, so that vector
        // must not change while cells are shown. The -1 asks for the product instead of a
        // component.
        cell->Init(&settings->RecipeList[i], EntityCategory::None, true, -1);
        const auto token = cell->AddOnTapCustom([self](ItemPrefab* tapped) {
            auto* recipeCell = dynamic_cast<DragItemPrefab*>(tapped);
            UIProducerWindow* window = self.Get();
            if (window && recipeCell) window->StartRecipe(recipeCell->Recipe());
        });
        taps_.emplace_back(cell, token);
    }
}

bool UIProducerWindow::StartRecipe(const ItemCraftData* recipe) {
    EntityProducer* producer = Producer();
    if (!producer || !recipe) return false;
    const bool started = producer->StartJob(recipe);
    // The counts of the components changed.
    for (auto& [cell, token] : taps_)
        if (DragItemPrefab* live = cell.Get(); live && live->ActionOnDrag) live->ActionOnDrag();
    return started;
}

bool UIProducerWindow::IsOverBuilding(engine::Vector2 screen) const {
    const EntityProducer* producer = Producer();
    const EntityView* view = producer ? producer->ViewObject.Get() : nullptr;
    const engine::Camera* camera = GameCamera::CameraActive();
    if (!view || !camera) return false;
    // The ray may hit a part deep inside the view, so descent from the view's owner is tested, not
    // identity.
    const engine::Object* hit =
        GameCamera::GetScreenPointObject(camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), 0);
    return hit && hit->IsChildOf(view->Owner());
}

void UIProducerWindow::DragStarted(int32_t) {
    // The drag event is class-wide, and its item id cannot tell two recipes with the same product
    // apart, so the cell that reports itself as dragging is looked up. That needs the cell to be
    // marked before the event goes out. A drag from another window finds no cell here and leaves
    // null, so its end is ignored.
    dragged_ = nullptr;
    for (auto& [cell, token] : taps_) {
        const DragItemPrefab* live = cell.Get();
        if (live && live->IsDragging()) dragged_ = live->Recipe();
    }
}

void UIProducerWindow::DragEnded(int32_t, bool isCancelled) {
    // Cleared before the checks, so that a cancelled drag leaves nothing behind for the next one.
    const ItemCraftData* recipe = dragged_;
    dragged_ = nullptr;
    if (!recipe || isCancelled) return;
    const engine::Vector3 pointer = engine::Input::MousePosition();
    if (IsOverBuilding({pointer.x, pointer.y})) StartRecipe(recipe);
}
