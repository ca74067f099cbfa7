#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "gui/windows/ItemPrefab.h"

// The cell of a requirement (owned over needed) that shows a mark, with its little tweens, once the player owns
// what it asks for.
class MarkedItemPrefab : public ItemPrefab {
public:
    engine::Ref<engine::Object> Mark;
    // Held still until the delay given to the requirement's set-up has passed.
    engine::Ref<engine::Animator> Anims;
    // Every tween under the cell, inactive ones too, gathered at creation.
    std::vector<engine::Ref<engine::Tween>> tweeners;

    // Every set-up comes through here, so a cell handed out again never keeps the mark of its last use.
    void Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) override;
    void Init(const ItemData* entryData, double needed, double owned, bool isActive) override;
    void Init(const ItemData* entryData, double needed, double owned, float delay, bool isActive);
    using ItemPrefab::Init;

    void ShowMark(float delay);
    void PlayAnim();

    static void Describe(engine::ClassBuilder<MarkedItemPrefab>& c);

protected:
    void Awake() override;

private:
    engine::RoutineHandle playAnim_;
};
