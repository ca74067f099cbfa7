#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Database.h"

class EntityData;

// The settings of one entity category folder (EntityDatabase::CategorySettings); the entity-definitions work
// gives it the category's entity class.
class EntityCategorySettings : public Database<>::Settings {};

// The entity definitions: farms, production buildings, decorations, characters. So far the definitions with
// their names and icons, and the authored table of which definitions produce an item.
class EntityDatabase : public Database<EntityData, EntityCategorySettings> {
public:
    using CategorySettings = EntityCategorySettings;

    // The definitions that produce one item.
    class ProducerInfo {
    public:
        virtual ~ProducerInfo() = default;
        std::vector<engine::Ref<EntityData>> List;
        static void Describe(engine::ClassBuilder<ProducerInfo>& c);
    };

    // Indexed by item id; an element may be none.
    std::vector<std::shared_ptr<ProducerInfo>> producers;

    static EntityDatabase* instance() { return GetInstance<EntityDatabase>(); }

    // The first definition that produces the item, or nothing.
    EntityData* GetProducer(int32_t itemId) const;
    // The definitions that produce the item (its List), or nothing.
    std::shared_ptr<ProducerInfo> GetProducers(int32_t itemId) const;
    // A scan of the definitions for items outside the table. It needs the job-queue settings of the definitions,
    // which do not exist yet, so for now it finds nothing.
    std::shared_ptr<ProducerInfo> FindProducer(int32_t itemId) const;

    static void Describe(engine::ClassBuilder<EntityDatabase>& c) { c.Field("producers", &EntityDatabase::producers); }
};
