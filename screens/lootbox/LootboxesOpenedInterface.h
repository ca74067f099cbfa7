#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"
#include "screens/lootbox/UILootboxCardsController.h"
#include "screens/lootbox/UILootboxChest.h"

class LootboxesInterface;

// The window in which an opened lootbox shows its chest. A press on the chest deals the won items as cards, one
// after another; once every dealt card is turned over the close button shows. However the window closes, the box
// is finished: its coins and other currencies fly from their cards to the HUD and the box is closed, so that the
// next one can open.
class LootboxesOpenedInterface : public WindowBase {
public:
    engine::Ref<engine::Button> _closeButton;
    // The area the player presses to open the chest, and the trigger added to it at the first opening.
    engine::Ref<engine::RectTransform> _openLootboxButton;
    engine::Ref<engine::EventTrigger> _openLootboxTrigger;
    // Holds the chests; the box's goods name it as their origin.
    engine::Ref<engine::RectTransform> _boxParent;
    engine::Ref<UILootboxChest> _currentBoxChest;
    engine::Ref<UILootboxCardsController> _cardsController;
    // Taken from the window manager when the content leaves it unbound.
    engine::Ref<LootboxesInterface> _lootboxesInterface;
    std::string ambientSound = "sparkles_loop";
    // The next won item to deal.
    int32_t itemIndexNow = 0;
    // The chest was pressed for this box.
    bool isOpened = false;
    float _timeTillCardAppearance = 1.2f;
    float _timeBetweenCards = 0.3f;
    // One chest per template name; an entry stays empty for a template that has no chest.
    std::map<std::string, engine::Ref<UILootboxChest>> chestInstances;
    engine::RoutineHandle ctrlAnimation;

    static LootboxesOpenedInterface* instance() { return GetElement<LootboxesOpenedInterface>(); }

    // False, back in the list, when no box is open.
    bool UpdateLootboxes();
    void LootboxWindow();
    void InstanceBox(engine::Object* chestTemplate);
    void UpdateCloseButton(bool enabled);
    void AddEventTrigger();
    static void AddEntry(engine::EventTrigger& trigger, engine::EventTrigger::EventKind kind,
                         std::function<void()> action);
    void OnPointerDownDelegate();
    engine::Routine OpenUpAnimation();
    void UpdateCards(UILootboxCardFlipable* card, int32_t cardsLeft);
    engine::Object* GetSourceObject() const;
    // The looping sparkle sound while it is held.
    engine::SoundHandle AmbientSound() const { return ambient_; }

    static void Describe(engine::ClassBuilder<LootboxesOpenedInterface>& c);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    // The close button: the box finished, and back to the list.
    void CloseAction();
    // The won currencies fly from their cards, last first, and the box closes.
    void FinishLootbox();

    engine::SoundHandle ambient_;
    Callback<void(UILootboxCardFlipable*, int32_t)>::Token flippedToken_;
};
