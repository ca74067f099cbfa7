/*
 * Holds the category defaults, converts between basic and bank currency, and answers tag queries
 * over the item definitions. Tag names become bit positions through TagIndex, and GetByTag
 * compares those bits with each item's TagMask and keeps the result in tag2Items. Queries are
 * trimmed by eraser, so CalculateEraser has to follow a change to Tags and come before the first
 * query that relies on it.
 */
#include "foundation/ItemDatabase.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "foundation/ItemData.h"

REGISTER_CLASS(ItemDatabase, Database<>)
REGISTER_CLASS(ItemDatabase::CategorySettings, Database<>::Settings)

ItemCategorySettings::ItemCategorySettings() : DefaultDescriptions(1) {
    SetDefaultDescriptions();
}

void ItemCategorySettings::SetDefaultDescriptions() {
    DefaultDescriptions.clear();
    for (int i = 0; i < ItemDescription::kTypeCount; ++i)
        DefaultDescriptions.emplace_back(static_cast<ItemDescription::Type>(i), ItemDescription::Defaults()[i]);
}

void ItemCategorySettings::OnAfterDeserialize() {
    const size_t count = ItemDescription::kTypeCount;
    if (DefaultDescriptions.size() == count) return;
    // Unlike ItemData's list, this one is also cut when too long: with one type, three entries
    // become one. An empty list has kept = 0, so entry 0 gets the standard pattern "{0}_info".
    const size_t kept = std::min(DefaultDescriptions.size(), count);
    DefaultDescriptions.resize(count);
    for (size_t i = kept; i < count; ++i)
        DefaultDescriptions[i] = ItemDescription(static_cast<ItemDescription::Type>(i), ItemDescription::Defaults()[i]);
}

void ItemCategorySettings::Describe(engine::ClassBuilder<ItemCategorySettings>& c) {
    c.Field("IsSeed", &ItemCategorySettings::IsSeed)
        .Field("IsUnique", &ItemCategorySettings::IsUnique)
        .Field("IsCurrency", &ItemCategorySettings::IsCurrency)
        .Field("DropEffect", &ItemCategorySettings::DropEffect)
        .Field("DefaultDescriptions", &ItemCategorySettings::DefaultDescriptions);
}

void ItemDatabase::Describe(engine::ClassBuilder<ItemDatabase>& c) {
    c.Field("basicCurrency", &ItemDatabase::basicCurrency)
        .Field("bankCurrency", &ItemDatabase::bankCurrency)
        .Field("exp", &ItemDatabase::exp)
        .Field("secondaryCurrency", &ItemDatabase::secondaryCurrency)
        .Field("Tags", &ItemDatabase::Tags)
        .Field("eraser", &ItemDatabase::eraser);
}

int32_t ItemDatabase::IdOf(const engine::Ref<ItemData>& item) {
    return item ? item->id : -1;
}

void ItemDatabase::basicCurrencyId(int32_t id) {
    basicCurrency = (*this)[id];
}

void ItemDatabase::bankCurrencyId(int32_t id) {
    bankCurrency = (*this)[id];
}

void ItemDatabase::expId(int32_t id) {
    exp = (*this)[id];
}

double ItemDatabase::BankPrice(std::string_view operation) const {
    if (!bankCurrency) {
        engine::Log::Error(std::string(operation) + ": the item database has no bank currency", this);
        return 0.0;
    }
    // Negating the comparison rejects NaN together with zero and negative prices.
    if (!(bankCurrency->BasicPrice > 0.0)) {
        engine::Log::Error(std::string(operation) + ": the bank currency's BasicPrice is not above 0", this);
        return 0.0;
    }
    return bankCurrency->BasicPrice;
}

double ItemDatabase::SoftToHard() const {
    const double price = BankPrice("SoftToHard");
    // A bank price of 4 gives 0.25; the test keeps the 0 that signals failure out of the division.
    return price > 0.0 ? 1.0 / price : 0.0;
}

double ItemDatabase::HardToSoft() const {
    return BankPrice("HardToSoft");
}

void ItemDatabase::CalculateEraser() {
    const size_t n = std::min(Tags.size(), static_cast<size_t>(kMaxTags));
    // Three tags give (1 << 3) - 1 = 7. The cap of 31 keeps the shift defined and bit 31 clear.
    eraser = static_cast<int32_t>((uint32_t{1} << n) - 1);
}

const ItemDatabase::ItemList& ItemDatabase::GetByTag(int32_t inclusive, int32_t exclusive) {
    if (inclusive == 0) return nullResult;
    // Trimming first lets queries that differ only in non-tag bits share one entry: with eraser 7,
    // inclusive 9 becomes 1.
    const TagPair key(inclusive & eraser, exclusive & eraser);
    // An existing entry is returned even when its list is empty, so a query without matches is not
    // scanned again. Map nodes do not move, so references handed out earlier survive later
    // insertions.
    auto [at, made] = tag2Items.try_emplace(key);
    if (!made) return at->second;
    for (ItemData* item : *this) {
        // For inclusive 5 and exclusive 2, a TagMask of 13 matches (13 & 5 = 5, 13 & 2 = 0), while
        // 7 is refused because 7 & 2 = 2.
        if (item && (item->TagMask & key.InclusiveTag) == key.InclusiveTag && (item->TagMask & key.ExclusiveTag) == 0)
            at->second.emplace_back(item);
    }
    return at->second;
}

int ItemDatabase::TagIndex(std::string_view tag) const {
    // Refused before the search so that an unnamed slot in Tags cannot match.
    if (tag.empty()) return -1;
    const size_t n = std::min(Tags.size(), static_cast<size_t>(kMaxTags));
    for (size_t i = 0; i < n; ++i) {
        if (Tags[i] == tag) return static_cast<int>(i);
    }
    return -1;
}

const ItemDatabase::ItemList& ItemDatabase::GetByTag(std::string_view tag) {
    const int index = TagIndex(tag);
    if (index < 0) return nullResult;
    return GetByTag(static_cast<int32_t>(uint32_t{1} << index), 0);
}

void ItemDatabase::CheckContent(engine::FillContext& context) const {
    const std::pair<const engine::Ref<ItemData>*, const char*> specials[] = {
        {&basicCurrency, "basic currency (basicCurrency)"},
        {&bankCurrency, "bank currency (bankCurrency)"},
        {&exp, "experience item (exp)"},
        {&secondaryCurrency, "secondary currency (secondaryCurrency)"},
    };
    for (const auto& [item, role] : specials) {
        if (!*item) context.Error(std::string("the item database names no ") + role);
    }
    // The same test as in BankPrice; a missing bank currency is left to the loop above.
    if (bankCurrency && !(bankCurrency->BasicPrice > 0.0))
        context.Error("the bank currency " + bankCurrency->engine::DataObject::Name() +
                      " has a BasicPrice that is not above 0, so no price converts to it");
    if (Tags.size() > static_cast<size_t>(kMaxTags))
        context.Error("the item database names " + std::to_string(Tags.size()) + " tags; only the first " +
                      std::to_string(kMaxTags) + " are tags");
}
