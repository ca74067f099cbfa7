/*
 * Prepares the demo in a routine started by Start. It waits for the player and the interface,
 * raises the level, fills the requirement cells, wires the language buttons and opens the producer
 * window last. Set-up and button presses both go through Choose, which keeps the buttons in step
 * with the language.
 */
#include "screens/cells/CellsDemo.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "entities/EntitiesController.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "screens/cells/MarkedItemPrefab.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(CellsDemo, engine::Behaviour)

namespace {

// Cell i is given i times this value: 0 for the first, 0.2 for the second, 0.4 for the third.
constexpr float kMarkStagger = 0.2f;

}  // namespace

void CellsDemo::Describe(engine::ClassBuilder<CellsDemo>& c) {
    c.Field("PlayerLevel", &CellsDemo::PlayerLevel)
        .Field("Building", &CellsDemo::Building)
        .Field("Window", &CellsDemo::Window)
        .Field("RequirementList", &CellsDemo::RequirementList)
        .Field("Requirements", &CellsDemo::Requirements)
        .Field("Languages", &CellsDemo::Languages);
}

void CellsDemo::Start() {
    StartRoutine(SetUp());
}

engine::Routine CellsDemo::SetUp() {
    // The windows register over the manager's first frames, and the player loads in phases.
    co_await engine::Wait::Until([] {
        // Looked up again on each check, because there may be no player when the wait begins. The
        // code after the wait relies on this test and uses the player without a null check.
        const Player* player = Player::Current();
        return player && player->Loaded() && GUIManager::Canvas() && !GUIManager::IsInitializing();
    });
    Player* player = Player::Current();
    // The level is raised but not lowered: with PlayerLevel 2, a player at 5 stays at 5.
    if (player->level() < PlayerLevel) player->level(PlayerLevel);
    PlayerItems* items = player->Items.Get();
    if (GUIList* list = RequirementList.Get()) {
        list->Clear();
        for (size_t i = 0; i < Requirements.size(); ++i) {
            const Item& need = Requirements[i];
            auto* cell = list->GetItem<MarkedItemPrefab>(static_cast<int>(i), true);
            const double owned = items ? items->ItemCount(need.id()) : 0.0;
            // Each mark pops a little after the one before.
            if (cell) cell->Init(need.Data(), need.Count(), owned, kMarkStagger * static_cast<float>(i), true);
        }
    }
    // The buttons keep this callback, so it holds a reference that can be tested rather than a
    // bare `this`.
    const engine::Ref<CellsDemo> self(this);
    for (const engine::Ref<LanguageToggleButton>& button : Languages)
        if (LanguageToggleButton* live = button.Get())
            live->OnPress = [self](LanguageCode code) {
                if (CellsDemo* demo = self.Get()) demo->Choose(code);
            };
    // Passing the current language switches nothing and just sets the buttons' first state.
    Choose(Language::CurrentLanguage());
    EntitiesController* town = player->Entities.Get();
    if (UIProducerWindow* window = Window.Get(); window && town) window->Open(town->GetEntity(Building));
}

void CellsDemo::Choose(LanguageCode code) {
    if (code != Language::CurrentLanguage()) Language::SwitchLanguage(code);
    // Compared with the language now in force rather than with `code`, so the buttons show what
    // the switch really led to.
    for (const engine::Ref<LanguageToggleButton>& button : Languages)
        if (LanguageToggleButton* live = button.Get()) live->SetActive(live->myLanguage == Language::CurrentLanguage());
}
