/*
 * Takes one opened lootbox from the closed chest to its dealt and flipped cards. The box itself
 * lives in LootboxController; this window tracks its progress in isOpened, itemIndexNow and
 * ctrlAnimation. Opening the window resets the first two, shows the chest and hides the close
 * button. A press then starts OpenUpAnimation, which deals the items one by one and makes the
 * cards clickable, and the close button returns once no card is left to flip. Leaving goes through
 * FinishLootbox, which plays the currency drops and closes the box in the controller.
 */
#include "screens/lootbox/LootboxesOpenedInterface.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "gui/GUIManager.h"
#include "player/DisplayType.h"
#include "player/Item.h"
#include "player/LootboxController.h"
#include "player/LootboxItem.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(LootboxesOpenedInterface, WindowBase)

void LootboxesOpenedInterface::Describe(engine::ClassBuilder<LootboxesOpenedInterface>& c) {
    c.Field("_closeButton", &LootboxesOpenedInterface::_closeButton)
        .Field("_openLootboxButton", &LootboxesOpenedInterface::_openLootboxButton)
        .Field("_boxParent", &LootboxesOpenedInterface::_boxParent)
        .Field("_cardsController", &LootboxesOpenedInterface::_cardsController)
        .Field("_lootboxesInterface", &LootboxesOpenedInterface::_lootboxesInterface)
        .Field("ambientSound", &LootboxesOpenedInterface::ambientSound)
        .Field("_timeTillCardAppearance", &LootboxesOpenedInterface::_timeTillCardAppearance)
        .Field("_timeBetweenCards", &LootboxesOpenedInterface::_timeBetweenCards);
    c.Annotate(SoundAttribute{"ambientSound"});
}

void LootboxesOpenedInterface::OnOpen() {
    // Without an opened box UpdateLootboxes has already gone back to the list, so nothing is wired
    // up here.
    if (!UpdateLootboxes()) return;
    if (UILootboxCardsController* cards = _cardsController.Get()) {
        cards->Clear();
        // Dropping the earlier subscription first keeps a flip from being reported twice if the
        // window opens again without a close in between.
        cards->OnCardsFlipped.Unsubscribe(flippedToken_);
        flippedToken_ = cards->OnCardsFlipped.Subscribe(
            [this](UILootboxCardFlipable* card, int32_t left) { UpdateCards(card, left); });
    }
    if (!_lootboxesInterface) _lootboxesInterface = GUIManager::GetWindow<LootboxesInterface>();
    if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { CloseAction(); });
    WindowBase::OnOpen();
}

bool LootboxesOpenedInterface::UpdateLootboxes() {
    LootboxItem* lootbox = LootboxController::OpenedLootbox();
    if (!lootbox) {
        LootboxWindow();
        return false;
    }
    // Both belong to a single box: isOpened lets one press through, and itemIndexNow counts the
    // items dealt so far.
    isOpened = false;
    itemIndexNow = 0;
    InstanceBox(lootbox->ChestVisualPrefab());
    if (UILootboxChest* chest = _currentBoxChest.Get())
        chest->UpdateBox(false, LootboxController::OpenedLootboxItemsCount());
    UpdateCloseButton(false);
    AddEventTrigger();
    return true;
}

void LootboxesOpenedInterface::LootboxWindow() {
    Close();
    // Looked up here as well, because UpdateLootboxes can lead here before OnOpen has done its own
    // lookup.
    if (!_lootboxesInterface) _lootboxesInterface = GUIManager::GetWindow<LootboxesInterface>();
    if (LootboxesInterface* list = _lootboxesInterface.Get()) list->Open();
}

void LootboxesOpenedInterface::InstanceBox(engine::Object* chestTemplate) {
    if (!chestTemplate) return;
    const std::string& name = chestTemplate->Name();
    // Chests are kept by template name and reused, so two different templates must not share a
    // name.
    if (auto known = chestInstances.find(name); known != chestInstances.end()) {
        _currentBoxChest = known->second;
        if (UILootboxChest* chest = _currentBoxChest.Get()) chest->Owner().SetActive(true);
        return;
    }
    engine::RectTransform* parent = _boxParent.Get();
    engine::Object* copy = engine::Object::Instantiate(*chestTemplate, parent ? &parent->Owner() : nullptr);
    copy->SetName(name);
    if (parent) {
        copy->GetTransform().SetPosition(parent->Owner().GetTransform().Position());
        copy->GetTransform().SetRotation(parent->Owner().GetTransform().Rotation());
    }
    _currentBoxChest = copy->GetComponent<UILootboxChest>();
    // Stored even when the component is missing: a later box with this template then finds the
    // empty entry and goes on without a chest, instead of copying and logging again.
    chestInstances[name] = _currentBoxChest;
    if (!_currentBoxChest) {
        engine::Log::Error("The chest '" + copy->Name() + "' has no UILootboxChest component");
        engine::DestroyNow(copy);
        return;
    }
    copy->SetActive(true);
}

void LootboxesOpenedInterface::UpdateCloseButton(bool enabled) {
    if (engine::Button* close = _closeButton.Get()) close->Owner().SetActive(enabled);
}

void LootboxesOpenedInterface::AddEventTrigger() {
    engine::RectTransform* area = _openLootboxButton.Get();
    // The trigger stays on the area after the window closes, so it is added only once; a second
    // one would call the handler twice per press.
    if (!area || _openLootboxTrigger) return;
    engine::EventTrigger* trigger = area->Owner().AddComponent<engine::EventTrigger>();
    _openLootboxTrigger = trigger;
    trigger->Triggers().reserve(2);
    AddEntry(*trigger, engine::EventTrigger::EventKind::PointerDown, [this] { OnPointerDownDelegate(); });
}

void LootboxesOpenedInterface::AddEntry(engine::EventTrigger& trigger, engine::EventTrigger::EventKind kind,
                                        std::function<void()> action) {
    trigger.Add(kind).AddListener(std::move(action));
}

void LootboxesOpenedInterface::OnPointerDownDelegate() {
    // A press, not a release, opens the chest, and only once per box.
    if (!LootboxController::LootboxIsOpened() || ctrlAnimation.IsRunning() || isOpened) return;
    isOpened = true;
    ctrlAnimation = StartRoutine(OpenUpAnimation());
}

// Deals the box in timed steps. With three items the chest is told 3, then 2, 1 and 0, and is
// clicked four times: once to open and once per card. The pause between cards comes after the
// first two only. References to the chest and the cards are read again after each wait, since
// either may be gone by then.
engine::Routine LootboxesOpenedInterface::OpenUpAnimation() {
    const int32_t count = LootboxController::OpenedLootboxItemsCount();
    if (UILootboxChest* chest = _currentBoxChest.Get()) {
        chest->UpdateBox(true, count);
        chest->Click();
    }
    co_await engine::Wait::Seconds(_timeTillCardAppearance);

    // The handle holds one sound, so the old one is stopped before it is overwritten.
    SoundManager::Stop(ambient_);
    ambient_ = SoundManager::Play(ambientSound);
    UILootboxCardsController* cards = _cardsController.Get();
    if (cards) cards->SetCount(count);
    // The dealing loop does not run for an empty box, so the chest is told here that nothing is
    // left.
    if (count <= 0) {
        if (UILootboxChest* chest = _currentBoxChest.Get()) chest->UpdateBox(true, 0);
    }
    for (int32_t left = count; left > 0;) {
        // Asked for again on every pass, since the box may have been closed during the wait.
        // Missing items, or fewer than were counted, end the dealing early.
        const std::optional<std::vector<Item>>& items = LootboxController::OpenedLootboxItems();
        if (!items || itemIndexNow >= static_cast<int32_t>(items->size())) break;
        if ((cards = _cardsController.Get())) cards->AddItem((*items)[static_cast<size_t>(itemIndexNow)]);
        // Kept in a member because FinishLootbox needs to know which items got as far as a card,
        // even when the window closes in the middle of the dealing.
        ++itemIndexNow;
        left = count - itemIndexNow;
        if (UILootboxChest* chest = _currentBoxChest.Get()) {
            chest->UpdateBox(true, left);
            chest->Click();
        }
        if (left > 0) co_await engine::Wait::Seconds(_timeBetweenCards);
    }

    cards = _cardsController.Get();
    // The last card is halfway through its flight by then.
    co_await engine::Wait::Seconds(cards ? cards->ShowTime() * 0.5f : 0.0f);
    // Flipping starts only after the dealing loop has ended.
    if ((cards = _cardsController.Get())) cards->SetCardsClickable(true);
    ctrlAnimation.Reset();
    // No flip would ever come for a box that dealt nothing.
    if (!cards || cards->CardsLeft() == 0) UpdateCloseButton(true);
}

void LootboxesOpenedInterface::UpdateCards(UILootboxCardFlipable* /*card*/, int32_t cardsLeft) {
    // The usual way to the close button; the end of OpenUpAnimation covers the case in which no
    // card is left to flip.
    if (cardsLeft == 0) UpdateCloseButton(true);
}

// LootboxesInterface hands this object to LootboxController as the source before it opens or buys
// a box; it is null when no box parent is bound.
engine::Object* LootboxesOpenedInterface::GetSourceObject() const {
    const engine::RectTransform* parent = _boxParent.Get();
    return parent ? &parent->Owner() : nullptr;
}

void LootboxesOpenedInterface::CloseAction() {
    // Finished before the window closes, so that OnClose finds no open box and does not play the
    // drops a second time.
    FinishLootbox();
    LootboxWindow();
}

void LootboxesOpenedInterface::FinishLootbox() {
    const std::optional<std::vector<Item>>& won = LootboxController::OpenedLootboxItems();
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    if (won && items) {
        // A copy: the drops may start a frame of their own before the box is closed.
        const std::vector<Item> list = *won;
        const UILootboxCardsController* cards = _cardsController.Get();
        for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
            const Item& item = list[static_cast<size_t>(i)];
            const ItemData* data = item.Data();
            const std::shared_ptr<ItemCategorySettings> category = data ? data->Settings() : nullptr;
            // Only currency gets a drop effect; other items and those without data or settings are
            // passed over.
            if (!category || !category->IsCurrency) continue;
            // An item dealt no card (the sequence cut short, or more items than slots) flies from the default place.
            UILootboxCardFlipable* card = cards && i < itemIndexNow ? cards->GetCard(i) : nullptr;
            items->EffectPlay(item.id(), item.Count(), card ? &card->Owner() : nullptr, DisplayType::Drop, false);
        }
    }
    // Runs even without a player or items, and comes last because the list above is read from the
    // opened box.
    LootboxController::CloseLootbox();
}

void LootboxesOpenedInterface::OnClose() {
    SoundManager::Stop(ambient_);
    ambient_ = {};
    // The dealing stops before the box is finished, so that no further card is dealt from a closed
    // box.
    if (ctrlAnimation) StopRoutine(ctrlAnimation);
    ctrlAnimation.Reset();
    // The back key and close-all finish the box as the close button does: left open, no other box could open.
    if (LootboxController::LootboxIsOpened()) FinishLootbox();
    if (UILootboxCardsController* cards = _cardsController.Get()) cards->OnCardsFlipped.Unsubscribe(flippedToken_);
    flippedToken_ = {};
    if (engine::Button* close = _closeButton.Get()) close->OnClick().RemoveAllListeners();
    // Hidden, not destroyed: chestInstances keeps it for the next box of the same kind.
    if (UILootboxChest* chest = _currentBoxChest.Get()) chest->Owner().SetActive(false);
    WindowBase::OnClose();
}
