#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/ITargetedWindow.h"
#include "gui/windows/ItemPrefab.h"
#include "gui/windows/WindowBase.h"
#include "screens/cells/DragItemPrefab.h"

class EntityBase;
class EntityProducer;
class ItemCraftData;

// The window of a production building: its recipes as cells, greyed with the level they need while locked. A
// press on a recipe, or a drag of it onto the building, starts a job of that recipe.
class UIProducerWindow : public WindowBase, public ITargetedWindow {
public:
    // The recipe cells, DragItemPrefabs.
    engine::Ref<GUIList> RecipeList;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::UIImage> BuildingIcon;

    using WindowBase::Open;
    // Only a production building opens the window; an open window turns to the new building.
    bool Open(EntityBase* entity) override;
    std::span<const engine::Ref<EntityBase>> GetTargets() const override;

    EntityProducer* Producer() const;
    // A job of the recipe at the building, as the building starts any.
    bool StartRecipe(const ItemCraftData* recipe);
    // Whether the building's view is under that screen point.
    bool IsOverBuilding(engine::Vector2 screen) const;

    static void Describe(engine::ClassBuilder<UIProducerWindow>& c);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowRecipes();
    void ForgetCells();
    void DragStarted(int32_t itemId);
    void DragEnded(int32_t itemId, bool isCancelled);

    engine::Ref<EntityBase> target_[1];
    std::vector<std::pair<engine::Ref<DragItemPrefab>, ItemPrefab::TapHandler::Token>> taps_;
    // The recipe whose icon is being dragged out of this window.
    const ItemCraftData* dragged_ = nullptr;
    Callback<DragItemPrefab::DragStarDelegate>::Token dragStart_;
    Callback<DragItemPrefab::DragEndDelegate>::Token dragEnd_;
};
