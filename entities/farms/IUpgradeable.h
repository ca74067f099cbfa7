#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class IBonus;
class ItemData;

// The periods of a catch-up in ascending end; each runs from the end of the one before (the first from the
// farm's cycle start) to its own end, with its multipliers. An entry may also be a bonus held elsewhere, such
// as the farm's own.
using BonusTimetable = std::vector<std::shared_ptr<IBonus>>;

// What the farm rules need of a farm: the values the offers and income totals read, and the calls by which the
// rules drive its production and tell it of changed multipliers. The income farm implements it.
class IUpgradeable {
public:
    virtual ~IUpgradeable() = default;

    // The 16-bit entity id; farm-scoped upgrade levels are stored under it.
    virtual uint16_t ID() const = 0;
    virtual int32_t Tier() const = 0;
    // The purchase price.
    virtual double Price() const = 0;
    virtual double BaseIncome() const = 0;
    // Coins per cycle.
    virtual double TotalIncome() const = 0;
    virtual double IncomePerSecond() const = 0;
    virtual double CoinsCollected() const = 0;
    // A production cycle is running.
    virtual bool IsActive() const = 0;
    // The item produced, or none without a seed.
    virtual ItemData* Production() const = 0;

    // Tests the running cycle against the current quick tick.
    virtual void OnTick() = 0;
    // Credits the whole cycles that fit into the periods, from the farm's own cycle start. The periods are the
    // caller's and are not kept.
    virtual void SimulateProduction(const BonusTimetable& timetable) = 0;
    virtual void TimeSkip(int32_t seconds) = 0;
    virtual void OnTimeMultiplierChanged(float previous, float current) = 0;
    virtual void OnDropMultiplierChanged(double previous, double current) = 0;
    virtual void OnAutomatized() = 0;
};
