#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "world/IEntityView.h"
#include "world/views/ModeSwitcher.h"

// The market's marker of a waiting harvest reward: look 0 without one, look 1 with one. It keeps its authored
// look until the first harvest mode starts.
class EntityMarketView : public engine::Behaviour, public IEntityView {
public:
    engine::Ref<ModeSwitcher> modeSwitcher;

    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override;
    // Shows whether a reward waits, the whole look re-applied even when it stays the same.
    void CheckReward();

    static void Describe(engine::ClassBuilder<EntityMarketView>& c);

protected:
    void OnDestroy() override { Deinit(); }

private:
    Callback<void()>::Token harvestToken_;
};
