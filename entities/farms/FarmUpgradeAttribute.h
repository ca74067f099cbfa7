#pragma once

// Marks a field that the farm upgrades change, for the people who author them. Nothing reads it while the game
// runs.
struct FarmUpgradeAttribute {};
