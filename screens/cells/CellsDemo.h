#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "gui/LanguageCode.h"
#include "player/Item.h"
#include "gui/controls/GUIList.h"
#include "screens/cells/UIProducerWindow.h"
#include "screens/hud/LanguageToggleButton.h"

// The cells demo: once its player has loaded, it raises the player to the level the demo shows, opens the
// producer window over the player's building, fills the requirement cells and lets the language buttons choose.
class CellsDemo : public engine::Behaviour {
public:
    int32_t PlayerLevel = 2;
    // The definition name of the building the window opens for.
    std::string Building = "sawmill";
    engine::Ref<UIProducerWindow> Window;
    // What the requirement cells ask for, one MarkedItemPrefab of the list each.
    engine::Ref<GUIList> RequirementList;
    std::vector<Item> Requirements;
    std::vector<engine::Ref<LanguageToggleButton>> Languages;

    void Choose(LanguageCode code);

    static void Describe(engine::ClassBuilder<CellsDemo>& c);

protected:
    void Start() override;

private:
    engine::Routine SetUp();
};
