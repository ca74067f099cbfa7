/*
 * Answers questions across all entity definitions and ties their settings objects to the component
 * kinds of the database. OnEnable obtains the component manager and lets BindSettings set the
 * definition and owner of each settings object; EntityData::GetSettings by kind and CheckContent
 * then rely on that owner. The producer, user and behaviour queries walk the definitions in
 * database order, except that GetProducers consults the stored table first. GetNews compares two
 * neighbouring player levels to report what the higher one brings, and CheckContent reports
 * definitions that do not fit the list of kinds.
 */
#include "foundation/EntityDatabase.h"

#include <string>
#include <typeindex>

#include "engine/core/RequireComponent.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FillContext.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "foundation/EntityData.h"
#include "foundation/ItemData.h"
#include "player/Player.h"
#include "world/EntityDefault.h"

REGISTER_CLASS(EntityDatabase, Database<>)
REGISTER_CLASS(EntityDatabase::CategorySettings, Database<>::Settings)
REGISTER_ROOT_CLASS(EntityDatabase::ProducerInfo)

namespace {

// The settings class a kind makes, which the kind's class declares.
std::type_index SettingsClassOf(const iComponent* kind) {
    const auto* object = dynamic_cast<const engine::DataObject*>(kind);
    const engine::ClassInfo* info = object ? engine::ClassRegistry::Global().ClassOfObject(*object) : nullptr;
    const std::type_index* settingsClass = info ? info->Constant<std::type_index>("SettingsClass") : nullptr;
    // Anything missing on the way ends in typeid(void), which equals the type of no object, so
    // such a kind matches no settings.
    return settingsClass ? *settingsClass : std::type_index(typeid(void));
}

std::string KindNames(const DBComponentManager::KindList& kinds) {
    std::string names;
    for (const iComponent* kind : kinds) {
        if (!names.empty()) names += ", ";
        names += kind->NameShort();
    }
    return names;
}

}  // namespace

EntityData* EntityDatabase::ProducerInfo::First(const ProducerInfo* info) {
    // Accepts null so that GetProducer can pass on the result of a search that found nothing.
    return info && !info->List.empty() ? info->List.front().Get() : nullptr;
}

void EntityDatabase::ProducerInfo::Describe(engine::ClassBuilder<ProducerInfo>& c) {
    c.Field("List", &ProducerInfo::List);
}

// EntityDefault is where EntityData::GetBehaviour ends up when neither the definition nor its
// category names a class.
EntityDatabase::EntityDatabase() : DefaultBehaviour(engine::ClassRegistry::Global().ClassOf<EntityDefault>()) {}

DBComponentManager* EntityDatabase::Components() {
    // Created on first use and kept, so later calls share the same kind objects; settings owners
    // are compared with them by address.
    if (!_components) _components = DBComponentManager::Create(this);
    return _components.Get();
}

std::shared_ptr<EntityDatabase::ProducerInfo> EntityDatabase::GetProducers(int32_t itemId) const {
    // An entry within the table is returned as it stands, even when null; only ids outside it lead
    // to a search. Negative ids end as null in FindProducer.
    if (itemId >= 0 && static_cast<size_t>(itemId) < producers.size()) return producers[itemId];
    return FindProducer(itemId);
}

EntityData* EntityDatabase::GetProducer(int32_t itemId) const {
    // The temporary shared pointer keeps a freshly built list alive until First has read it.
    return ProducerInfo::First(GetProducers(itemId).get());
}

std::shared_ptr<EntityDatabase::ProducerInfo> EntityDatabase::FindProducer(int32_t itemId) const {
    if (itemId < 0) return nullptr;
    std::shared_ptr<ProducerInfo> found;
    for (EntityData* definition : *this) {
        const auto* jobs = definition ? definition->GetSettings<ComponentJobQueueSettings>() : nullptr;
        const ItemCraftData* recipe = jobs ? jobs->GetRecipe(itemId) : nullptr;
        // A recipe with negative Time does not make its definition a producer; a Time of 0 does.
        if (!recipe || recipe->Time < 0) continue;
        // Created at the first hit, so a null result means no producer and a returned list is not
        // empty.
        if (!found) found = std::make_shared<ProducerInfo>();
        found->List.emplace_back(definition);
    }
    return found;
}

std::vector<engine::Ref<EntityData>> EntityDatabase::GetUsers(int32_t itemId) const {
    std::vector<engine::Ref<EntityData>> users;
    for (EntityData* definition : *this) {
        const auto* jobs = definition ? definition->GetSettings<ComponentJobQueueSettings>() : nullptr;
        if (jobs && jobs->GotRecipe(itemId)) users.emplace_back(definition);
    }
    return users;
}

std::vector<engine::Ref<EntityData>> EntityDatabase::GetByBehaviour(const engine::ClassInfo& type) const {
    std::vector<engine::Ref<EntityData>> found;
    for (EntityData* definition : *this) {
        // Uses the resolved class, so definitions that take theirs from the category or the
        // database default are found too.
        const engine::ClassInfo* behaviour = definition ? definition->GetBehaviour() : nullptr;
        if (behaviour && behaviour->DerivesFrom(type)) found.emplace_back(definition);
    }
    return found;
}

EntityDatabase::NewsReport EntityDatabase::GetNews(int32_t level) {
    NewsReport report;
    const EntityDatabase* database = instance();
    if (!database) return report;
    for (EntityData* definition : *database) {
        if (!definition) continue;
        // A count of 0 asks what the level offers as such, whatever the player owns.
        const EntityBuildData* now = definition->GetPackLast(level, EntityData::kAnyPopulation, 0);
        // Without a pack at this level the whole definition is skipped, its recipes included.
        if (!now) continue;
        const EntityBuildData* before = definition->GetPackLast(level - 1, EntityData::kAnyPopulation, 0);
        // Both pointers lead into the same shopPacks, so comparing addresses tells whether the
        // pack changed. With packs at level 1 for 2 and at level 4 for 5, level 4 reports a
        // capacity increase of 3, level 1 a new entity, and level 5 nothing.
        if (now != before) {
            if (before) {
                report.IncreasedCapacity.push_back({definition, now->maxSelfCount - before->maxSelfCount});
            } else {
                report.NewEntities.emplace_back(definition);
            }
        }
        if (const auto* jobs = definition->GetSettings<ComponentJobQueueSettings>()) {
            for (const ItemCraftData& recipe : jobs->RecipeList) {
                // Only recipes of exactly this level are news; lower ones were reported at their
                // own level.
                if (recipe.Level != level) continue;
                if (ItemData* item = recipe.Item.Data()) report.NewReceipes.emplace_back(item);
            }
        }
    }
    Player* current = Player::Current();
    // Without a current player or registry the report still holds the news from the definitions.
    if (EntitiesController* registry = current ? current->Entities.Get() : nullptr) {
        for (const engine::Ref<EntityBase>& entity : registry->GetEntities()) {
            auto* unlockable = dynamic_cast<IUnlockable*>(entity.Get());
            if (unlockable && unlockable->GetUnlockLevel() == level) report.Unlocked.push_back(entity);
        }
    }
    return report;
}

// Settings are bound here, after the kinds exist, because an owner is a pointer to one of the kind
// objects.
void EntityDatabase::OnEnable() {
    Database<>::OnEnable();
    const DBComponentManager::KindList& kinds = *Components()->GetComponents();
    for (EntityData* definition : *this) {
        if (definition) BindSettings(*definition, kinds);
    }
}

void EntityDatabase::BindSettings(EntityData& definition, const DBComponentManager::KindList& kinds) const {
    for (const engine::Ref<ComponentSettingsBase>& settings : definition.settingsList) {
        if (!settings) continue;
        settings->data = &definition;
        // Cleared first, so that no earlier owner remains when no kind matches.
        settings->owner = nullptr;
        for (iComponent* kind : kinds) {
            // The class must be exactly the one the kind declares; a class derived from it does
            // not match. The first matching kind wins.
            if (SettingsClassOf(kind) == typeid(*settings.Get())) {
                settings->owner = dynamic_cast<engine::DataObject*>(kind);
                break;
            }
        }
    }
}

void EntityDatabase::CheckContent(engine::FillContext& context) const {
    static const DBComponentManager::KindList none;
    // Being const, the check does not create the manager; without one the kind list counts as
    // empty, and a definition that holds settings is reported.
    const DBComponentManager::KindList& kinds = _components ? *_components->GetComponents() : none;
    for (EntityData* definition : *this) {
        if (!definition) continue;
        bool aligned = definition->settingsList.size() == kinds.size();
        for (size_t i = 0; aligned && i < kinds.size(); ++i) {
            const ComponentSettingsBase* settings = definition->settingsList[i].Get();
            // Position counts as well as presence: entry i must belong to kind i. The owners must
            // therefore be bound before this check.
            aligned = settings && settings->Owner() == kinds[i];
        }
        if (!aligned)
            context.Error("entity definition '" + definition->engine::DataObject::Name() +
                          "' must hold one settings object per component kind, in kind order (" + KindNames(kinds) +
                          ")");
        const engine::ClassInfo* behaviour = definition->GetBehaviour();
        // The definition has no entity class at any of the three levels, so there are no
        // requirements to test.
        if (!behaviour) continue;
        for (const engine::RequireComponent* required : behaviour->Annotations<engine::RequireComponent>(true)) {
            for (std::type_index type : required->types) {
                // An entry of type void names no component and is passed over.
                if (type == typeid(void)) continue;
                bool listed = false;
                for (const iComponent* kind : kinds)
                    listed = listed || std::type_index(typeid(*kind)) == type;
                // Errors are collected in the context and the loops go on, so one run reports each
                // missing kind of each definition.
                if (!listed)
                    context.Error("entity class " + behaviour->Name() + " of definition '" +
                                  definition->engine::DataObject::Name() +
                                  "' requires a component kind that the entity database does not list");
            }
        }
    }
}

// Lists the producer table with the other fields; GetProducers reads that table before it
// searches.
void EntityDatabase::Describe(engine::ClassBuilder<EntityDatabase>& c) {
    c.Field("_components", &EntityDatabase::_components)
        .Field("DefaultBehaviour", &EntityDatabase::DefaultBehaviour)
        .Field("producers", &EntityDatabase::producers);
}
