#pragma once

#include <string>

#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "player/PlayerItems.h"
#include "screens/hud/ResourceIndicator.h"

class MapObject;
class Player;

// A counter of one storage's fill. Whatever value the drop animation hands it, it shows what the storage holds;
// its icon is shown only while particles arrive and a little after.
class StorageIndicator : public ResourceIndicator {
public:
    std::string StorageTag;
    PlayerItems::Storage* targetStorage = nullptr;
    engine::RoutineHandle closeTimeoutRoutine;

    StorageIndicator() = default;
    StorageIndicator(const StorageIndicator& other);
    ~StorageIndicator() override;

    using ResourceIndicator::FinalPulse;
    using ResourceIndicator::SetTargetValue;
    void Init(const std::string& tag);
    void OnPlayerLoaded(Player* player, bool firstLoad);
    void OnStorageUpdate(PlayerItems::Storage* storage, MapObject* source);

    void AnimationStart() override;
    void AnimationEnd() override;
    void SetValue(double value) override;
    void SetTargetValue(double target, int32_t steps) override;
    void Pulse() override;
    void ColorTweenerOnFinished() override;
    void FinalPulse() override;

    static void Describe(engine::ClassBuilder<StorageIndicator>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    double StoredAmount() const;
    void Unsubscribe();
    void StopPendingHide();

    // The items the storage belongs to: a reload of the profile builds new storages.
    engine::Ref<PlayerItems> storageOwner_;
    Callback<void(PlayerItems::Storage*, MapObject*)>::Token storageToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
};
