#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"

// The sign that shows the town's name; the name is saved with the entity.
class EntityCityBillboard : public EntityBase {
public:
    // Raised with the name when it is set or loaded, an empty loaded name included.
    Callback<void(const std::string&)> OnNameChanged;
    // The name the player gave the town; empty while the town has none.
    std::string _cityName;

    // The player's name, or the localised default name.
    std::string CityName() const;
    bool IsDefaultName() const { return _cityName.empty(); }
    // A name of spaces only is ignored; any other is stored as it stands, spaces included.
    void SetCityName(const std::string& name);

    bool Write(MiniJson::Writer& out) override;
    void Deserialize(const JsonObjectPtr& data) override;

    static void Describe(engine::ClassBuilder<EntityCityBillboard>& c);
};
