#include "world/EntityCityBillboard.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/JSONHelper.h"

REGISTER_CLASS(EntityCityBillboard, EntityBase)

void EntityCityBillboard::Describe(engine::ClassBuilder<EntityCityBillboard>& c) {
    c.Field("cityname", &EntityCityBillboard::cityname);
}

JsonObjectPtr EntityCityBillboard::Serialize() {
    JsonObjectPtr json = EntityBase::Serialize();
    json->Set("cityname", cityname);
    return json;
}

void EntityCityBillboard::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    JSONHelper::Get(data, "cityname", cityname);
}
