/*
 * Sets up a requirement cell and plays its mark in after a delay. The widest set-up stops the
 * release left over from the previous use, freezes the animator, schedules PlayAnim and, if enough
 * is owned, hands the same delay to ShowMark. ShowMark works on the tween list gathered in Awake,
 * so a cell has to be awake before its set-up for those tweens to play.
 */
#include "screens/cells/MarkedItemPrefab.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsRoutines.h"

REGISTER_CLASS(MarkedItemPrefab, ItemPrefab)

void MarkedItemPrefab::Describe(engine::ClassBuilder<MarkedItemPrefab>& c) {
    c.Field("Mark", &MarkedItemPrefab::Mark).Field("Anims", &MarkedItemPrefab::Anims);
}

void MarkedItemPrefab::Awake() {
    ItemPrefab::Awake();
    tweeners.clear();
    std::vector<engine::Tween*> found;
    Owner().GetComponentsInChildren(found, true);
    for (engine::Tween* tween : found) {
        tween->SetMethod(engine::Tween::Method::Linear);
        tweeners.emplace_back(tween);
    }
}

void MarkedItemPrefab::Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) {
    ItemPrefab::Init(entry, color, text, isActive);
    if (Mark) Mark->SetActive(false);
}

void MarkedItemPrefab::Init(const ItemData* entryData, double needed, double owned, bool isActive) {
    Init(entryData, needed, owned, 0.0f, isActive);
}

void MarkedItemPrefab::Init(const ItemData* entryData, double needed, double owned, float delay, bool isActive) {
    ItemPrefab::Init(entryData, needed, owned, isActive);
    // A release still waiting from the cell's last use would start the loop too early.
    ExtensionsRoutines::StopCoroutine(*this, playAnim_);
    if (engine::Animator* anims = Anims.Get()) {
        anims->SetSpeed(0.0f);
        playAnim_ = ExtensionsRoutines::CallTimeout(
            engine::Ref<engine::Behaviour>(this), [this] { PlayAnim(); }, delay);
    }
    // Equality counts as met: 5 owned of 5 needed shows the mark, 4 of 5 leaves it as the base
    // set-up left it.
    if (owned >= needed) ShowMark(delay);
}

void MarkedItemPrefab::ShowMark(float delay) {
    if (Mark) Mark->SetActive(true);
    const engine::TweenScale* swell = iconScaleTweener();
    for (const engine::Ref<engine::Tween>& ref : tweeners) {
        engine::Tween* tween = ref.Get();
        // The icon's own scale tween is left out, so showing the mark does not restart it.
        if (!tween || tween == swell) continue;
        tween->SetDelay(delay);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void MarkedItemPrefab::PlayAnim() {
    if (Anims) Anims->SetSpeed(1.0f);
}
