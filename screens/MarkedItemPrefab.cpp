/*
 * Adds a check mark to the base item cell. Awake gathers the tweens below the mark, the entry form
 * of Init hides the mark, and the amounts form shows it and replays those tweens once enough is
 * owned.
 */
#include "screens/MarkedItemPrefab.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsRoutines.h"

REGISTER_CLASS(MarkedItemPrefab, ItemPrefab)

void MarkedItemPrefab::Describe(engine::ClassBuilder<MarkedItemPrefab>& c) {
    c.Field("Mark", &MarkedItemPrefab::Mark).Field("Anims", &MarkedItemPrefab::Anims);
}

void MarkedItemPrefab::Awake() {
    ItemPrefab::Awake();
    tweeners.clear();
    if (!Mark) return;
    std::vector<engine::Tween*> found;
    Mark->GetComponentsInChildren(found, true);
    for (engine::Tween* tween : found)
        tweeners.emplace_back(tween);
}

void MarkedItemPrefab::Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) {
    // This form carries no amounts to compare, so a mark left from an earlier use of the cell must
    // go.
    if (Mark) Mark->SetActive(false);
    ItemPrefab::Init(entry, color, text, isActive);
}

void MarkedItemPrefab::Init(const ItemData* entryData, double needed, double owned, bool isActive) {
    ItemPrefab::Init(entryData, needed, owned, isActive);
    // The restart is a routine on this cell, so it is started only while the cell is active in the
    // hierarchy.
    if (Anims && Owner().ActiveInHierarchy()) ExtensionsRoutines::StartCoroutine(*this, RestartAnims(), restart_);
    // Equal amounts are enough: needed 5 and owned 5 goes on to show the mark, while owned 4
    // returns here without touching it.
    if (owned < needed || !Mark) return;
    Mark->SetActive(true);
    for (const engine::Ref<engine::Tween>& tween : tweeners) {
        if (!tween) continue;
        // Rewound first, so a cell that is set up again plays its tweens from the start.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

engine::Routine MarkedItemPrefab::RestartAnims() {
    co_await engine::Wait::NextFrame();
    if (engine::Animator* anims = Anims.Get()) anims->Rebind();
}
