#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/Callback.h"
#include "world/IEntityView.h"

class ModeSwitcher;
class Slider;
class HoldButton;
class TextMeshWithDuplicate;
class WindowBase;
namespace engine {
class Animator;
class Graphic;
class Text;
class UIImage;
}  // namespace engine

// The look of a farm on the map. Every farm view shows the same town-wide mode: the price of a farm for sale, the
// coins waiting and the growing bar in normal play, the level and the upgrade price in the upgrade modes, the
// candies at the market. It also shows a decoration of what the farm grows, loaded in the background.
class EntityFarmView : public engine::Behaviour, public IEntityView {
public:
    enum class Mode : int32_t {
        Normal = 0,
        Upgrade = 1,
        Upgrade10 = 2,
        UpgradeMax = 3,
        Friends = 4,
        Market = 5,
        Empty = 6,
        MarketNormal = 7,
        Boiler = 8,
    };

    // A decoration template and the products that use it.
    struct PrefabLink {
        // Below the content root, without extension.
        std::string AssetRef;
        std::vector<int32_t> ItemList;

        static void Describe(engine::ClassBuilder<PrefabLink>& c) {
            c.Field("AssetRef", &PrefabLink::AssetRef).Field("ItemList", &PrefabLink::ItemList);
        }
    };

    // A decoration load waiting in the queue.
    struct Data {
        engine::Ref<EntityFarmView> View;
        EntityFarm::Config Config;
    };

    // The part on the root of a decoration template.
    class EntityFarmViewPrefab : public engine::Behaviour {
    public:
        virtual void Init(EntityFarmView* owner, const EntityFarm::Config& config) = 0;
        virtual void Deinit() = 0;
    };

    // ---- the town-wide mode ----
    // The mode every farm view shows. Setting the same mode does nothing; a new one is stored and raised.
    static Mode CurrentMode() { return currentMode; }
    static void CurrentMode(Mode mode);
    // The last of the upgrade modes that was set: the farm-mode button goes back to it from Normal.
    static Mode LastUpgradeMode() { return lastUpgradeMode; }
    // Makes every view read its farm again in the stored mode; the mode given only reaches the listeners.
    static void ForceMode(Mode mode);

    // Raised with the mode on a change and on a forced mode. Its first subscriber, from the start, is the window
    // guard: opening a full window while the town shows an upgrade or the friends mode returns it to Normal.
    static Callback<void(Mode)> OnModeChanged;

    // Decoration loads asked for while others were waiting; each finished load starts the oldest.
    static inline std::deque<Data> instantiateQueue;

    // ---- authored ----
    engine::Ref<engine::Object> PrefabParent;
    std::vector<PrefabLink> PrefabLinks;
    engine::Ref<engine::Object> EmptyObject;
    engine::Ref<TextMeshWithDuplicate> BuyPrice;
    engine::Ref<engine::Object> BuyPricePanel;
    engine::Ref<engine::Object> BuyLightupPanel;
    engine::Ref<Slider> Progressbar;
    engine::Ref<engine::Object> CoinPanel;
    engine::Ref<ModeSwitcher> ProgressbarMode;
    engine::Ref<TextMeshWithDuplicate> CoinCount;
    engine::Ref<ModeSwitcher> Modes;
    engine::Ref<Slider> LevelProgressbar;
    engine::Ref<engine::UIImage> FarmIcon;
    engine::Ref<engine::Text> LevelNumber;
    engine::Ref<engine::Object> AddLevelPanel;
    engine::Ref<engine::Text> AddLevelNumber;
    engine::Ref<engine::Text> PriceNumber;
    engine::Ref<engine::Object> ButtonPanel;
    engine::Ref<HoldButton> UpgradeButton;
    std::vector<engine::Ref<engine::Graphic>> GrayedOutSprites;
    engine::Ref<engine::Animator> UpgradeTableAnimator;
    engine::Ref<engine::Object> CapIndicator;
    engine::Ref<engine::Object> TickIndicator;
    std::string onHarvest;
    std::string onSow;
    std::string onLevelUp;

    // ---- state ----
    // The farm shown; none while the view is not initialised. (Named so, it hides the behaviour's own object
    // accessor, which the view reaches as engine::Behaviour::Owner.)
    engine::Ref<EntityFarm> Owner;
    // The last visibility applied to CoinPanel.
    bool coinPanelVisible = true;
    bool AvaliableForMarket = false;
    double starCount = 0.0;
    bool progressbarActive = false;
    // An entry of PrefabLinks, or none.
    const PrefabLink* activeLink = nullptr;
    engine::Ref<EntityFarmViewPrefab> activePrefab;

    EntityFarmView() = default;
    EntityFarmView(const EntityFarmView& other);
    ~EntityFarmView() override;

    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override;

    // 0 before a cycle, then the share of the cycle grown, at most 1.
    float ProgressPrecise() const;
    // The levels one press buys in the current mode inside the bonus bracket [lower, upper].
    int32_t GetUpgradeInfo(int32_t lower, int32_t upper) const;
    void RefreshUpgradeModeInfo();
    void RefreshBuyLightUp();
    void UpdateCoinCount();
    void UpdateCoinCount(double coins);
    void UpdateStarCount(double ignored);
    void OnUpgradeTap();

    // The decoration instance's object; none while there is none.
    engine::Object* PrefabObject() const { return prefabObject_.Get(); }
    // Decoration loads started and not finished yet, of every view.
    static size_t LoadsRunning();
    // Of those, the ones whose file is still being read; the others land at the next frame.
    static size_t LoadsReading();

    static void Describe(engine::ClassBuilder<EntityFarmView>& c);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A decoration load in flight, with what it was asked for: it lands only on the view that asked, while that
    // view still shows a farm and still wants the same link from the same request.
    struct Load;

    void ChangeMode(Mode mode);
    void InitNormal(EntityFarm& farm);
    void InitUpgrade(EntityFarm& farm, int32_t previousLook);
    void InitMarket(EntityFarm& farm);
    void InitEmpty();
    void HideCountersForCoins();
    void Unsubscribe();

    void SelectPrefab(const EntityFarm::Config* recipe);
    void SelectPrefabAnimated(const EntityFarm::Config* recipe);
    // True when a load was started.
    bool SelectPrefabAsync(const EntityFarm::Config* recipe);
    void DropPrefab();
    void Instantiate(engine::Object& templ, const EntityFarm::Config& recipe);
    // Lands or drops every finished load, then starts the queued requests. Once a frame, from any view.
    static void PollLoads();
    static void StartQueued();

    void OnRecipeChanged(const EntityFarm::Config* recipe);
    void OnCoinsCollected();
    void ProgressbarInit();
    void UpdateProgressbarMode();
    void UpdateProgressbar();
    void OnProduceBegin();
    void OnProduceFinish();
    void CheckBuyable(int32_t id, double count, engine::Object* source);
    void OnItemsChanged(int32_t id, double count, engine::Object* source);
    void Tint(bool white);
    void ShowIcon(const ItemData* item);
    static double PlayerCoins();
    static int32_t CoinId();
    engine::Routine ReleaseTable(float delay);

    static void WindowGuard(Mode mode);
    static void CancelUpgradeOnWindow(WindowBase* window);

    static inline Mode currentMode = Mode::Normal;
    static inline Mode lastUpgradeMode = Mode::Upgrade;
    static inline Callback<void(WindowBase*)>::Token cancelUpgradeToken;
    static std::vector<Load> loads_;
    static inline int64_t polledFrame_ = -1;

    engine::Ref<engine::Object> prefabObject_;
    // The farm the decoration was chosen for.
    engine::Ref<EntityFarm> shownFarm_;
    uint64_t loadSerial_ = 0;
    engine::RoutineHandle tableRelease_;
    uint32_t tapListener_ = 0;

    Callback<void(Mode)>::Token modeToken_;
    Callback<void(int32_t, double, engine::Object*)>::Token buyableToken_;
    Callback<void(int32_t, double, engine::Object*)>::Token itemsToken_;
    Callback<void(const EntityFarm::Config*)>::Token recipeToken_;
    Callback<void(double)>::Token coinsToken_;
    Callback<void(double)>::Token starsToken_;
    Callback<void()>::Token collectedToken_;
    Callback<void()>::Token beginToken_;
    Callback<void()>::Token finishToken_;
    Callback<void()>::Token durationToken_;
    Callback<void()>::Token levelUpToken_;
};
