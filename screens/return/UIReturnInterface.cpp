/*
 * Counts the coins waiting in the player's farms, shows them and pays an extra bonus for a
 * rewarded video. GetTotalCoins fills CurrentCoinsStoredList, which decides whether a video is
 * offered and how much ApplyBonus gives each farm, so the count has to precede both. Opening is
 * driven by profile loads and by returns from a pause. The flags _watchVideo and IsX2Mode carry
 * the outcome to OnClose and the next opening, while bonusNextAvailable, saved with the player's
 * data, holds the bonus back until its reset hour.
 */
#include "screens/return/UIReturnInterface.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/CalendarClock.h"
#include "entities/EntitiesController.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/Clocks.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsRoutines.h"
#include "foundation/ExtensionsText.h"
#include "gui/GUIManager.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerData.h"
#include "player/PlayerItems.h"
#include "screens/hud/SoaringText.h"
#include "screens/hud/UIReturnButton.h"
#include "services/AdsVelmora.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(UIReturnInterface, WindowBase)

void UIReturnInterface::Describe(engine::ClassBuilder<UIReturnInterface>& c) {
    c.Field("bonusResetHours", &UIReturnInterface::bonusResetHours)
        .Field("minPauseTime", &UIReturnInterface::minPauseTime)
        .Field("modes", &UIReturnInterface::modes)
        .Field("rewardCountText", &UIReturnInterface::rewardCountText)
        .Field("buttonText", &UIReturnInterface::buttonText);
    c.Operation("WatchVideo", &UIReturnInterface::WatchVideo).Operation("ButtonClose", &UIReturnInterface::ButtonClose);
}

void UIReturnInterface::Awake() {
    WindowBase::Awake();
    // A bonus that is already available is saved as -1, so a moment that has passed is not written
    // out. On reading, a value belonging to a player other than the current one is ignored.
    keyRegistered_ = PlayerData::SerializationSubscribe<int64_t>(
        kDataKey, [this](Player*) { return isBonusAvailable() ? int64_t{-1} : bonusNextAvailable; },
        [this](Player* player, int64_t value) {
            if (player && player->IsCurrent()) bonusNextAvailable = value;
        },
        false);
    if (!keyRegistered_)
        engine::Log::Error(
            std::string("The custom data key \"") + kDataKey + "\" is taken: the welcome-back period is not saved",
            this);
    pauseToken_ = Player::OnApplicationPaused.Subscribe([this](bool paused) { OnPause(paused); });
    loadedToken_ = Player::OnAfterLoaded.Subscribe([this](Player* player, bool first) { OnLoaded(player, first); });
    readyToken_ = AdsVelmora::OnVideoReady.Subscribe([this] { CheckVideoReady(); });
    // Gives OpenAfterPause a starting point even if no pause has been reported yet.
    pauseTime = Clocks::time;
}

void UIReturnInterface::OnDestroy() {
    // The key is released only if this window registered it; otherwise the registration of whoever
    // holds it would be removed.
    if (keyRegistered_) PlayerData::SerializationUnsubscribe(kDataKey);
    keyRegistered_ = false;
    Player::OnApplicationPaused.Unsubscribe(pauseToken_);
    Player::OnAfterLoaded.Unsubscribe(loadedToken_);
    AdsVelmora::OnVideoReady.Unsubscribe(readyToken_);
    WindowBase::OnDestroy();
}

bool UIReturnInterface::isBonusAvailable() const {
    return bonusNextAvailable <= 0 || Clocks::time >= bonusNextAvailable;
}

bool UIReturnInterface::BonusAddsCoins() const {
    return std::any_of(CurrentCoinsStoredList.begin(), CurrentCoinsStoredList.end(),
                       [](const auto& entry) { return entry.first && entry.second > 0.0; });
}

void UIReturnInterface::WatchVideo() {
    // Without coins to double the button only closes, as the close button does.
    if (isBonusAvailable() && BonusAddsCoins()) {
        // The answer can come after the window is gone, so the callback holds a reference it
        // checks instead of the bare pointer.
        engine::Ref<UIReturnInterface> self(this);
        AdsVelmora::ShowRewardVideo(
            [self](bool watched) {
                if (UIReturnInterface* window = self.Get()) window->OnVideoAnswer(watched);
            },
            kVideoTag);
        return;
    }
    ButtonClose();
}

void UIReturnInterface::OnVideoAnswer(bool watched) {
    engine::Ref<UIReturnInterface> self(this);
    // The answer comes from outside the frame; it is taken on the next one. The manager hosts it, since the
    // window's own object may be hidden by then.
    GUIManager* manager = GUIManager::Instance();
    engine::Ref<engine::Behaviour> host = manager ? static_cast<engine::Behaviour*>(manager) : this;
    ExtensionsRoutines::CallTimeout(host, [self, watched] {
        UIReturnInterface* window = self.Get();
        if (!window) return;
        // The bonus is applied before Close because OnClose looks at its result: a taken bonus is
        // no longer available, so no offer goes to the HUD. A skipped video does not set
        // _watchVideo, so the HUD button can still receive the offer.
        if (watched)
            window->ApplyBonus();
        else
            SoaringText::Show(ExtensionsText::Localize("ads_skipped"), kMessageSeconds);
        window->Close();
    });
}

void UIReturnInterface::ButtonClose() {
    // Set before Close, since OnClose reads it to tell a deliberate closing from one by the back
    // key or another window.
    _watchVideo = true;
    Close();
}

// Sums the coins of the farms still standing, but records just those with an active recipe. With
// producing farms holding 100 and 200 and an idle one holding 50, the sum is 350; being under
// 1000, it is replaced by 1000 and each of the two recorded farms gets a share of 500. Before the
// first profile load it returns 0 and leaves the list alone.
double UIReturnInterface::GetTotalCoins() {
    if (!existingFarms) return 0.0;
    CurrentCoinsStoredList.clear();
    double sum = 0.0;
    for (size_t i = existingFarms->size(); i-- > 0;) {
        EntityFarm* farm = (*existingFarms)[i].Get();
        if (!farm) continue;
        sum += farm->CoinsStored;
        if (farm->ActiveRecipe()) CurrentCoinsStoredList.emplace_back(farm, farm->CoinsStored);
    }
    // A small sum is made up to the least bonus, but only where producing farms can take the share: without
    // them the window shows what is there.
    if (sum <= 0.0 || sum >= kLeastBonus || CurrentCoinsStoredList.empty()) return sum;
    const double share = kLeastBonus / static_cast<double>(CurrentCoinsStoredList.size());
    // Equal shares replace the recorded amounts, so a producing farm that held nothing also takes
    // part in the bonus.
    for (auto& entry : CurrentCoinsStoredList)
        entry.second = share;
    return kLeastBonus;
}

void UIReturnInterface::UpdateCoinCount() {
    // After a closing that left the offer on the HUD, both the sum and the recorded list stay as
    // they were, so the figure shown matches what ApplyBonus will add.
    if (!IsX2Mode) CurrentCoinsStored = GetTotalCoins();
    if (engine::Text* text = rewardCountText.Get())
        text->SetText(DoubleShortenedHelper::ToStringShortened(CurrentCoinsStored));
}

// Runs on opening and again whenever a video becomes ready, so a window opened without an offer
// can gain one while it is shown.
void UIReturnInterface::CheckVideoReady() {
    const bool offer = isBonusAvailable() && BonusAddsCoins() && AdsVelmora::RewardVideoReady(kVideoTag);
    if (ModeSwitcher* looks = modes.Get()) looks->Mode(offer ? 1 : 0);
    if (engine::Text* caption = buttonText.Get())
        caption->SetText(ExtensionsText::Localize(IsX2Mode ? "take_reward" : "makeDouble"));
}

void UIReturnInterface::OnLoaded(Player* player, bool) {
    if (!player || !player->IsCurrent()) return;
    std::vector<engine::Ref<EntityFarm>> farms;
    if (EntitiesController* town = player->Entities.Get())
        for (EntityFarm* farm : town->GetEntities<EntityFarm>())
            farms.emplace_back(farm);
    // The farm list must be in place before GetTotalCoins, which counts from it. Farms that vanish
    // later are skipped there.
    existingFarms = std::move(farms);
    CurrentCoinsStored = GetTotalCoins();
    if (CurrentCoinsStored > 0.0) Open();
}

void UIReturnInterface::OnPause(bool paused) {
    if (paused) {
        pauseTime = Clocks::time;
        return;
    }
    // A window already open keeps its count. Otherwise opening goes through the GUI queue, and the
    // length of the pause is judged when the queued call runs.
    if (IsOpened()) return;
    engine::Ref<UIReturnInterface> self(this);
    GUIManager::CallInQueue([self] {
        if (UIReturnInterface* window = self.Get()) window->OpenAfterPause();
    });
}

void UIReturnInterface::OpenAfterPause() {
    // The comparison is strict: with minPauseTime at 300, a pause of exactly 300 seconds does not
    // open the window and 301 does.
    if (Clocks::time - pauseTime > minPauseTime) Open();
}

void UIReturnInterface::OnOpen() {
    WindowBase::OnOpen();
    ++openCount_;
    // Restarting the measure here keeps a resume call still waiting in the queue from counting the
    // same absence again.
    pauseTime = Clocks::time;
    // The coins are counted first: whether the video is offered depends on what the count recorded.
    UpdateCoinCount();
    CheckVideoReady();
}

// Pays twice the amount recorded at counting time, not what the farm holds now: a farm recorded
// with 300 receives 600, and one given a made-up share of 500 receives 1000. Farms that were not
// recorded, or were recorded with 0, are passed over.
void UIReturnInterface::ApplyBonus() {
    Player* own = Player::Current();
    EntitiesController* town = own ? own->Entities.Get() : nullptr;
    if (!town) return;
    bool added = false;
    for (EntityFarm* farm : town->GetEntities<EntityFarm>()) {
        auto entry = std::find_if(CurrentCoinsStoredList.begin(), CurrentCoinsStoredList.end(),
                                  [farm](const auto& recorded) { return recorded.first.Get() == farm; });
        if (entry == CurrentCoinsStoredList.end() || entry->second <= 0.0) continue;
        farm->AddIncome(2.0 * entry->second);
        added = true;
        if (own->Items)
            own->Items->EffectPlay(Item::CoinID(), -0.5 * farm->CoinsStored, farm->ViewGameObject(), DisplayType::Popup,
                                   false);
    }
    // Nothing given leaves the period for a later try.
    if (!added) return;
    SoundManager::Play("sparkles");
    SoundManager::Play("bonusGet");
    // This makes isBonusAvailable false until the reset moment, which is what stops a second bonus
    // in the same period.
    bonusNextAvailable = NextResetTime(Clocks::GetClosestHour(bonusResetHours));
    _watchVideo = true;
    // Leaving the kept-offer mode lets the next opening count the farms afresh.
    IsX2Mode = false;
}

int64_t UIReturnInterface::NextResetTime(int32_t hour) const {
    const int64_t now = engine::CalendarClock::Current().LocalTicks();
    // Subtracting the remainder of the day gives local midnight, to which the hour is added. At
    // 14:30, hour 20 gives 20:00 today, while hour 9 has passed and gives 09:00 tomorrow.
    int64_t at = now - now % engine::ticks::kPerDay + hour * engine::ticks::kPerHour;
    // An hour equal to the current one is already past for today.
    if (at <= now) at += engine::ticks::kPerDay;
    return Clocks::ToTime(at);
}

void UIReturnInterface::OnClose() {
    WindowBase::OnClose();
    // With the bonus spent there is nothing to leave on the HUD, and _watchVideo is set so that
    // later closings do not offer it either.
    if (!isBonusAvailable()) {
        _watchVideo = true;
        return;
    }
    // The back key or another window took the window away: the HUD button keeps the offer, while it has coins.
    if (!_watchVideo && BonusAddsCoins()) {
        if (UIReturnButton* button = UIReturnButton::Instance()) button->Activate();
        // Makes the next opening show the kept count instead of counting again.
        IsX2Mode = true;
    }
}

void UIReturnInterface::ResetForTests() {
    openCount_ = 0;
    if (UIReturnInterface* window = instance()) window->CloseNow();
}
