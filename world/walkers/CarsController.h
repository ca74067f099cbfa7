#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

class CarsAnimator;
class EntityFarm;
class Player;
class UnitPathBehaviour;

// The town's traffic: up to two decorative cars drive its road graph, one once the player runs a few farms and
// two once there are more. They keep out of the way while the boiler game runs and while the market harvests,
// and come back when a count finds enough farms again. Cars are not entities: nothing of them is saved.
class CarsController : public engine::Behaviour {
public:
    // The cars, in the order they are shown.
    std::vector<engine::Ref<CarsAnimator>> Animators;
    // The graph the cars drive.
    engine::Ref<UnitPathBehaviour> Path;
    // Units per second, for every car.
    float speed = 0.0f;
    // Upgradeable farms needed for one car, and for two.
    int32_t Show_1 = 3;
    int32_t Show_2 = 5;
    // The cars wanted at the last count.
    int32_t carsCount = 0;
    // The cars in use: the first ones of Animators.
    int32_t activeCarsCount = 0;

    CarsController() = default;
    // A copy takes what a template authors; its counts and subscriptions are its own.
    CarsController(const CarsController& other);
    ~CarsController() override;

    // Counts the farms and shows the cars when the wanted number changed; the farm is not looked at. A drop from
    // two cars to one leaves the second driving, uncounted.
    void CheckCounts(EntityFarm* farm);
    void Show();
    // Shows the cars in use that are not driving; a driving car goes on where it is.
    void ShowAll();
    void HideAll();

    static void Describe(engine::ClassBuilder<CarsController>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Hides the cars in use while the boiler game runs and restarts them after it; the others stay hidden.
    void OnBoilerStart(bool started);
    void Unsubscribe();

    Callback<void(bool)>::Token boilerToken_;
    Callback<void(EntityFarm*)>::Token recipeToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
    Callback<void()>::Token harvestToken_;
    Callback<void()>::Token rewardToken_;
};
