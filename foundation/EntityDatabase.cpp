#include "foundation/EntityDatabase.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/EntityData.h"

REGISTER_CLASS(EntityDatabase, Database<>)
REGISTER_CLASS(EntityDatabase::CategorySettings, Database<>::Settings)
REGISTER_ROOT_CLASS(EntityDatabase::ProducerInfo)

void EntityDatabase::ProducerInfo::Describe(engine::ClassBuilder<ProducerInfo>& c) {
    c.Field("List", &ProducerInfo::List);
}

std::shared_ptr<EntityDatabase::ProducerInfo> EntityDatabase::GetProducers(int32_t itemId) const {
    if (itemId >= 0 && static_cast<size_t>(itemId) < producers.size()) return producers[itemId];
    return FindProducer(itemId);
}

EntityData* EntityDatabase::GetProducer(int32_t itemId) const {
    std::shared_ptr<ProducerInfo> info = GetProducers(itemId);
    return info && !info->List.empty() ? info->List.front().Get() : nullptr;
}

std::shared_ptr<EntityDatabase::ProducerInfo> EntityDatabase::FindProducer(int32_t /*itemId*/) const {
    return nullptr;
}
