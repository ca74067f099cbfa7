/*
 * Keeps the town's name in one string, where empty means that none was given, and tells listeners
 * when a set or a load writes it. Saving writes that raw string, so the localised default never
 * reaches the save.
 */
#include "world/EntityCityBillboard.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/EntityFriendKeepBehaviourAttribute.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "gui/Language.h"

REGISTER_CLASS(EntityCityBillboard, EntityBase)

void EntityCityBillboard::Describe(engine::ClassBuilder<EntityCityBillboard>& c) {
    c.Field("cityname", &EntityCityBillboard::_cityName).Annotate(EntityFriendKeepBehaviourAttribute{});
}

std::string EntityCityBillboard::CityName() const {
    return _cityName.empty() ? Language::Get("city_name") : _cityName;
}

void EntityCityBillboard::SetCityName(const std::string& name) {
    // all_of holds for an empty string too, so an empty name is ignored and a given name can't be
    // cleared here.
    if (std::ranges::all_of(name, [](char ch) { return ch == ' '; })) return;
    _cityName = name;
    Extensions::Execute(OnNameChanged, _cityName);
}

bool EntityCityBillboard::Write(MiniJson::Writer& out) {
    EntityBase::Write(out);
    out.Member("cityname", _cityName);
    return true;
}

void EntityCityBillboard::Deserialize(const JsonObjectPtr& data) {
    EntityBase::Deserialize(data);
    // Cleared before the read, so the earlier name can't outlast a load that brings none.
    _cityName.clear();
    JSONHelper::Get(data, "cityname", _cityName);
    Extensions::Execute(OnNameChanged, _cityName);
}
