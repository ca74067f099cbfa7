/*
 * Turns a level gained into a window with the level's number, its rewards and what it brings. The
 * level-up event, subscribed in Awake and dropped in OnDestroy, queues an opening; once the queued
 * call has opened the window, Init fills it for that level. Closing shares the level if the box is
 * ticked, empties the news list and sets off the reward effects, so _currentLevel has to stay
 * valid until then.
 */
#include "screens/levelup/UILevelUpInterface.h"

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "gui/GUIManager.h"
#include "gui/windows/ItemPrefab.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "services/SocialManager.h"
#include "world/GameCamera.h"

REGISTER_CLASS(UILevelUpInterface, WindowBase)

void UILevelUpInterface::Describe(engine::ClassBuilder<UILevelUpInterface>& c) {
    c.Field("takeButton", &UILevelUpInterface::takeButton)
        .Field("fbButton", &UILevelUpInterface::fbButton)
        .Field("checkBoxButton", &UILevelUpInterface::checkBoxButton)
        .Field("newItemPanel", &UILevelUpInterface::newItemPanel)
        .Field("levelText", &UILevelUpInterface::levelText)
        .Field("rewardItems", &UILevelUpInterface::rewardItems);
}

void UILevelUpInterface::Awake() {
    WindowBase::Awake();
    // The handlers hold a reference and look the window up when they run, so a call that comes
    // after it is gone does nothing.
    engine::Ref<UILevelUpInterface> self(this);
    if (engine::Button* login = fbButton.Get()) {
        login->OnClick().AddListener([self] {
            if (UILevelUpInterface* window = self.Get()) window->Login();
        });
    }
    if (engine::Button* take = takeButton.Get()) {
        take->OnClick().AddListener([self] {
            if (UILevelUpInterface* window = self.Get()) window->Close();
        });
    }
    levelUpToken_ = PlayerExperience::LevelUpEvent.Subscribe([self](int32_t level) {
        if (UILevelUpInterface* window = self.Get()) window->OpenLevelUpWindow(level);
    });
}

void UILevelUpInterface::OnDestroy() {
    PlayerExperience::LevelUpEvent.Unsubscribe(levelUpToken_);
    levelUpToken_ = {};
    WindowBase::OnDestroy();
}

void UILevelUpInterface::OnEnable() {
    WindowBase::OnEnable();
    // A level reached during a scripted step must still be taken: the window keeps its own taps under any
    // restriction while it shows.
    auto own = std::make_shared<GameCamera::ObjectList>(GameCamera::ObjectList{engine::Ref<engine::Object>(&Owner())});
    // Registered under this window as the key, the same one OnDisable hands to Disallow, so the
    // two must stay matched.
    GameCamera::Allow(this, GameCamera::Restrictions::None, nullptr, std::move(own));
}

void UILevelUpInterface::OnDisable() {
    WindowBase::OnDisable();
    GameCamera::Disallow(this);
}

void UILevelUpInterface::OpenLevelUpWindow(int32_t level) {
    engine::Ref<UILevelUpInterface> self(this);
    // The level is captured by value: two levels gained in quick succession queue two calls, each
    // with its own number.
    GUIManager::CallInQueue(
        [self, level] {
            UILevelUpInterface* window = self.Get();
            // A refused opening fills nothing: the news list is only emptied by a close.
            if (window && window->Open()) window->Init(level);
        },
        false, false, true);
}

void UILevelUpInterface::Init(int32_t level) {
    // Kept for ShareWithFriend, which needs the level only when the window closes.
    _currentLevel = level;
    FillRewards(level);
    AdjustFacebookButton();
    FillNews(level);
    if (engine::Text* text = levelText.Get()) text->SetText(std::to_string(level));
}

void UILevelUpInterface::FillRewards(int32_t level) {
    GUIList* list = rewardItems.Get();
    if (!list) return;
    // Emptied before filling because OnClose clears only the news list.
    list->Clear();
    int index = 0;
    for (const Item& item : PlayerExperience::BasicReward(level)) {
        // Skipped before the index moves, so the cells stay without gaps: counts of 5, 0 and 2
        // fill cells 0 and 1.
        if (item.Count() <= 0) continue;
        if (auto* cell = list->GetItem<ItemPrefab>(index++, true)) cell->Init(&item, false, true);
    }
}

namespace {

// An item without category settings is not taken for a currency, so FillNews shows it.
bool IsCurrency(const ItemData& item) {
    const std::shared_ptr<ItemCategorySettings> settings = item.Settings();
    return settings && settings->IsCurrency;
}

}  // namespace

void UILevelUpInterface::FillNews(int32_t level) {
    GUIList* list = newItemPanel.Get();
    if (!list) return;
    const EntityDatabase::NewsReport news = EntityDatabase::GetNews(level);
    int index = 0;
    // The loops below share one running index, captured by reference, so their cells follow on
    // from each other: two new entities, one unlocked and one recipe take cells 0 to 3, and a
    // capacity raised by 3 then shows "+3" in cell 4.
    auto show = [&](const DatabaseEntry<>* entry, const std::string& text, int size) {
        auto* cell = list->GetItem<ItemPrefab>(index++, true);
        if (!cell) return;
        cell->Init(entry, text, true);
        cell->CountTextSize(size);
    };
    for (const engine::Ref<EntityData>& entity : news.NewEntities)
        if (entity) show(entity.Get(), kNewText, kNewTextSize);
    for (const engine::Ref<EntityBase>& entity : news.Unlocked)
        if (entity) show(entity->GetEntityData(), kNewText, kNewTextSize);
    for (const engine::Ref<ItemData>& item : news.NewReceipes)
        if (item && !IsCurrency(*item)) show(item.Get(), kNewText, kNewTextSize);
    for (const EntityDatabase::NewsReport::EntityCapacity& capacity : news.IncreasedCapacity)
        if (capacity.Entity) show(capacity.Entity.Get(), "+" + std::to_string(capacity.Count), kCapacityTextSize);
}

void UILevelUpInterface::AdjustFacebookButton() {
    const bool logged = SocialManager::facebookLoggedIn;
    const bool available = Player::FBAvailible();
    // The login button and the share box exclude each other: both need availability, and being
    // logged in decides between them. Without availability neither shows.
    if (engine::Button* login = fbButton.Get()) login->Owner().SetActive(!logged && available);
    if (CheckBoxButton* box = checkBoxButton.Get()) {
        const bool share = logged && available;
        if (engine::Object* parent = box->Owner().Parent()) parent->SetActive(share);
        // The tick follows the panel: sharing starts switched on where it is possible, and a
        // hidden box is off, so ShareWithFriend posts nothing for it.
        box->Active(share);
    }
}

void UILevelUpInterface::Login() {
    if (SocialManager::facebookLoggedIn) return;
    engine::Ref<UILevelUpInterface> self(this);
    // The answer may arrive after the window has closed or gone, hence the lookup through the
    // reference; it swaps the login button for the share box if the login succeeded.
    SocialManager::FacebookLogin([self] {
        if (UILevelUpInterface* window = self.Get()) window->AdjustFacebookButton();
    });
}

void UILevelUpInterface::ShareWithFriend() {
    const CheckBoxButton* box = checkBoxButton.Get();
    if (box && box->Active()) SocialManager::FacebookPostLevelUp(_currentLevel);
}

void UILevelUpInterface::OnClose() {
    ShareWithFriend();
    // Init does not clear this list, so cells left here could remain behind a later level that
    // brings less news.
    if (GUIList* list = newItemPanel.Get()) list->Clear();
    // The level's gains were counted when it was reached; their flight to the counters waited for this close.
    PlayerExperience::ApplyRewardEffects();
}
