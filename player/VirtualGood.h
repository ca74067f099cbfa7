#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/AnyValue.h"
#include "player/Item.h"
#include "player/ItemDynamic.h"

// One pack of the bank catalogue: its tag, the price shown for it, its contents and what else it raises, and the
// granting of it once it is bought. The bank's list holds it as a loose value.
class VirtualGood : public RefValue {
public:
    // One entry of the contents: an item whose count is a formula of "C" (the count the player owns) and "L" (the
    // player's level), handed out once the quests it names are complete.
    struct Content {
        ItemDynamic Item;
        std::vector<int32_t> QuestsRequired;

        int32_t id() const { return Item.id(); }
        double GetAmount();
        ::Item GetItem() { return ::Item(id(), GetAmount()); }
        bool IsAvailable() const;

        static void Describe(engine::ClassBuilder<Content>& c) {
            c.Field("Item", &Content::Item).Field("QuestsRequired", &Content::QuestsRequired);
        }
    };

    std::string Tag;
    // The price shown; what is charged is the store's.
    float price = 0.0f;
    std::string currency;
    bool CanPurchase = true;
    // The most content entries handed out.
    int32_t MaxItems = 4;
    std::vector<Content> BundleContent;
    // A town upgrade raised by one level when the pack is granted.
    std::string UpgradeName;
    // The bank page that shows the pack, and its picture and sticker there.
    std::string Page;
    std::string Image;
    std::string Sticker;

    float Price() const { return price; }
    // "{0} {1}": the price and the currency.
    std::string PriceText() const;
    // The authored currency, "$" when none is.
    std::string Currency() const { return currency.empty() ? "$" : currency; }
    // The current count of the first entry; 0 without contents.
    double Amount();
    bool Contains(int32_t itemId) const;
    // The available entries in order, at most MaxItems of them.
    std::vector<Item> GetItems();
    // Grants the contents and the upgrade; the running special offer ends when this is its pack.
    void Purchase();

    static void Describe(engine::ClassBuilder<VirtualGood>& c) {
        c.Field("Tag", &VirtualGood::Tag)
            .Field("price", &VirtualGood::price)
            .Field("currency", &VirtualGood::currency)
            .Field("CanPurchase", &VirtualGood::CanPurchase)
            .Field("MaxItems", &VirtualGood::MaxItems)
            .Field("BundleContent", &VirtualGood::BundleContent)
            .Field("UpgradeName", &VirtualGood::UpgradeName)
            .Field("Page", &VirtualGood::Page)
            .Field("Image", &VirtualGood::Image)
            .Field("Sticker", &VirtualGood::Sticker);
    }
};
