#include "world/EntityCityBillboard.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/JSONHelper.h"

REGISTER_CLASS(EntityCityBillboard, EntityBase)

void EntityCityBillboard::Describe(engine::ClassBuilder<EntityCityBillboard>& c) {
    c.Field("cityname", &EntityCityBillboard::cityname);
}

bool EntityCityBillboard::Write(MiniJson::Writer& out) {
    EntityBase::Write(out);
    out.Member("cityname", cityname);
    return true;
}

void EntityCityBillboard::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    JSONHelper::Get(data, "cityname", cityname);
}
