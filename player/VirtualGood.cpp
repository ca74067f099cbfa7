/*
 * Works out what a pack holds for the current player and grants it. GetItems filters the contents
 * by quests and evaluates each count formula; Purchase adds the result to the player's items,
 * raises the named upgrade and ends the special offer that was selling this pack.
 */
#include "player/VirtualGood.h"

#include <algorithm>
#include <array>

#include "entities/farms/EntityFarmSettings.h"
#include "foundation/InvariantNumber.h"
#include "player/BankBundles.h"
#include "player/DisplayType.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/SpecialOffers.h"
#include "scripting/CBQuestManager.h"

double VirtualGood::Content::GetAmount() {
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    // Without a current player both variables are 0, so the formula still gets a value for each.
    const std::array<Expression::Arg, 2> args{
        {{"C", items ? items->ItemCount(id()) : 0.0}, {"L", player ? static_cast<double>(player->level()) : 0.0}}};
    return Item.GetCount(args);
}

bool VirtualGood::Content::IsAvailable() const {
    return CBQuestManager::CompletedByCurrent(QuestsRequired);
}

std::string VirtualGood::PriceText() const {
    return InvariantNumber::Format(price) + " " + Currency();
}

double VirtualGood::Amount() {
    return BundleContent.empty() ? 0.0 : BundleContent.front().GetAmount();
}

bool VirtualGood::Contains(int32_t itemId) const {
    return std::any_of(BundleContent.begin(), BundleContent.end(),
                       [itemId](const Content& content) { return content.id() == itemId; });
}

std::vector<Item> VirtualGood::GetItems() {
    std::vector<Item> items;
    for (Content& content : BundleContent) {
        // Entries whose quests are open take up no place: with MaxItems 4 and the second of six
        // entries unavailable, the first, third, fourth and fifth are handed out.
        if (static_cast<int32_t>(items.size()) >= MaxItems) break;
        if (content.IsAvailable()) items.push_back(content.GetItem());
    }
    return items;
}

void VirtualGood::Purchase() {
    Player* player = Player::Current();
    if (PlayerItems* items = player ? player->Items.Get() : nullptr) {
        // All counts are fixed before anything is added, so two entries for the same item both see
        // the count owned before the purchase.
        const std::vector<Item> contents = GetItems();
        items->AddItems(&contents, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
    }
    if (!UpgradeName.empty()) EntityFarmSettings::ApplyNextUpgrade(UpgradeName);
    // The catalogue must return this very object for the offer's tag; a copy with an equal tag
    // does not end the offer.
    if (SpecialOffers::Offer && BankBundles::getByTag(SpecialOffers::Offer->MainTag) == this) {
        if (SpecialOffers* offers = SpecialOffers::instance()) offers->StopOffer();
    }
}
