#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "../player/ItemsFixture.h"
#include "engine/log/Log.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/farms/BonusSimulated.h"
#include "entities/farms/EntityFarmSettings.h"
#include "entities/farms/IUpgradeable.h"
#include "foundation/Clocks.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "tests/support/FarmRulesReset.h"

// A farm as the farm rules see it, writing down every call they make.
class ProbeFarm : public IUpgradeable {
public:
    uint16_t id = 2;
    int32_t tier = 1;
    double price = 100.0;
    double baseIncome = 10.0;
    double totalIncome = 10.0;
    double incomePerSecond = 1.0;
    double collected = 0.0;
    bool active = true;
    ItemData* production = nullptr;
    std::vector<std::string> calls;
    // The periods of the last catch-up, as they were at the call.
    std::vector<std::string> periods;
    // Where set, every call also goes here with the farm id in front, so the order across farms shows.
    std::vector<std::string>* shared = nullptr;

    uint16_t ID() const override { return id; }
    int32_t Tier() const override { return tier; }
    double Price() const override { return price; }
    double BaseIncome() const override { return baseIncome; }
    double TotalIncome() const override { return totalIncome; }
    double IncomePerSecond() const override { return incomePerSecond; }
    double CoinsCollected() const override { return collected; }
    bool IsActive() const override { return active; }
    ItemData* Production() const override { return production; }

    void OnTick() override { Note("tick"); }
    void SimulateProduction(const BonusTimetable& timetable) override {
        Note("simulate " + std::to_string(timetable.size()));
        periods.clear();
        for (const auto& period : timetable)
            periods.push_back(Period(*period));
    }
    // One period as "drop time end".
    static std::string Period(const IBonus& period) {
        return Number(period.FinalDropMultiplier()) + " " + Number(period.FinalTimeMultiplier()) + " " +
               std::to_string(period.QuickTimeEnd());
    }
    void TimeSkip(int32_t seconds) override { Note("skip " + std::to_string(seconds)); }
    void OnTimeMultiplierChanged(float previous, float current) override {
        Note("time " + Number(previous) + " " + Number(current));
    }
    void OnDropMultiplierChanged(double previous, double current) override {
        Note("drop " + Number(previous) + " " + Number(current));
    }
    void OnAutomatized() override { Note("automatized"); }

    static std::string Number(double value) { return InvariantNumber::Format(value); }

private:
    void Note(std::string call) {
        if (shared) shared->push_back(std::to_string(id) + " " + call);
        calls.push_back(std::move(call));
    }
};

// The same as an entity of the player's registry, so the rules find it among the town's farms.
class ProbeFarmEntity : public EntityBase, public ProbeFarm {
public:
    uint16_t ID() const override { return ProbeFarm::ID(); }
};

// The farm rules on a scene object of their own, over a player with the shipped items and no farms. The rules'
// class-wide state starts empty in every test.
class FarmRulesFixture : public ItemsFixture {
protected:
    static constexpr int32_t kCandy = 2, kPear = 6;

    FarmRulesFixture() { ResetRules(); }
    ~FarmRulesFixture() override {
        runtime.reset();
        ResetRules();
    }

    static void ResetRules() { ResetFarmRules(); }

    // The own player, loaded, with room for every item.
    Player* MakeOwnPlayer(std::vector<Item> defaults = {Item(kCoin, 100.0)}) {
        return MakeItemsPlayer({MakeStorage("main", 0, 99999), MakeStorage("cards", 7, 9999)}, std::move(defaults));
    }

    // The settings object wakes after `configure` has set its authored values.
    EntityFarmSettings* MakeRules(const std::function<void(EntityFarmSettings&)>& configure = {}) {
        engine::Object* object = engine::Object::Create("FarmRules");
        object->SetActive(false);
        auto* rules = object->AddComponent<EntityFarmSettings>();
        rules->SeedItem = kCandy;
        rules->RarityMask = 6;  // the "fruit" and "rare" tags
        if (configure) configure(*rules);
        object->SetActive(true);
        // The global values as a profile load leaves them.
        EntityFarmSettings::GlobalBonusesRecalculate(true);
        return rules;
    }

    static UpgradeList List(std::string name, int32_t tierMask, std::vector<Upgrade> steps, int32_t maxLevel = 100) {
        UpgradeList list;
        list.Name = std::move(name);
        list.TierMask = tierMask;
        list.MaxLevel = maxLevel;
        list.Currency = kCoin;
        list.List = std::move(steps);
        return list;
    }
    static Upgrade Step(int32_t level, BonusType type, std::string price, std::string multiplier = "1") {
        Upgrade step;
        step.Level = level;
        step.Type = type;
        step.Price.Formula(std::move(price));
        step.Multiplier.Formula(std::move(multiplier));
        return step;
    }

    // A farm entity in the own player's registry, in registry order.
    ProbeFarmEntity* AddFarmEntity(uint16_t id, int32_t tier, ItemData* production) {
        auto* farm = engine::DataObject::Create<ProbeFarmEntity>("Farm " + std::to_string(id));
        farm->id = id;
        farm->tier = tier;
        farm->production = production;
        Player::Current()->Entities->entities.emplace_back(farm);
        return farm;
    }

    static ItemData* ItemOf(int32_t id) { return Item::Get(id); }
    static std::string Names(const EntityFarmSettings::Offers& offers) {
        std::string text;
        for (const auto& offer : offers)
            text += (text.empty() ? "" : ", ") + offer->DisplayName() + "@" + std::to_string(offer->TargetID) + "=" +
                    InvariantNumber::Format(offer->Price.Count());
        return text;
    }
};
