#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/WindowBase.h"

class EntityBase;
class EntityFarm;

// The seed chooser of a farm: one card per seed the farm grows. A seed the farm may grow closes the chooser on a
// press, buys the farm when it is still for sale and, once bought, sets the seed.
class UIRecipeSelector : public WindowBase {
public:
    // The cards, UIRecipeCards.
    engine::Ref<GUIList> RecipeList;

    // The registered chooser, or none.
    static UIRecipeSelector* instance() { return GetElement<UIRecipeSelector>(); }

    using WindowBase::Open;
    // Only a plain farm opens the chooser, and only when the window opens.
    bool Open(EntityBase* entity) override;
    void SetRecipeList(EntityFarm* farm);

    static void ResetForTests();

    static void Describe(engine::ClassBuilder<UIRecipeSelector>& c);

protected:
    // The list empties inside the opening, before the cards of the farm are dealt.
    void OnOpen() override;
};
