/*
 * Queues seed gains and plays them one at a time as a card whose bar fills and levels up. A gain
 * enters through Open with arguments, or through OnSeedUnlocked for a new seed, and then passes
 * TryShow, which waits for other windows, and ReleaseWait, which waits for the pointer to be
 * lifted. Show takes the next entry worth showing and AnimateLevel plays it; a click moves on to
 * the next entry or closes the window. isWaitingForWindows and then mouseReleaseWait mark an
 * attempt in progress, so that further gains join the queue without starting another.
 */
#include "screens/cards/UICardUpgradeMessage.h"

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/ExtensionsRoutines.h"
#include "foundation/ItemData.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"
#include "world/GameCamera.h"

REGISTER_CLASS(UICardUpgradeMessage, WindowBase)

void UICardUpgradeMessage::Describe(engine::ClassBuilder<UICardUpgradeMessage>& c) {
    c.Field("card", &UICardUpgradeMessage::card)
        .Field("tickSound", &UICardUpgradeMessage::tickSound)
        .Field("showSound", &UICardUpgradeMessage::showSound)
        .Field("levelUpEffects", &UICardUpgradeMessage::levelUpEffects)
        .Field("allowedOverWindows", &UICardUpgradeMessage::allowedOverWindows);
    c.Annotate(SoundAttribute{"tickSound"});
    c.Annotate(SoundAttribute{"showSound"});
}

UICardUpgradeMessage::ShowInfo::ShowInfo(ItemData* item, int32_t level, double currentExp, double addExp)
    : Item(item), Level(level), CurrentExp(currentExp), AddExp(addExp) {
    if (level == -1) {
        ForceShow = true;
        Level = 0;
        CurrentExp = 0.0;
    }
    // Read after the level is corrected, so a locked seed gets the need of level 0 and not of -1.
    ToLevel = EntityFarmSettings::GetSeedsToLevel(Level);
}

void UICardUpgradeMessage::Awake() {
    WindowBase::Awake();
    // The handler holds a plain this, so it must be unsubscribed in OnDestroy before the window
    // goes away.
    unlockedToken_ = EntityFarmSettings::OnSeedUnlocked.Subscribe([this](ItemData* seed) { OnSeedUnlocked(seed); });
}

void UICardUpgradeMessage::OnDestroy() {
    EntityFarmSettings::OnSeedUnlocked.Unsubscribe(unlockedToken_);
    WindowBase::OnDestroy();
}

void UICardUpgradeMessage::Open(ItemData* item, int32_t level, double currentExp, double addExp) {
    auto waiting =
        std::find_if(queue.begin(), queue.end(), [item](const ShowInfo& entry) { return entry.Item.Get() == item; });
    // Only the gain grows; level and progress stay those from before the first gain. An entry
    // waiting with 5 seeds that receives 3 more becomes one message for 8.
    if (waiting != queue.end())
        waiting->AddExp += addExp;
    else
        queue.emplace_back(item, level, currentExp, addExp);
    // The entry stays queued in these cases: an open window reaches it on the next click, and an
    // attempt already under way takes it when it gets to Show.
    if (IsOpened() || isWaitingForWindows || mouseReleaseWait.IsRunning()) return;
    isWaitingForWindows = true;
    const engine::Ref<UICardUpgradeMessage> self(this);
    ExtensionsRoutines::CallTimeout(engine::Ref<engine::Behaviour>(GUIManager::Instance()), [self] {
        if (UICardUpgradeMessage* message = self.Get()) message->TryShow();
    });
}

bool UICardUpgradeMessage::AnyAllowedWindowOpened() const {
    return std::any_of(allowedOverWindows.begin(), allowedOverWindows.end(), [](const TypeSerialized& type) {
        return type.Type() && GUIManager::IsWindowOpened(type.Type());
    });
}

void UICardUpgradeMessage::TryShow() {
    // Goes ahead when no window counts as open or when one of the allowed ones is. Otherwise it
    // queues itself again and repeats the test when called, with isWaitingForWindows still set.
    if (!GUIManager::AnyWindowsOpened(true, false, true) || AnyAllowedWindowOpened()) {
        WaitMouseRelease();
        return;
    }
    const engine::Ref<UICardUpgradeMessage> self(this);
    GUIManager::CallInQueue(
        [self] {
            if (UICardUpgradeMessage* message = self.Get()) message->TryShow();
        },
        false, true, true);
}

void UICardUpgradeMessage::WaitMouseRelease() {
    // From here the running mouseReleaseWait takes over as the guard that Open checks.
    isWaitingForWindows = false;
    if (mouseReleaseWait.IsRunning()) return;
    // The window manager hosts the wait: this window may be inactive until it opens.
    mouseReleaseWait =
        ExtensionsRoutines::StartCoroutineSafe(engine::Ref<engine::Behaviour>(GUIManager::Instance()), ReleaseWait());
}

engine::Routine UICardUpgradeMessage::ReleaseWait() {
    // Gives up a frame even when no pointer is held, so the handle is stored by the caller before
    // the reset below clears it.
    co_await engine::Wait::NextFrame();
    while (engine::Input::PointerHeld())
        co_await engine::Wait::NextFrame();
    // Cleared before Show, so that if every entry is dropped and nothing opens, the next gain can
    // start a new attempt.
    mouseReleaseWait.Reset();
    Show();
}

bool UICardUpgradeMessage::Show() {
    while (!queue.empty()) {
        // Copied, not referenced, because the erase below removes the element.
        const ShowInfo entry = queue.front();
        queue.erase(queue.begin());
        if (!entry.NeedToShow()) continue;
        Show(entry);
        return true;
    }
    return false;
}

void UICardUpgradeMessage::Show(const ShowInfo& info) {
    Open();
    isWaitingForWindows = false;
    if (UILootboxCardFlipable* shown = card.Get()) {
        // Levels count from 0 here and are displayed from 1.
        shown->Init(info.Item.Get(), info.Level + 1, info.CurrentExp, info.ToLevel);
        shown->IsClickable(false);
        if (engine::Animator* animator = shown->Animation()) {
            animator->Play(kCardFlipped);
            animator->SetBool(UILootboxCardFlipable::visibleHash, true);
        }
    }
    // The values are passed as copies: info refers to a local of the caller that is gone before
    // the animation ends.
    StartRoutineSafe(this, AnimateLevel(info.Item, info.Level, info.CurrentExp, info.AddExp, info.ToLevel));
}

engine::Routine UICardUpgradeMessage::AnimateLevel(engine::Ref<ItemData> item, int32_t level, double exp, double add,
                                                   double toLevel) {
    SoundManager::Play(showSound);
    co_await engine::Wait::Seconds(kShowDelay);
    double target = exp + add;
    // Seeds per second. Up to a gain of 4 this is twice the gain, about half a second of filling;
    // above that it is the gain plus 4, so 100 seeds run at 104 per second and stay just under a
    // second. Level-ups can add a little, since each restarts the bar at zero.
    const double step = (std::min(2.0 * add, 8.0) + 2.0 * add) / 2.0;
    while (true) {
        exp = std::min(exp + step * static_cast<double>(engine::FrameTime::Current().Delta()), target);
        // A level that needs no seeds is the last one: nothing is left to fill toward, so the fill runs on to
        // the target instead of levelling up every frame.
        if (toLevel > 0.0 && exp >= toLevel) {
            exp = 0.0;
            ++level;
            // The target is kept relative to the current level. From 3 with a gain of 10 it starts
            // at 13; after a level needing 5 it is 8, and after one needing 6 it is 2, where the
            // bar stops. Any overshoot of exp in the frame is discarded, but the target still
            // gives the exact final value.
            target -= toLevel;
            toLevel = EntityFarmSettings::GetSeedsToLevel(level);
            if (levelUpEffects) levelUpEffects->Play(kLevelUp, -1, 0.0f);
        }
        if (UILootboxCardFlipable* shown = card.Get()) {
            shown->Init(item.Get(), level + 1, exp, toLevel);
            shown->IsClickable(false);
        }
        SoundManager::Play(tickSound);
        if (exp >= target) co_return;
        co_await engine::Wait::NextFrame();
    }
}

void UICardUpgradeMessage::OnPointerClick(engine::PointerEventData&) {
    if (!queue.empty()) {
        // Ends the fill of the current card, which would otherwise keep writing its own values to
        // the card shared with the next message.
        StopAllRoutines();
        if (UILootboxCardFlipable* shown = card.Get()) {
            // Off and on again: the card's animator starts over.
            shown->Owner().SetActive(false);
            shown->Owner().SetActive(true);
        }
        // May find nothing even though the queue was not empty, when the remaining entries reach
        // no new level; the window then closes.
        if (Show()) return;
    }
    Close();
}

void UICardUpgradeMessage::OnOpen() {
    WindowBase::OnOpen();
    // Input restrictions (a tutorial step) leave this window usable.
    auto ui = std::make_shared<GameCamera::ObjectList>();
    ui->push_back(engine::Ref<engine::Object>(&Owner()));
    GameCamera::Allow(this, GameCamera::Restrictions::None, nullptr, std::move(ui));
}

void UICardUpgradeMessage::OnClose() {
    WindowBase::OnClose();
    // Takes back the permission given in OnOpen, matched by the same this.
    GameCamera::Disallow(this);
}

void UICardUpgradeMessage::QueueUnlocked(engine::Ref<ItemData> seed, bool ignoreDrag, bool ignorePopups) {
    const Player* player = Player::Current();
    // Counted now and not when the queued call runs; a missing player, item store or seed counts
    // as 0.
    const double count = player && player->Items && seed ? player->Items->ItemCount(seed->id) : 0.0;
    const engine::Ref<UICardUpgradeMessage> self(this);
    GUIManager::CallInQueue(
        [self, seed, count] {
            UICardUpgradeMessage* message = self.Get();
            // Level -1 forces the message to show even with a count of 0, and the whole count is
            // played as the gain.
            if (message && seed) message->Open(seed.Get(), -1, 0.0, count);
        },
        ignoreDrag, ignorePopups, false);
}

void UICardUpgradeMessage::OnSeedUnlocked(ItemData* seed) {
    // The lootbox windows report their seeds through the cards turned over there.
    if (GUIManager::IsWindowOpened<LootboxesInterface>() || GUIManager::IsWindowOpened<LootboxesOpenedInterface>())
        return;
    const engine::Ref<ItemData> found(seed);
    // While effects are delayed the message is held back until the effect comes, and then queued
    // with drag and popups not ignored, unlike the direct path below.
    if (PlayerItems::EffectDelayActive()) {
        const engine::Ref<UICardUpgradeMessage> self(this);
        PlayerItems::CallOnEffect([self, found] {
            if (UICardUpgradeMessage* message = self.Get()) message->QueueUnlocked(found, false, false);
        });
        return;
    }
    QueueUnlocked(found, true, true);
}
