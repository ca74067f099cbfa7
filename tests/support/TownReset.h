#pragma once

#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/farms/EntityFarm.h"
#include "screens/UIBoilerOverlay.h"
#include "screens/UIRecipeSelector.h"
#include "world/views/EntityFarmView.h"

// The entities' and the registry's class-wide state as a run starts.
inline void ResetTownState() {
    EntityBase::OnEntityCreate.Clear();
    EntityBase::OnEntityDestroy.Clear();
    EntityBase::OnEntityVisibility.Clear();
    EntityBase::OnVisibilityConfirm.Clear();
    EntityBase::OnEntityDataChanged.Clear();
    EntitiesController::OnLoaded.Clear();
    EntitiesController::startRoutine.Reset();
    EntitiesController::showRoutine.Reset();
    EntitiesController::Loading = false;
}

// The farms' shared events, the farm view's mode, the boiler and the recipe selector as a run starts.
inline void ResetFarmState() {
    for (auto* event :
         {&EntityFarm::OnTotalIncomeChangedGlobal, &EntityFarm::OnGlobalProduceBegin,
          &EntityFarm::OnGlobalProduceFinish, &EntityFarm::OnGlobalRecipeSet, &EntityFarm::OnGlobalCoinsCollected})
        event->Clear();
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
    UIBoilerOverlay::ResetForTests();
    UIRecipeSelector::ResetForTests();
}
