#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "gui/windows/ItemPrefab.h"

// An item cell that shows a check mark, with its little tweens, once the player owns what it asks for.
class MarkedItemPrefab : public ItemPrefab {
public:
    engine::Ref<engine::Object> Mark;
    // Restarted one frame after each owned/needed set-up, so the cell's loop starts with the new look.
    engine::Ref<engine::Animator> Anims;
    // The tweens under the mark, collected at creation.
    std::vector<engine::Ref<engine::Tween>> tweeners;

    void Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) override;
    void Init(const ItemData* entryData, double needed, double owned, bool isActive) override;
    using ItemPrefab::Init;

    static void Describe(engine::ClassBuilder<MarkedItemPrefab>& c);

protected:
    void Awake() override;

private:
    engine::Routine RestartAnims();
    engine::RoutineHandle restart_;
};
