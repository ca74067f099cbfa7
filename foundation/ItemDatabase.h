#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Database.h"
#include "foundation/ItemDescription.h"
#include "player/DisplayType.h"

class ItemData;

// The settings of one item category folder (ItemDatabase::CategorySettings): what its items are and how a gain
// of one is shown. C++ cannot name a nested class of the database in the database's own base, so it lives here.
class ItemCategorySettings : public Database<>::Settings {
public:
    bool IsSeed = false;
    bool IsUnique = false;
    bool IsCurrency = false;
    DisplayType DropEffect = DisplayType::Normal;
    // The category's default description per description type.
    std::vector<ItemDescription> DefaultDescriptions;

    ItemCategorySettings();
    // One default description per type: its Tag from ItemDescription::Defaults, no icon.
    void SetDefaultDescriptions();
    // Authored defaults may be short of a type; the missing ones get the standard pattern.
    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<ItemCategorySettings>& c);
};

// The item definitions, the four special items and the tag names, with cached tag queries.
class ItemDatabase : public Database<ItemData, ItemCategorySettings> {
public:
    using CategorySettings = ItemCategorySettings;
    // Bits 0 to 30 of a tag mask; bit 31 is never a tag.
    static constexpr int kMaxTags = 31;

    // The key of a cached tag query.
    struct TagPair {
        int32_t InclusiveTag = 0;
        int32_t ExclusiveTag = 0;
        TagPair() = default;
        explicit TagPair(int32_t tag) : InclusiveTag(tag) {}
        TagPair(int32_t inclusive, int32_t exclusive) : InclusiveTag(inclusive), ExclusiveTag(exclusive) {}
        auto operator<=>(const TagPair&) const = default;
    };

    using ItemList = std::vector<engine::Ref<ItemData>>;

    engine::Ref<ItemData> basicCurrency;
    engine::Ref<ItemData> bankCurrency;
    engine::Ref<ItemData> exp;
    engine::Ref<ItemData> secondaryCurrency;
    // Tag i is bit i of every TagMask.
    std::vector<std::string> Tags{std::string()};
    // The bits that are tags: the low n bits for n tag names.
    int32_t eraser = 0;
    // The shared empty answer to a query without tags.
    const ItemList nullResult{};

    static ItemDatabase* instance() { return GetInstance<ItemDatabase>(); }

    // The special items' ids, -1 when missing; setting one looks the item up by id.
    int32_t basicCurrencyId() const { return IdOf(basicCurrency); }
    void basicCurrencyId(int32_t id);
    int32_t bankCurrencyId() const { return IdOf(bankCurrency); }
    void bankCurrencyId(int32_t id);
    int32_t expId() const { return IdOf(exp); }
    void expId(int32_t id);

    // Units of bank currency per unit of basic currency, and the reverse; 0 with an error line when the bank
    // currency is missing or its price is not above 0.
    double SoftToHard() const;
    double HardToSoft() const;
    // The bank currency's BasicPrice when it is usable; otherwise an error line naming `operation`, and 0.
    double BankPrice(std::string_view operation) const;
    void CalculateEraser();

    // The items that carry every inclusive tag and no exclusive one, in database order. Cached per query for as
    // long as the database lives (content does not change), and the same list every time: never change it.
    const ItemList& GetByTag(int32_t inclusive, int32_t exclusive);
    // The items that carry the named tag; nullResult for no name or one that is not a tag.
    const ItemList& GetByTag(std::string_view tag);
    // The bit of a tag name, -1 when it is none.
    int TagIndex(std::string_view tag) const;

    void CheckContent(engine::FillContext& context) const override;

    static void Describe(engine::ClassBuilder<ItemDatabase>& c);

private:
    static int32_t IdOf(const engine::Ref<ItemData>& item);

    std::map<TagPair, ItemList> tag2Items;
};
