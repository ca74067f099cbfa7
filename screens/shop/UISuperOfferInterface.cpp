/*
 * Fills the special offer's window when it opens and keeps its countdown going until it closes.
 * Opening is allowed only while an offer is active; it then writes the prices, subscribes to the
 * clock, picks the look for the pack's upgrade and rebuilds the list of contents. Each clock tick
 * either rewrites the time or closes the window. The subscription's token is the state shared by
 * opening, closing and destruction, and all three release it through the same helper.
 */
#include "screens/shop/UISuperOfferInterface.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "gui/windows/ItemPrefab.h"
#include "player/Item.h"
#include "player/VirtualGood.h"
#include "world/views/ModeSwitcher.h"

REGISTER_CLASS(UISuperOfferInterface, WindowBase)

void UISuperOfferInterface::Describe(engine::ClassBuilder<UISuperOfferInterface>& c) {
    c.Field("timeText", &UISuperOfferInterface::timeText)
        .Field("oldPrice", &UISuperOfferInterface::oldPrice)
        .Field("newPrice", &UISuperOfferInterface::newPrice)
        .Field("items", &UISuperOfferInterface::items)
        .Field("modes", &UISuperOfferInterface::modes)
        .Field("upgradeModes", &UISuperOfferInterface::upgradeModes)
        .Field("multiplierText", &UISuperOfferInterface::multiplierText);
}

bool UISuperOfferInterface::TryOpen() {
    return SpecialOffers::IsActive();
}

void UISuperOfferInterface::OnOpen() {
    const OfferType* offer = myOffer();
    VirtualGood* good = offer ? offer->MainGood() : nullptr;
    const VirtualGood* base = offer ? offer->BaseGood() : nullptr;
    if (engine::Text* text = oldPrice.Get()) text->SetText(base ? base->PriceText() : std::string());
    if (engine::Text* text = newPrice.Get()) text->SetText(good ? good->PriceText() : std::string());

    // TryOpen let the window open only while the offer runs, so this first tick only writes the time.
    ClockTick();
    // Dropping an earlier subscription first keeps a repeated open from leaving two, of which only
    // the newer could still be released.
    StopTicks();
    engine::Ref<UISuperOfferInterface> self(this);
    // The callback holds a Ref and asks it on each tick, so a tick that comes after the window is
    // gone does nothing.
    tickToken_ = Clocks::OnTick.Subscribe([self] {
        if (UISuperOfferInterface* window = self.Get()) window->ClockTick();
    });

    int32_t look = -1;
    if (good) {
        // The position in the list is the number of the look, so the order of upgradeModes must
        // follow the switcher's looks. With a name listed twice the first entry wins.
        for (size_t i = 0; i < upgradeModes.size(); ++i)
            if (upgradeModes[i].UpgradeMode == good->UpgradeName) {
                look = static_cast<int32_t>(i);
                break;
            }
    }
    // Without a match the look stays as it was; the switcher would only warn of the look -1.
    if (ModeSwitcher* switcher = modes.Get(); switcher && look >= 0) switcher->Mode(look);
    engine::Text* multiplier = multiplierText.Get();
    // Asked after the switch above, since the chosen look decides whether the text is active. A
    // look of 0 or more also implies that good is set.
    if (look >= 0 && multiplier && multiplier->Owner().ActiveInHierarchy()) {
        const int32_t level = EntityFarmSettings::GetUpgradeLevel(good->UpgradeName);
        const double value =
            std::pow(2.0, level + 1) * static_cast<double>(upgradeModes[static_cast<size_t>(look)].StartMultiplier);
        multiplier->SetText(DoubleShortenedHelper::ToStringShortened(value));
    }

    if (GUIList* list = items.Get()) {
        list->Clear();
        int32_t position = 0;
        if (good) {
            for (const Item& item : good->GetItems()) {
                // Skipped before the position is raised, so the shown cells count 1, 2, 3 without
                // gaps.
                if (item.Count() <= 0.0) continue;
                auto* cell = list->GetItem<ItemPrefab>();
                if (!cell) continue;
                cell->index = ++position;
                cell->Init(&item, false, true);
            }
        }
    }
    WindowBase::OnOpen();
}

void UISuperOfferInterface::ClockTick() {
    if (!SpecialOffers::IsActive()) {
        Close();
        return;
    }
    if (engine::Text* text = timeText.Get())
        text->SetText(Clocks::SecToTime(static_cast<float>(SpecialOffers::Timeout - Clocks::time)));
}

void UISuperOfferInterface::OnClose() {
    StopTicks();
    WindowBase::OnClose();
}

void UISuperOfferInterface::OnDestroy() {
    StopTicks();
    WindowBase::OnDestroy();
}

void UISuperOfferInterface::StopTicks() {
    Clocks::OnTick.Unsubscribe(tickToken_);
    tickToken_ = {};
}
