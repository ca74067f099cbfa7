#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"

// The billboard that shows the town's name; the name is saved with the entity.
class EntityCityBillboard : public EntityBase {
public:
    std::string cityname;

    bool Write(MiniJson::Writer& out) override;
    void Deserialize(const JsonObjectPtr& data) override;

    static void Describe(engine::ClassBuilder<EntityCityBillboard>& c);
};
