/*
 * Answers questions about one item definition: its description text and icon, whether a player may
 * produce it, its bank price, recipe and tags. Descriptions resolve in layers, from the item's own
 * entry to the category default, and the resolved key and icon are kept in the ItemDescription
 * passed in. Price and tag queries go through Items(), so they follow the database that owns the
 * item and turn to the shared one only without an owner.
 */
#include "foundation/ItemData.h"

#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/iComponentData.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "gui/Language.h"
#include "player/Player.h"
#include "scripting/CBQuestManager.h"

REGISTER_CLASS(ItemData, DatabaseEntry<>)

namespace {

// The search resumes after the inserted text, so a replacement that itself contains the pattern is
// not expanded again. The pattern must not be empty, as an empty one matches at every position and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view with) {
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + with.size()))
        text.replace(at, pattern.size(), with);
}

const DatabaseEntry<>* ProducerOf(const ItemData& item) {
    const EntityDatabase* entities = EntityDatabase::instance();
    return entities ? entities->GetProducer(item.id) : nullptr;
}

}  // namespace

ItemData::ItemData() {
    for (int i = 0; i < ItemDescription::kTypeCount; ++i)
        ItemDescriptions.emplace_back(static_cast<ItemDescription::Type>(i), std::string());
}

void ItemData::Describe(engine::ClassBuilder<ItemData>& c) {
    c.Field("BasicPrice", &ItemData::BasicPrice)
        .Field("BasicTime", &ItemData::BasicTime)
        .Field("ExpOnUse", &ItemData::ExpOnUse)
        .Field("ItemDescriptions", &ItemData::ItemDescriptions)
        .Field("Level", &ItemData::Level)
        .Field("Mode", &ItemData::Mode)
        .Field("TagMask", &ItemData::TagMask)
        .Field("Weightless", &ItemData::Weightless)
        .Field("QuestRequired", &ItemData::QuestRequired);
}

void ItemData::OnAfterDeserialize() {
    // Starting at the current size keeps authored entries in place and appends only the missing
    // types. Their Tag is empty, which sends ResolveTag to the category default.
    for (int i = static_cast<int>(ItemDescriptions.size()); i < ItemDescription::kTypeCount; ++i)
        ItemDescriptions.emplace_back(static_cast<ItemDescription::Type>(i), std::string());
}

ItemDatabase* ItemData::Items() const {
    ItemDatabase* owner = Owner();
    return owner ? owner : ItemDatabase::instance();
}

// The result points into the category's DefaultDescriptions, so it holds only while those settings
// live and that vector is not resized.
const ItemDescription* ItemData::CategoryDefault(ItemDescription::Type type) const {
    std::shared_ptr<ItemCategorySettings> settings = Settings();
    const size_t index = static_cast<size_t>(type);
    if (!settings || index >= settings->DefaultDescriptions.size()) return nullptr;
    return &settings->DefaultDescriptions[index];
}

std::string ItemData::ResolveTag(const ItemDescription& description, const DatabaseEntry<>* producer) const {
    std::string tag = description.Tag;
    if (tag.empty()) {
        const ItemDescription* fallback = CategoryDefault(description.TagType);
        if (fallback) tag = fallback->Tag;
    }
    ReplaceAll(tag, "{0}", engine::DataObject::Name());
    // Without a producer, "{1}" stays in the key as written.
    if (producer) ReplaceAll(tag, "{1}", producer->engine::DataObject::Name());
    return tag;
}

void ItemData::GetDecription(ItemDescription& description, std::string& text, std::string& icon) const {
    const DatabaseEntry<>* producer = ProducerOf(*this);
    // Only the key is cached, since it is built from asset names; the text is fetched through
    // Language on each call.
    if (description.cachedTag.empty()) description.cachedTag = ResolveTag(description, producer);

    // The order matters: value 0 is the item's localised name and value 1 the producer's, the same
    // numbering as in the key pattern.
    std::vector<std::string> values{Language::Get(engine::DataObject::Name())};
    if (producer) values.push_back(Language::Get(producer->engine::DataObject::Name()));
    text = Language::Get(description.cachedTag, values);

    // The description's own icon wins, then the category default's, then the producer's or, with
    // no producer, the item's.
    if (description.cachedIcon.empty()) {
        const ItemDescription* fallback = CategoryDefault(description.TagType);
        if (!description.Icon.empty()) {
            description.cachedIcon = description.Icon;
        } else if (fallback && !fallback->Icon.empty()) {
            description.cachedIcon = fallback->Icon;
        } else {
            description.cachedIcon = producer ? producer->icon : this->icon;
        }
    }
    icon = description.cachedIcon;
    if (icon.empty()) {
        engine::Log::Error("Description icon for " + engine::DataObject::Name() + " " +
                           ItemDescription::TypeName(description.TagType) + " not found!");
    }
}

std::string ItemData::GetDecription(ItemDescription& description) const {
    std::string text;
    std::string icon;
    GetDecription(description, text, icon);
    return text;
}

void ItemData::GetDecription(ItemDescription::Type type, std::string& text, std::string& icon) {
    const size_t index = static_cast<size_t>(type);
    // A type beyond the list clears both outputs, so nothing from an earlier call stays in them.
    if (index >= ItemDescriptions.size()) {
        text.clear();
        icon.clear();
        return;
    }
    GetDecription(ItemDescriptions[index], text, icon);
}

std::string ItemData::GetDecription(ItemDescription::Type type) {
    std::string text;
    std::string icon;
    GetDecription(type, text, icon);
    return text;
}

std::string ItemData::GetDescriptionTag(ItemDescription::Type type) const {
    const size_t index = static_cast<size_t>(type);
    if (index >= ItemDescriptions.size()) return std::string();
    std::string tag = ItemDescriptions[index].Tag;
    if (tag.empty()) {
        const ItemDescription* fallback = CategoryDefault(type);
        if (fallback) tag = fallback->Tag;
    }
    // Unlike ResolveTag, this leaves "{1}" unfilled even when the item has a producer.
    ReplaceAll(tag, "{0}", engine::DataObject::Name());
    return tag;
}

bool ItemData::CanBeProduced(const Player* player) const {
    if (!player || player->level() < Level) return false;
    if (!QuestRequired) return true;
    const CBQuestManager* quests = player->Quests.Get();
    // A required quest counts as unmet when the player has no quest manager.
    if (!quests) return false;
    for (const CBQuestManager::QuestList* list : quests->AllQuests()) {
        if (list->IsComplete(QuestRequired.Get()) || list->GetActive(QuestRequired.Get())) return true;
    }
    return false;
}

int32_t ItemData::HardPrice() const {
    const ItemDatabase* items = Items();
    if (!items) {
        engine::Log::Error("HardPrice of " + engine::DataObject::Name() + ": no item database is loaded", this);
        return 0;
    }
    const double bank = items->BankPrice("HardPrice of " + engine::DataObject::Name());
    if (bank <= 0.0) return 0;
    // With a bank price of 4 and a BasicPrice of 10 this is 0.25 * 10 = 2.5, rounded up to 3.
    const double price = std::ceil((1.0 / bank) * BasicPrice);
    // The negated range test also catches NaN, which fails both comparisons; casting a value
    // outside int32_t would be undefined.
    if (!(price >= std::numeric_limits<int32_t>::min() && price <= std::numeric_limits<int32_t>::max())) {
        engine::Log::Error("HardPrice of " + engine::DataObject::Name() + ": the price does not fit a whole number",
                           this);
        return 0;
    }
    return static_cast<int32_t>(price);
}

const ItemCraftData* ItemData::GetRecipe(const EntityData* entity) const {
    const auto* jobs = entity ? entity->GetSettings<ComponentJobQueueSettings>() : nullptr;
    return jobs ? jobs->GetRecipe(this) : nullptr;
}

const ItemCraftData* ItemData::GetRecipe(const EntityBase* entity) const {
    return entity ? GetRecipe(entity->GetEntityData()) : nullptr;
}

const ItemCraftData* ItemData::GetRecipe(const iComponentData* data) const {
    return data ? GetRecipe(data->Entity()) : nullptr;
}

bool ItemData::GotTag(std::string_view tag) const {
    const ItemDatabase* items = Items();
    const int index = items ? items->TagIndex(tag) : -1;
    // The index test comes first because a shift by -1 is undefined. With TagMask 5, index 2 gives
    // 5 >> 2 = 1, so the tag is present; index 1 gives 2, whose low bit is 0.
    return index >= 0 && (static_cast<uint32_t>(TagMask) >> index & 1u) != 0;
}

std::vector<std::string> ItemData::TagList() const {
    std::vector<std::string> names;
    const ItemDatabase* items = Items();
    if (!items) return names;
    // The cap keeps the shift below 32 and leaves out names past the last tag bit.
    const size_t n = std::min(items->Tags.size(), static_cast<size_t>(ItemDatabase::kMaxTags));
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<uint32_t>(TagMask) >> i & 1u) names.push_back(items->Tags[i]);
    }
    return names;
}
