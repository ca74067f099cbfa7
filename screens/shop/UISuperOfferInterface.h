#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "foundation/Clocks.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/WindowBase.h"
#include "player/OfferType.h"
#include "player/SpecialOffers.h"

class ModeSwitcher;

// The timed special offer's window: the regular price crossed by the offer's, the pack's contents, the time left
// and, for a pack that raises a town upgrade, what the upgrade's next level multiplies by. It watches the clock's
// seconds while open and closes itself at the first one after the offer ended.
class UISuperOfferInterface : public WindowBase {
public:
    // One look of `modes`, for packs tied to one upgrade.
    struct UpgradeInfo {
        // The upgrade's name, as a pack's UpgradeName gives it.
        std::string UpgradeMode;
        // The upgrade's multiplier before its first level; each level doubles it.
        float StartMultiplier = 1.0f;

        static void Describe(engine::ClassBuilder<UpgradeInfo>& c) {
            c.Field("UpgradeMode", &UpgradeInfo::UpgradeMode).Field("StartMultiplier", &UpgradeInfo::StartMultiplier);
        }
    };

    // ---- authored ----
    engine::Ref<engine::Text> timeText;
    // The base pack's price and the offer's.
    engine::Ref<engine::Text> oldPrice;
    engine::Ref<engine::Text> newPrice;
    // Cells of ItemPrefab for the contents.
    engine::Ref<GUIList> items;
    // Look i belongs to upgradeModes[i].
    engine::Ref<ModeSwitcher> modes;
    std::vector<UpgradeInfo> upgradeModes;
    // Written only while a look shows it.
    engine::Ref<engine::Text> multiplierText;

    // The running offer, or none.
    static const OfferType* myOffer() { return SpecialOffers::Offer ? &*SpecialOffers::Offer : nullptr; }

    // Closes the window once the offer is over; else writes the time left.
    void ClockTick();

    static void Describe(engine::ClassBuilder<UISuperOfferInterface>& c);

protected:
    void OnClose() override;
    // Nothing to show without a running offer.
    bool TryOpen() override;
    void OnOpen() override;
    void OnDestroy() override;

private:
    void StopTicks();

    Clocks::SharedCallback::Token tickToken_;
};
