/*
 * Turns the number of upgradeable farms into cars on the road and follows game events to keep that
 * number current. Awake hides the cars and subscribes; recipe, load and reward events lead to
 * CheckCounts, which calls Show when the wanted number differs from activeCarsCount. A harvest
 * zeroes activeCarsCount, so the next count that wants cars sees a difference and brings them
 * back. The boiler event goes straight to the cars and leaves the counts alone.
 */
#include "world/walkers/CarsController.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "player/Player.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "world/walkers/CarsAnimator.h"
#include "world/walkers/UnitPathBehaviour.h"

REGISTER_CLASS(CarsController, engine::Behaviour)

void CarsController::Describe(engine::ClassBuilder<CarsController>& c) {
    c.Field("Animators", &CarsController::Animators)
        .Field("Path", &CarsController::Path)
        .Field("speed", &CarsController::speed)
        .Field("Show_1", &CarsController::Show_1)
        .Field("Show_2", &CarsController::Show_2);
}

CarsController::CarsController(const CarsController& other)
    : engine::Behaviour(other),
      Animators(other.Animators),
      Path(other.Path),
      speed(other.speed),
      Show_1(other.Show_1),
      Show_2(other.Show_2) {}

CarsController::~CarsController() {
    Unsubscribe();
}

void CarsController::Awake() {
    HideAll();
    boilerToken_ = UIBoilerOverlay::OnBoilerStart.Subscribe([this](bool started) { OnBoilerStart(started); });
    recipeToken_ = EntityFarm::OnGlobalRecipeSet.Subscribe([this](EntityFarm* farm) { CheckCounts(farm); });
    loadedToken_ = Player::OnAfterLoaded.Subscribe([this](Player*, bool) { CheckCounts(nullptr); });
    harvestToken_ = EntityMarket::OnHarvestModeStarted.Subscribe([this] { HideAll(); });
    rewardToken_ = EntityMarket::OnShowReward.Subscribe([this] { CheckCounts(nullptr); });
}

// A controller that is gone must not be called by the events after it.
void CarsController::OnDestroy() {
    Unsubscribe();
}

// Exchanging each token for an empty one lets both OnDestroy and the destructor call this: the
// second call hands over empty tokens.
void CarsController::Unsubscribe() {
    UIBoilerOverlay::OnBoilerStart.Unsubscribe(std::exchange(boilerToken_, {}));
    EntityFarm::OnGlobalRecipeSet.Unsubscribe(std::exchange(recipeToken_, {}));
    Player::OnAfterLoaded.Unsubscribe(std::exchange(loadedToken_, {}));
    EntityMarket::OnHarvestModeStarted.Unsubscribe(std::exchange(harvestToken_, {}));
    EntityMarket::OnShowReward.Unsubscribe(std::exchange(rewardToken_, {}));
}

void CarsController::CheckCounts(EntityFarm* /*farm*/) {
    const int32_t farms = EntityFarmSettings::ActiveUpgradeableCount();
    // The larger threshold is tested first. With 3 and 5, two farms want no car, four want one and
    // five want two.
    const int32_t wanted = farms >= Show_2 ? 2 : farms >= Show_1 ? 1 : 0;
    carsCount = wanted;
    if (wanted != activeCarsCount) Show();
}

void CarsController::Show() {
    if (carsCount == 0) HideAll();
    activeCarsCount = carsCount;
    ShowAll();
}

void CarsController::ShowAll() {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size;
    // the list's length caps the rest.
    const size_t active = std::min(static_cast<size_t>(std::max(0, activeCarsCount)), Animators.size());
    for (size_t i = 0; i < active; ++i) {
        CarsAnimator* car = Animators[i].Get();
        if (car && !car->IsMoving) car->Show();
    }
}

void CarsController::HideAll() {
    activeCarsCount = 0;
    for (const engine::Ref<CarsAnimator>& car : Animators)
        if (car) car->Hide();
}

void CarsController::OnBoilerStart(bool started) {
    for (size_t i = 0; i < Animators.size(); ++i) {
        CarsAnimator* car = Animators[i].Get();
        if (!car) continue;
        // The comparison is made in signed numbers, as activeCarsCount is signed.
        if (static_cast<int32_t>(i) < activeCarsCount && !started) {
            car->Show();
        } else {
            car->Hide();
        }
    }
}
