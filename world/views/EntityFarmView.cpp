/*
 * Draws one farm on the map in whichever mode the whole town is in. CurrentMode stores the static
 * mode and raises OnModeChanged; each initialised view answers through ChangeMode, which runs
 * Deinit and then Init on the same farm, and Init subscribes only to the events that mode needs.
 * Farm and item events then refresh single panels, and Update moves the growing bar. Decorations
 * load through the static loads_ list, which the first view updated in a frame polls for all of
 * them. A serial and a link pointer decide whether a finished load still belongs on its view.
 */
#include "world/views/EntityFarmView.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/TemplateRequest.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/buildings/EntityMarket.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Clocks.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "gui/controls/HoldButton.h"
#include "gui/controls/Slider.h"
#include "gui/text/TextMeshWithDuplicate.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "visuals/Effects.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"
#include "world/views/ModeSwitcher.h"

REGISTER_CLASS(EntityFarmView, engine::Behaviour)
ENGINE_REFLECT_REGISTER(EntityFarmView::EntityFarmViewPrefab, engine::Behaviour, "EntityFarmViewPrefab", "game")

struct EntityFarmView::Load {
    engine::TemplateRequest request;
    engine::Ref<EntityFarmView> view;
    // Points into the asking view's PrefabLinks and is compared by address with activeLink, so
    // that vector must not grow or be reassigned while a load is running.
    const PrefabLink* link = nullptr;
    // The view's loadSerial_ at the time of asking. Any later change of farm or link raises the
    // view's own number, and the mismatch makes this load stale.
    uint64_t serial = 0;
    // A copy, so landing frames later does not depend on the farm still having the recipe it was
    // asked with.
    EntityFarm::Config recipe;
};

std::vector<EntityFarmView::Load> EntityFarmView::loads_;

namespace {
// Hands back a callback that already holds the guard, so the static OnModeChanged can be filled in
// its own initialiser, ahead of any view.
Callback<void(EntityFarmView::Mode)> WithWindowGuard(void (*guard)(EntityFarmView::Mode)) {
    Callback<void(EntityFarmView::Mode)> callback;
    callback.Subscribe(guard);
    return callback;
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get()) o->SetActive(shown);
}

template <class T>
void ShowOwner(const engine::Ref<T>& part, bool shown) {
    // The part is a component, so the object that carries it is what gets switched on or off.
    if (T* p = part.Get()) p->Owner().SetActive(shown);
}

void Write(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

void PlaySound(const std::string& name) {
    if (!name.empty()) SoundManager::Play(name);
}
}  // namespace

Callback<void(EntityFarmView::Mode)> EntityFarmView::OnModeChanged = WithWindowGuard(&EntityFarmView::WindowGuard);

// Publishes the authored fields only. Run-time state such as Owner, activeLink and the tokens
// stays out, as it does in the copy constructor. The SoundAttribute names must match the three
// string fields that hold sound names.
void EntityFarmView::Describe(engine::ClassBuilder<EntityFarmView>& c) {
    c.Field("PrefabParent", &EntityFarmView::PrefabParent)
        .Field("PrefabLinks", &EntityFarmView::PrefabLinks)
        .Field("EmptyObject", &EntityFarmView::EmptyObject)
        .Field("BuyPrice", &EntityFarmView::BuyPrice)
        .Field("BuyPricePanel", &EntityFarmView::BuyPricePanel)
        .Field("BuyLightupPanel", &EntityFarmView::BuyLightupPanel)
        .Field("Progressbar", &EntityFarmView::Progressbar)
        .Field("CoinPanel", &EntityFarmView::CoinPanel)
        .Field("ProgressbarMode", &EntityFarmView::ProgressbarMode)
        .Field("CoinCount", &EntityFarmView::CoinCount)
        .Field("Modes", &EntityFarmView::Modes)
        .Field("LevelProgressbar", &EntityFarmView::LevelProgressbar)
        .Field("FarmIcon", &EntityFarmView::FarmIcon)
        .Field("LevelNumber", &EntityFarmView::LevelNumber)
        .Field("AddLevelPanel", &EntityFarmView::AddLevelPanel)
        .Field("AddLevelNumber", &EntityFarmView::AddLevelNumber)
        .Field("PriceNumber", &EntityFarmView::PriceNumber)
        .Field("ButtonPanel", &EntityFarmView::ButtonPanel)
        .Field("UpgradeButton", &EntityFarmView::UpgradeButton)
        .Field("GrayedOutSprites", &EntityFarmView::GrayedOutSprites)
        .Field("UpgradeTableAnimator", &EntityFarmView::UpgradeTableAnimator)
        .Field("CapIndicator", &EntityFarmView::CapIndicator)
        .Field("TickIndicator", &EntityFarmView::TickIndicator)
        .Field("onHarvest", &EntityFarmView::onHarvest)
        .Field("onSow", &EntityFarmView::onSow)
        .Field("onLevelUp", &EntityFarmView::onLevelUp)
        .Annotate(SoundAttribute{"onHarvest"})
        .Annotate(SoundAttribute{"onSow"})
        .Annotate(SoundAttribute{"onLevelUp"});
}

// ---- the town-wide mode ----

void EntityFarmView::CurrentMode(Mode mode) {
    if (mode == currentMode) return;
    // Stored before the event is raised, because the views ignore the event's argument and read
    // currentMode when they initialise again.
    currentMode = mode;
    // Going from Upgrade10 to Normal leaves lastUpgradeMode at Upgrade10, which is how the way
    // back is remembered.
    if (mode == Mode::Upgrade || mode == Mode::Upgrade10 || mode == Mode::UpgradeMax) lastUpgradeMode = mode;
    Extensions::Execute(OnModeChanged, mode);
}

// The window guard goes by the mode given here while the views go by currentMode, so the two agree
// only when the caller passes the stored mode.
void EntityFarmView::ForceMode(Mode mode) {
    Extensions::Execute(OnModeChanged, mode);
}

void EntityFarmView::WindowGuard(Mode mode) {
    // Subscribed again on every mode event, so it is there once exactly while such a mode is on.
    Callback<void(WindowBase*)>& opened = GUIManager::OnWindowOpened();
    opened.Unsubscribe(cancelUpgradeToken);
    cancelUpgradeToken = {};
    // A range test that leans on the order of the enum: Upgrade (1) to Friends (4) are in, Normal
    // (0) and Market (5) are out. A new mode placed between them would be guarded too.
    if (mode >= Mode::Upgrade && mode <= Mode::Friends)
        cancelUpgradeToken = opened.Subscribe(&EntityFarmView::CancelUpgradeOnWindow);
}

void EntityFarmView::CancelUpgradeOnWindow(WindowBase* /*window*/) {
    // Setting Normal raises OnModeChanged, and WindowGuard then drops this very subscription while
    // OnWindowOpened is still being raised.
    if (GUIManager::AnyWindowsOpened(true, true, true)) CurrentMode(Mode::Normal);
}

// ---- the view's life ----

// A copy is a fresh view of the template: it shows no farm, holds no subscription and no decoration.
EntityFarmView::EntityFarmView(const EntityFarmView& other)
    : engine::Behaviour(other),
      IEntityView(other),
      PrefabParent(other.PrefabParent),
      PrefabLinks(other.PrefabLinks),
      EmptyObject(other.EmptyObject),
      BuyPrice(other.BuyPrice),
      BuyPricePanel(other.BuyPricePanel),
      BuyLightupPanel(other.BuyLightupPanel),
      Progressbar(other.Progressbar),
      CoinPanel(other.CoinPanel),
      ProgressbarMode(other.ProgressbarMode),
      CoinCount(other.CoinCount),
      Modes(other.Modes),
      LevelProgressbar(other.LevelProgressbar),
      FarmIcon(other.FarmIcon),
      LevelNumber(other.LevelNumber),
      AddLevelPanel(other.AddLevelPanel),
      AddLevelNumber(other.AddLevelNumber),
      PriceNumber(other.PriceNumber),
      ButtonPanel(other.ButtonPanel),
      UpgradeButton(other.UpgradeButton),
      GrayedOutSprites(other.GrayedOutSprites),
      UpgradeTableAnimator(other.UpgradeTableAnimator),
      CapIndicator(other.CapIndicator),
      TickIndicator(other.TickIndicator),
      onHarvest(other.onHarvest),
      onSow(other.onSow),
      onLevelUp(other.onLevelUp) {}

// The subscribed lambdas capture this, so none may outlive the view. Running after Deinit or
// OnDestroy is fine, since the tokens were emptied there.
EntityFarmView::~EntityFarmView() {
    Unsubscribe();
}

void EntityFarmView::Awake() {
    // Starts the flag from the panel's real state, because UpdateCoinCount touches the panel only
    // when the flag has to change.
    if (engine::Object* panel = CoinPanel.Get()) coinPanelVisible = panel->ActiveSelf();
    if (HoldButton* button = UpgradeButton.Get())
        tapListener_ = button->onClick.AddListener([this] { OnUpgradeTap(); });
}

void EntityFarmView::Update() {
    // Called by every view, but only the first call in a frame does the work.
    PollLoads();
    if (progressbarActive) UpdateProgressbar();
}

void EntityFarmView::OnDisable() {
    engine::ResourceLoader::Current().ReleaseUnused();
}

// A view taken away without its Deinit (the scene going) leaves nothing subscribed.
void EntityFarmView::OnDestroy() {
    Unsubscribe();
    if (HoldButton* button = UpgradeButton.Get()) button->onClick.RemoveListener(tapListener_);
}

// Expects Deinit to have run if the view already shows a farm: the tokens are overwritten below,
// and the earlier subscriptions could then no longer be removed. An entity that is not a farm
// leaves the view as it was.
void EntityFarmView::Init(EntityBase* entity, EntityData* /*definition*/) {
    auto* farm = dynamic_cast<EntityFarm*>(entity);
    if (!farm) return;
    // A view handed on to another farm (a pooled view) starts without the decoration of the one before, and a
    // load still on its way for that farm no longer lands.
    if (shownFarm_.Get() != farm) {
        // shownFarm_ is kept through Deinit, unlike Owner. A mode change comes back here with the
        // same farm, skips this block and keeps its decoration.
        shownFarm_ = farm;
        // Forgotten so that SelectPrefabAsync does not take the new farm's link for one already on
        // show when both farms use the same template.
        activeLink = nullptr;
        ++loadSerial_;
        DropPrefab();
    }
    Owner = farm;
    ModeSwitcher* modes = Modes.Get();
    // Read before the switcher is set below; InitUpgrade needs the look from before to tell
    // whether its table is only now appearing.
    const int32_t previousLook = modes ? modes->Mode() : 0;
    const EntityFarm::Config* recipe = farm->ActiveRecipe();
    // A farm with no recipe gets look 0 in every mode, though the per-mode setup below still
    // follows currentMode.
    if (modes) modes->Mode(recipe ? static_cast<int32_t>(currentMode) : 0);
    Show(BuyPricePanel, currentMode == Mode::Normal || currentMode == Mode::MarketNormal);
    modeToken_ = OnModeChanged.Subscribe([this](Mode mode) { ChangeMode(mode); });
    switch (currentMode) {
        case Mode::Normal:
        case Mode::MarketNormal:
            InitNormal(*farm);
            break;
        case Mode::Upgrade:
        case Mode::Upgrade10:
        case Mode::UpgradeMax:
            InitUpgrade(*farm, previousLook);
            break;
        case Mode::Friends:
            break;
        case Mode::Market:
            InitMarket(*farm);
            break;
        case Mode::Empty:
            InitEmpty();
            break;
        case Mode::Boiler:
            ShowOwner(Progressbar, false);
            Show(CoinPanel, false);
            break;
    }
}

// Subscribes first and then reads the farm's present state once, so the panels are right before
// any event arrives.
void EntityFarmView::InitNormal(EntityFarm& farm) {
    recipeToken_ = farm.OnItemChanged.Subscribe([this](const EntityFarm::Config* r) { OnRecipeChanged(r); });
    coinsToken_ = farm.OnCoinsAdded.Subscribe([this](double stored) { UpdateCoinCount(stored); });
    collectedToken_ = farm.OnCoinsCollected.Subscribe([this] { OnCoinsCollected(); });
    beginToken_ = farm.OnProduceBegin.Subscribe([this] { OnProduceBegin(); });
    finishToken_ = farm.OnProduceFinish.Subscribe([this] { OnProduceFinish(); });
    durationToken_ = farm.OnDurationChanged.Subscribe([this] { ProgressbarInit(); });
    const EntityFarm::Config* recipe = farm.ActiveRecipe();
    SelectPrefab(recipe);
    // The player's coins matter here only for lighting up the purchase, so the item event is
    // followed only while there is no recipe. OnRecipeChanged ends or renews this subscription.
    if (!recipe) {
        RefreshBuyLightUp();
        buyableToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe(
            [this](int32_t id, double count, engine::Object* source) { CheckBuyable(id, count, source); });
    }
    // The market, empty and boiler modes hide CoinPanel without touching coinPanelVisible. Without
    // reading it back, a stale true would make UpdateCoinCount leave the panel hidden.
    if (engine::Object* panel = CoinPanel.Get()) coinPanelVisible = panel->ActiveSelf();
    UpdateCoinCount();
    ProgressbarInit();
    Show(TickIndicator, false);
    if (TextMeshWithDuplicate* price = BuyPrice.Get())
        price->SetText(DoubleShortenedHelper::ToStringShortened(farm.PriceForBuy()));
}

// The upgrade table's state machine state that raises it.
constexpr std::string_view kTableAppears = "appear";

void EntityFarmView::InitUpgrade(EntityFarm& farm, int32_t previousLook) {
    // A release still waiting goes on across the views' re-initialisations (a table left held would stay hidden in
    // the market's look), and is only replaced by the next appearance.
    StopRoutine(std::exchange(tableRelease_, {}));
    if (engine::Animator* table = UpgradeTableAnimator.Get()) {
        // Only a table coming from the normal look plays its appearance. Switching from Upgrade to
        // Upgrade10, for example, just makes sure it runs at full speed.
        if (previousLook != static_cast<int32_t>(Mode::Normal)) {
            table->SetSpeed(1.0f);
        } else {
            // Held on its first frame, then let go tier by tier, so the tables of a town rise one after another.
            table->Play(kTableAppears, -1, 0.0f);
            // Speed zero freezes the state just started at time 0, until ReleaseTable sets the
            // speed back to 1.
            table->SetSpeed(0.0f);
            const float tier = static_cast<float>(farm.tier);
            // The delay in seconds grows ever more slowly with the tier: tier 1 waits 0.0236, tier
            // 5 waits 0.09. It peaks at 0.1116 for tier 9 and falls after that; from tier 18 it is
            // negative and ReleaseTable does not wait at all.
            tableRelease_ = StartRoutineSafe(this, ReleaseTable(0.025f * tier - 0.0014f * tier * tier));
            // Covers a routine that did not start or has already ended, so the table is not left
            // frozen.
            if (!tableRelease_.IsRunning()) table->SetSpeed(1.0f);
        }
    }
    // Entered under this farm as the key; Unsubscribe takes the entry back with IsClickableReset
    // when the mode ends.
    if (ComponentMapObjectData* map = farm.map()) map->IsClickableSet(&farm, false, 255);
    // The affordable number of levels and the tint depend on the player's coins, which can change
    // without this farm being touched.
    itemsToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe(
        [this](int32_t id, double count, engine::Object* source) { OnItemsChanged(id, count, source); });
    levelUpToken_ = farm.OnLevelUp.Subscribe([this] { RefreshUpgradeModeInfo(); });
    const EntityFarm::Config* recipe = farm.ActiveRecipe();
    ShowIcon(recipe ? recipe->ProductionItem() : nullptr);
    RefreshUpgradeModeInfo();
}

engine::Routine EntityFarmView::ReleaseTable(float delay) {
    if (delay > 0.0f) co_await engine::Wait::Seconds(delay);
    // The animator is looked up again after the wait, since it may have gone in the meantime.
    if (engine::Animator* table = UpgradeTableAnimator.Get()) table->SetSpeed(1.0f);
}

void EntityFarmView::InitMarket(EntityFarm& farm) {
    // Listens to the same farm event as the normal mode, but under its own token, because the
    // handler recounts candies instead of showing stored coins.
    starsToken_ = farm.OnCoinsAdded.Subscribe([this](double stored) { UpdateStarCount(stored); });
    Show(AddLevelPanel, false);
    Show(ButtonPanel, false);
    ShowOwner(Progressbar, false);
    Show(CoinPanel, false);
    EntityMarket* market = EntityMarket::Instance();
    Show(TickIndicator, market && market->InFarmsList(&farm));
    ItemDatabase* items = ItemDatabase::instance();
    ShowIcon(items ? items->secondaryCurrency.Get() : nullptr);
    Show(CapIndicator, false);
    ShowOwner(LevelProgressbar, false);
    starCount = EntityMarket::CandiesCount(&farm);
    // The level label is reused for the candy count, just as the farm icon is reused for the
    // secondary currency.
    Write(LevelNumber, DoubleShortenedHelper::ToStringShortened(starCount));
    Tint(starCount >= 1.0);
    // Set either way here, to match the tint; afterwards UpdateStarCount only turns it on. A count
    // of 0.5 starts out grey and unavailable.
    AvaliableForMarket = starCount >= 1.0;
}

// What an empty or unseeded field shows: none of a growing field's counters, and the coins' icon.
void EntityFarmView::HideCountersForCoins() {
    Show(ButtonPanel, false);
    ShowOwner(Progressbar, false);
    Show(CoinPanel, false);
    Show(CapIndicator, false);
    ShowOwner(LevelProgressbar, false);
    ItemDatabase* items = ItemDatabase::instance();
    ShowIcon(items ? items->basicCurrency.Get() : nullptr);
}

void EntityFarmView::InitEmpty() {
    Show(AddLevelPanel, false);
    HideCountersForCoins();
}

void EntityFarmView::Deinit() {
    // Only the decoration's own part is told to stop. Its object stays in place, ready for an Init
    // with the same farm.
    if (EntityFarmViewPrefab* prefab = activePrefab.Get()) prefab->Deinit();
    // Must come before Owner is cleared, because the farm's events are reached through it.
    Unsubscribe();
    Owner = nullptr;
}

// Everything any mode subscribes, and the farm's clickability entry.
void EntityFarmView::Unsubscribe() {
    // Each exchange leaves an empty token behind, so a second pass does not try to remove the same
    // subscription again.
    OnModeChanged.Unsubscribe(std::exchange(modeToken_, {}));
    PlayerItems::OnGlobalItemsUpdate.Unsubscribe(std::exchange(buyableToken_, {}));
    PlayerItems::OnGlobalItemsUpdate.Unsubscribe(std::exchange(itemsToken_, {}));
    EntityFarm* farm = Owner.Get();
    // The farm's events are its own members, so with the farm gone there is nothing left to
    // unsubscribe from.
    if (!farm) return;
    farm->OnItemChanged.Unsubscribe(std::exchange(recipeToken_, {}));
    farm->OnCoinsAdded.Unsubscribe(std::exchange(coinsToken_, {}));
    farm->OnCoinsAdded.Unsubscribe(std::exchange(starsToken_, {}));
    farm->OnCoinsCollected.Unsubscribe(std::exchange(collectedToken_, {}));
    farm->OnProduceBegin.Unsubscribe(std::exchange(beginToken_, {}));
    farm->OnProduceFinish.Unsubscribe(std::exchange(finishToken_, {}));
    farm->OnDurationChanged.Unsubscribe(std::exchange(durationToken_, {}));
    farm->OnLevelUp.Unsubscribe(std::exchange(levelUpToken_, {}));
    if (ComponentMapObjectData* map = farm->map()) map->IsClickableReset(farm);
}

void EntityFarmView::ChangeMode(Mode /*mode*/) {
    // Taken before Deinit, which clears Owner.
    EntityFarm* farm = Owner.Get();
    Deinit();
    if (farm) Init(farm, farm->GetEntityData());
}

// ---- the upgrade modes ----

int32_t EntityFarmView::GetUpgradeInfo(int32_t /*lower*/, int32_t upper) const {
    const EntityFarm* farm = Owner.Get();
    if (!farm) return 0;
    const int32_t level = farm->Level();
    const int32_t max = farm->MaxLevel();
    // Capped by the farm's top level rather than by the bracket: at level 95 of 100 it gives 5,
    // and at the top it gives 0.
    if (currentMode == Mode::Upgrade10) return std::min(level + 10, max) - level;
    if (currentMode != Mode::UpgradeMax) return std::min(level + 1, max) - level;
    if (upper == level) return 0;
    const double coins = PlayerCoins();
    double sum = 0.0;
    int32_t k = 0;
    while (k < upper - level) {
        // Adds the price of one level, k levels ahead, until the total passes the player's coins
        // or the bracket ends. With 40 coins, five levels left in the bracket and prices 10, 12,
        // 14 and 16, the sums run 10, 22, 36, 52, so k stops at 3.
        sum += farm->GetLevelUpPrice(1, k);
        if (sum > coins) break;
        ++k;
    }
    // One level is offered even when none is affordable.
    return std::max(1, k);
}

void EntityFarmView::RefreshUpgradeModeInfo() {
    const EntityFarm* farm = Owner.Get();
    if (!farm) return;
    const int32_t level = farm->Level();
    const auto [lower, upper] = EntityFarmSettings::GetFarmBonusBounds(level, farm->MaxLevel());
    const int32_t levels = GetUpgradeInfo(lower, upper);
    // The total for all levels on offer. In UpgradeMax with too few coins that is the price of the
    // single level still offered, which then shows grey.
    const double price = farm->GetLevelUpPrice(levels, 0);
    // False once the level has reached the upper bound; the button and bar then hide and the label
    // reads as the maximum.
    const bool open = level < upper;
    ShowOwner(LevelProgressbar, open);
    Show(ButtonPanel, open);
    // Lit when this purchase would reach the bracket's end, such as 3 levels bought at level 22
    // with an upper bound of 25.
    Show(CapIndicator, open && level + levels >= upper);
    const ModeSwitcher* modes = Modes.Get();
    // Goes by the switcher's look and not by currentMode, so a farm without a recipe, whose look
    // is 0, shows no "+N".
    const bool addShown = levels > 0 && modes && modes->Mode() == static_cast<int32_t>(Mode::UpgradeMax);
    Show(AddLevelPanel, addShown);
    Write(AddLevelNumber, addShown ? "+" + std::to_string(levels) : std::string());
    Write(LevelNumber, open ? std::to_string(level) : Language::Get("max"));
    if (Slider* bar = LevelProgressbar.Get()) {
        // The share of the bracket already climbed: level 22 between 20 and 25 gives 0.4. Testing
        // upper > lower keeps an empty bracket from dividing by zero.
        bar->SetValue(open && upper > lower ? static_cast<float>(level - lower) / static_cast<float>(upper - lower)
                                            : 1.0f);
    }
    Write(PriceNumber, DoubleShortenedHelper::ToStringShortened(price));
    Tint(!open || PlayerCoins() >= price);
}

void EntityFarmView::OnItemsChanged(int32_t id, double /*count*/, engine::Object* /*source*/) {
    // The event reports every kind of item; only the basic currency affects what is shown here.
    if (id == CoinId()) RefreshUpgradeModeInfo();
}

// ---- a farm without a seed ----

void EntityFarmView::RefreshBuyLightUp() {
    const EntityFarm* farm = Owner.Get();
    if (!farm) return;
    // Two cases share this method: a farm still for sale is lit up when the player can pay, while
    // one bought but not sown switches to the Empty look below.
    if (!farm->IsBuyed()) {
        Show(BuyLightupPanel, PlayerCoins() >= farm->PriceForBuy());
        return;
    }
    if (ModeSwitcher* modes = Modes.Get()) modes->Mode(static_cast<int32_t>(Mode::Empty));
    HideCountersForCoins();
    // Clears a number that an upgrade or market mode may have left in the label.
    Write(LevelNumber, std::string());
    Tint(true);
}

void EntityFarmView::CheckBuyable(int32_t id, double /*count*/, engine::Object* /*source*/) {
    if (id == CoinId()) RefreshBuyLightUp();
}

// ---- coins and growth ----

void EntityFarmView::UpdateCoinCount() {
    if (const EntityFarm* farm = Owner.Get()) UpdateCoinCount(farm->CoinsStored);
}

void EntityFarmView::UpdateCoinCount(double coins) {
    const bool shown = coins > 0.0;
    // The panel is switched only on a real change, as this runs each time coins are added.
    if (coinPanelVisible != shown) {
        coinPanelVisible = shown;
        Show(CoinPanel, shown);
    }
    if (!coinPanelVisible) return;
    if (TextMeshWithDuplicate* count = CoinCount.Get()) count->SetText(DoubleShortenedHelper::ToStringShortened(coins));
}

void EntityFarmView::OnCoinsCollected() {
    PlaySound(onHarvest);
    UpdateCoinCount();
}

float EntityFarmView::ProgressPrecise() const {
    const EntityFarm* farm = Owner.Get();
    if (!farm) return 0.0f;
    const double timer = farm->TimerPrecise();
    // A negative timer means that no cycle is running; ProgressbarInit hides the bar by the same
    // sign.
    if (timer < 0.0) return 0.0f;
    // Rounded up to whole units: with a duration of 7.2 and a timer of 4 the share is 4 / 8 = 0.5.
    // A duration of zero counts as fully grown instead of dividing by it.
    const double duration = std::ceil(static_cast<double>(farm->Duration()));
    if (duration <= 0.0) return 1.0f;
    return static_cast<float>(std::min(1.0, timer / duration));
}

void EntityFarmView::ProgressbarInit() {
    const EntityFarm* farm = Owner.Get();
    if (!farm) return;
    // Has to come first, since UpdateProgressbarMode reads whether the bar's object is active.
    ShowOwner(Progressbar, farm->Timer() >= 0);
    UpdateProgressbarMode();
    UpdateProgressbar();
}

void EntityFarmView::UpdateProgressbarMode() {
    const EntityFarm* farm = Owner.Get();
    Slider* bar = Progressbar.Get();
    const bool shown = farm && bar && bar->Owner().ActiveSelf();
    ModeSwitcher* look = ProgressbarMode.Get();
    // A cycle shorter than a second would only flicker: it gets a look of its own and no moving bar.
    if (shown && look) look->Mode(farm->Duration() < static_cast<float>(Clocks::TicksPerSecond()) ? 1 : 0);
    // Without a look switcher the bar moves whenever it is shown. With one, only look 0 has a
    // moving bar for Update to drive.
    progressbarActive = shown && (!look || look->Mode() == 0);
}

void EntityFarmView::UpdateProgressbar() {
    if (Slider* bar = Progressbar.Get()) bar->SetValue(ProgressPrecise());
}

void EntityFarmView::OnProduceBegin() {
    ShowOwner(Progressbar, true);
    UpdateProgressbarMode();
    UpdateProgressbar();
}

void EntityFarmView::OnProduceFinish() {
    ShowOwner(Progressbar, false);
    // Stops Update from writing to a bar that is now hidden.
    progressbarActive = false;
}

void EntityFarmView::OnRecipeChanged(const EntityFarm::Config* recipe) {
    // Dropped before it may be taken again below, so at most one such subscription exists however
    // often the recipe changes.
    PlayerItems::OnGlobalItemsUpdate.Unsubscribe(std::exchange(buyableToken_, {}));
    if (!recipe) {
        buyableToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe(
            [this](int32_t id, double count, engine::Object* source) { CheckBuyable(id, count, source); });
    }
    PlaySound(onSow);
    SelectPrefabAnimated(recipe);
    if (recipe) {
        const engine::Vector3 at = GetTransform().Position();
        Effects::Play(at, "castSuccess");
        Effects::Play(at, "Confetti");
        Effects::Play(at + engine::Vector3::Up() * 0.5f, "Puff");
    }
    // Undoes the Empty look that RefreshBuyLightUp gives to a bought farm without a seed.
    if (ModeSwitcher* modes = Modes.Get()) modes->Mode(static_cast<int32_t>(Mode::Normal));
}

// ---- the market ----

void EntityFarmView::UpdateStarCount(double /*ignored*/) {
    // The event carries stored coins, not candies, so the count is asked for afresh.
    starCount = EntityMarket::CandiesCount(Owner.Get());
    Write(LevelNumber, DoubleShortenedHelper::ToStringShortened(starCount));
    // Only ever from grey to white while the mode lasts.
    if (!AvaliableForMarket && starCount >= 1.0) {
        AvaliableForMarket = true;
        Tint(true);
    }
}

// ---- the button ----

void EntityFarmView::OnUpgradeTap() {
    EntityFarm* farm = Owner.Get();
    if (!farm) return;
    switch (currentMode) {
        case Mode::Market: {
            // The same threshold of one candy that decides the tint: a grey farm ignores the
            // press.
            if (EntityMarket::CandiesCount(farm) < 1.0) return;
            EntityMarket* market = EntityMarket::Instance();
            if (!market) return;
            if (market->InFarmsList(farm)) {
                Show(TickIndicator, false);
                market->RemoveFarmsFromList(farm);
            } else {
                Show(TickIndicator, true);
                market->AddFarmsToList(farm);
            }
            return;
        }
        case Mode::Normal:
            farm->Tap();
            return;
        // Modes not named above end up here, the three upgrade ones among them. The count is
        // worked out again at the press by the same function that fed the price label, and the
        // sound plays only if LevelUp succeeds.
        default: {
            const auto [lower, upper] = EntityFarmSettings::GetFarmBonusBounds(farm->Level(), farm->MaxLevel());
            if (farm->LevelUp(false, GetUpgradeInfo(lower, upper))) PlaySound(onLevelUp);
            return;
        }
    }
}

// ---- the decoration ----

void EntityFarmView::SelectPrefab(const EntityFarm::Config* recipe) {
    // A request starts at once only while nobody is queued; otherwise it joins the end, so it
    // cannot overtake those waiting. The recipe is copied, because it may be read much later.
    if (instantiateQueue.empty()) {
        SelectPrefabAsync(recipe);
        return;
    }
    instantiateQueue.push_back({this, recipe ? *recipe : EntityFarm::Config{}});
}

void EntityFarmView::SelectPrefabAnimated(const EntityFarm::Config* recipe) {
    // A decoration on show stays until the view is next initialised.
    if (!prefabObject_.Get()) SelectPrefab(recipe);
}

bool EntityFarmView::SelectPrefabAsync(const EntityFarm::Config* recipe) {
    Show(EmptyObject, recipe == nullptr);
    const PrefabLink* link = nullptr;
    if (recipe) {
        // Searched from the back, so the later entry wins: a product listed in entries 0 and 3
        // uses entry 3.
        for (auto entry = PrefabLinks.rbegin(); entry != PrefabLinks.rend() && !link; ++entry) {
            if (std::find(entry->ItemList.begin(), entry->ItemList.end(), recipe->Production) != entry->ItemList.end())
                link = &*entry;
        }
    }
    // Covers a decoration already on show, one still loading, and no decoration before or after.
    // In each case there is nothing to start.
    if (link == activeLink) return false;
    activeLink = link;
    // A load still on its way for the link before no longer lands.
    ++loadSerial_;
    // The old decoration goes right away, not when the new one lands, so the place stays bare
    // while the file is read.
    DropPrefab();
    if (!link) {
        engine::ResourceLoader::Current().ReleaseUnused();
        return false;
    }
    // Reading through recipe is valid here, since a link is found only when there is one.
    loads_.push_back({engine::TemplateRequest(link->AssetRef), this, link, loadSerial_, *recipe});
    return true;
}

void EntityFarmView::DropPrefab() {
    if (engine::Object* shown = prefabObject_.Get()) engine::Destroy(shown);
    prefabObject_ = nullptr;
    activePrefab = nullptr;
}

void EntityFarmView::Instantiate(engine::Object& templ, const EntityFarm::Config& recipe) {
    engine::Object* parent = PrefabParent.Get();
    // Without an authored parent the copy hangs under the view's own object, reached by its
    // qualified name because the Owner member hides that accessor.
    engine::Object* copy = engine::Object::Instantiate(templ, parent ? parent : &engine::Behaviour::Owner());
    copy->GetTransform().SetLocalPosition({});
    copy->SetActive(true);
    prefabObject_ = copy;
    activePrefab = copy->GetComponent<EntityFarmViewPrefab>();
    // A template without this part is still shown; it just gets no Init.
    if (EntityFarmViewPrefab* prefab = activePrefab.Get()) prefab->Init(this, recipe);
}

size_t EntityFarmView::LoadsRunning() {
    return loads_.size();
}

size_t EntityFarmView::LoadsReading() {
    return static_cast<size_t>(
        std::count_if(loads_.begin(), loads_.end(), [](const Load& load) { return !load.request.Done(); }));
}

void EntityFarmView::PollLoads() {
    if (loads_.empty()) return;
    const int64_t frame = engine::FrameTime::Current().FrameCount();
    // Each view's Update arrives here, so the frame number lets one call through and turns the
    // rest away.
    if (frame == polledFrame_) return;
    polledFrame_ = frame;
    // Loads started while this poll lands others wait for the next frame, even when their read is already done:
    // a decoration then shows a set number of frames after it was asked for, however fast the disk.
    size_t pending = loads_.size();
    for (size_t i = 0; i < pending;) {
        // The index moves on only past unfinished loads; after an erase the next load has slid
        // into the same place. With three loads and the first one done, pending drops to 2 and a
        // load started by StartQueued lands at index 2, outside this poll.
        if (!loads_[i].request.Done()) {
            ++i;
            continue;
        }
        // Moved out before anything else runs, because StartQueued can append to loads_ and so
        // invalidate references into it.
        Load done = std::move(loads_[i]);
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        --pending;
        engine::Object* templ = done.request.Result();
        EntityFarmView* view = done.view.Get();
        // Only the view that asked, still showing a farm and still wanting this very load, gets the result.
        const bool wanted =
            view && view->Owner.Get() && view->loadSerial_ == done.serial && view->activeLink == done.link;
        // A missing template is logged even if the view no longer wants it, since the path is
        // wrong either way.
        if (!templ) {
            engine::Log::Error("Faield to load prefab at path: " + done.request.Path());
        } else if (wanted) {
            view->Instantiate(*templ, done.recipe);
        }
        if (!wanted) engine::ResourceLoader::Current().ReleaseUnused();
        // Runs for every finished load, whether it landed, failed or was dropped, so the queue
        // keeps moving.
        StartQueued();
    }
}

// The oldest request whose view still lives starts; one that starts no load lets the next one go.
void EntityFarmView::StartQueued() {
    while (!instantiateQueue.empty()) {
        Data next = std::move(instantiateQueue.front());
        instantiateQueue.pop_front();
        EntityFarmView* view = next.View.Get();
        if (!view) continue;
        // A Production below zero stands for no recipe and is passed on as null, which makes the
        // view show EmptyObject and start no load.
        if (view->SelectPrefabAsync(next.Config.Production >= 0 ? &next.Config : nullptr)) return;
    }
}

// ---- small helpers ----

void EntityFarmView::Tint(bool white) {
    // Grey halves the colour channels but keeps alpha at 1, so the sprites darken without turning
    // transparent.
    const engine::Color color = white ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    for (auto entry = GrayedOutSprites.rbegin(); entry != GrayedOutSprites.rend(); ++entry) {
        if (engine::Graphic* graphic = entry->Get()) graphic->SetColor(color);
    }
}

void EntityFarmView::ShowIcon(const ItemData* item) {
    engine::UIImage* icon = FarmIcon.Get();
    if (!icon) return;
    // The conditional yields a temporary string whose life the reference extends to the end of the
    // method. No item and an item without an icon both give an empty path, which clears the
    // sprite.
    const std::string& path = item ? item->Icon() : std::string();
    icon->SetSprite(path.empty() ? nullptr : engine::RenderAssets::SpriteAt(path));
}

double EntityFarmView::PlayerCoins() {
    Player* own = Player::Current();
    PlayerItems* items = own ? own->Items.Get() : nullptr;
    // With no current player the balance counts as zero, so any price above zero shows as out of
    // reach.
    return items ? items->ItemCount(CoinId()) : 0.0;
}

int32_t EntityFarmView::CoinId() {
    ItemDatabase* items = ItemDatabase::instance();
    return items ? items->basicCurrencyId() : 0;
}
