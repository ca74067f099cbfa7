#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/components/DBComponentManager.h"
#include "foundation/Database.h"
#include "foundation/TypeSerialized.h"

class EntityBase;
class EntityData;
class ItemData;

// The settings of one entity category folder (EntityDatabase::CategorySettings).
class EntityCategorySettings : public Database<>::Settings {
public:
    // The entity class of every definition in the category that names none of its own.
    TypeSerialized CustomBehaviour;

    static void Describe(engine::ClassBuilder<EntityCategorySettings>& c) {
        c.Field("CustomBehaviour", &EntityCategorySettings::CustomBehaviour);
    }
};

// The entity definitions (farms, production buildings, decorations, characters) and the component kinds of the
// entity framework, whose settings every definition holds one of per kind, in kind order.
class EntityDatabase : public Database<EntityData, EntityCategorySettings> {
public:
    using CategorySettings = EntityCategorySettings;

    // The definitions that produce one item.
    class ProducerInfo {
    public:
        virtual ~ProducerInfo() = default;
        std::vector<engine::Ref<EntityData>> List;

        ProducerInfo() = default;
        explicit ProducerInfo(std::vector<engine::Ref<EntityData>> list) : List(std::move(list)) {}
        // The first definition; none for no info or an empty one.
        static EntityData* First(const ProducerInfo* info);
        // The list; none for no info.
        static const std::vector<engine::Ref<EntityData>>* ListOf(const ProducerInfo* info) {
            return info ? &info->List : nullptr;
        }

        static void Describe(engine::ClassBuilder<ProducerInfo>& c);
    };

    // An entity that opens at some player level.
    class IUnlockable {
    public:
        virtual ~IUnlockable() = default;
        virtual int32_t GetUnlockLevel() = 0;
    };

    // What reaching a level brings.
    class NewsReport {
    public:
        // A kind whose allowed count changes, and by how much.
        struct EntityCapacity {
            engine::Ref<EntityData> Entity;
            int32_t Count = 0;
        };

        // Kinds that become buyable.
        std::vector<engine::Ref<EntityData>> NewEntities;
        // Items whose recipes open; an item may appear more than once.
        std::vector<engine::Ref<ItemData>> NewReceipes;
        std::vector<EntityCapacity> IncreasedCapacity;
        // The current player's entities that unlock at the level; no entity class of the game does, so it stays empty.
        std::vector<engine::Ref<EntityBase>> Unlocked;
    };

    EntityDatabase();

    // The component kinds; read through Components.
    engine::Ref<DBComponentManager> _components;
    // The entity class when neither the definition nor its category names one.
    TypeSerialized DefaultBehaviour;
    // Indexed by item id; an element may be none.
    std::vector<std::shared_ptr<ProducerInfo>> producers;

    static EntityDatabase* instance() { return GetInstance<EntityDatabase>(); }

    // The kind list, made empty when the database has none.
    DBComponentManager* Components();

    // The first definition that produces the item, or nothing.
    EntityData* GetProducer(int32_t itemId) const;
    // Inside the authored table its element, even when that is none; beyond it a scan.
    std::shared_ptr<ProducerInfo> GetProducers(int32_t itemId) const;
    // The definitions whose job-queue settings have a recipe for the item that takes no negative time, found by
    // walking the definitions; none when none has. Never kept.
    std::shared_ptr<ProducerInfo> FindProducer(int32_t itemId) const;
    // The definitions whose job-queue settings have a recipe for the item, in database order.
    std::vector<engine::Ref<EntityData>> GetUsers(int32_t itemId) const;
    // The definitions whose entity class is that class or below it, in database order.
    std::vector<engine::Ref<EntityData>> GetByBehaviour(const engine::ClassInfo& type) const;
    template <class T>
    std::vector<engine::Ref<EntityData>> GetByBehaviour() const {
        const engine::ClassInfo* type = engine::ClassRegistry::Global().ClassOf<T>();
        return type ? GetByBehaviour(*type) : std::vector<engine::Ref<EntityData>>{};
    }

    // What reaching the level brings, over every definition of the entity database.
    static NewsReport GetNews(int32_t level);

    // Binds every definition's settings to their definition and to the kind of their class.
    void OnEnable() override;
    // Every definition holds one settings object per kind, in kind order, and its entity class finds the kinds
    // it requires in the list; each definition that does not is an error line.
    void CheckContent(engine::FillContext& context) const override;

    static void Describe(engine::ClassBuilder<EntityDatabase>& c);

private:
    void BindSettings(EntityData& definition, const DBComponentManager::KindList& kinds) const;
};
