#pragma once

#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/ServerDataTransfer.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "screens/cards/UIRecipeSelector.h"
#include "scripting/tutorial/Tutorials.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "services/device/Network.h"
#include "visuals/SoundManager.h"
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

// The farms' and the market's shared events, the farm view's mode, the boiler and the recipe selector as a run starts.
inline void ResetFarmState() {
    for (auto* event :
         {&EntityFarm::OnTotalIncomeChangedGlobal, &EntityFarm::OnGlobalProduceBegin,
          &EntityFarm::OnGlobalProduceFinish, &EntityFarm::OnGlobalRecipeSet, &EntityFarm::OnGlobalCoinsCollected})
        event->Clear();
    for (auto* event : {&EntityMarket::OnHarvestModeStarted, &EntityMarket::OnShowReward, &EntityMarket::OnGetReward,
                        &EntityMarket::OnAddFarm, &EntityMarket::OnCancel, &EntityMarket::OnReset})
        event->Clear();
    EntityMarket::OnTimerStart.Clear();
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
    UIBoilerOverlay::ResetForTests();
    UIRecipeSelector::ResetForTests();
}

// The player's class-wide events, what the server, the social layer and the device bridge kept of the last run,
// the running tutorials with their registry, and the sound settings.
inline void ResetPlayerState() {
    Player::param.Clear();
    for (auto* event : {&Player::OnBeforeLoad, &Player::OnLoaded, &Player::OnAfterLoaded})
        event->Clear();
    Player::OnBeforeVersionChanged.Clear();
    Player::OnVersionChanged.Clear();
    for (auto* event : {&Player::OnSaved, &Player::OnLevelUp, &Player::OnLevelUpAnimation, &Player::OnActiveChanged})
        event->Clear();
    Player::NewBuildingListUpdate.Clear();
    Player::OnApplicationPaused.Clear();
    ServerDataTransfer::lastUID.clear();
    ServerDataTransfer::lastLoadedData.reset();
    ServerDataTransfer::profileURI.clear();
    NativeTools::quitRequests = 0;
    SocialManager::player.reset();
    SocialManager::friends.clear();
    SocialManager::SetId("");
    SocialManager::facebookLoggedIn = false;
    SocialManager::loginSucceeds = false;
    SocialManager::postedLevelUps.clear();
    SocialManager::groupPageOpenings = 0;
    NativeTools::ResetCache();
    NativeTools::lastOpenedURL.clear();
    Network::ResetForTests();
    Tutorials::ResetForTests();
    SoundManager::ResetForTests();
}

// The items' class-wide events and any item effect still held back.
inline void ResetItemsState() {
    PlayerItems::OnGlobalItemsUpdate.Clear();
    PlayerItems::ItemsUpdatedEventGlobal.Clear();
    PlayerItems::ItemUpdatedEventEndGlobal.Clear();
    PlayerItems::OnDeserialized.Clear();
    PlayerItems::Storage::OnStorageUpdate.Clear();
    while (PlayerItems::EffectDelayActive())
        PlayerItems::EffectDelayEnd();
}
