#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentSettingsBase.h"
#include "world/MapObject.h"

// The authored values of the map-object kind for one definition: how the map treats the object, its footprint
// (cells along x and z, height y) and its entrance, relative to the object's position.
class ComponentMapObjectSettings : public ComponentSettingsBase {
public:
    MapObject::Type ObjectType = MapObject::Type::Normal;
    MapObject::AreaType AreaMethod = MapObject::AreaType::Normal;
    bool FocusOnTap = true;
    bool UseSafety = false;
    bool Storeable = false;
    bool Sellable = false;
    bool Draggable = true;
    bool SpecifyEntrance = false;
    // The ground piece shown under the object.
    engine::Ref<engine::Object> Foundation;
    // The picture of the map's edit mode.
    std::string EditModeIcon;
    engine::Vector3 Size;
    // The construction tent takes tentHeight rather than the footprint's height.
    bool IsUsedTentHeight = false;
    float tentHeight = 0.0f;
    engine::Vector3 EntrancePosition;
    engine::Vector3 PreEntrancePosition;

    float TentHeight() const { return IsUsedTentHeight ? tentHeight : Size.y; }
    engine::Vector3 WorldSize() const { return {Size.x, TentHeight(), Size.z}; }
    // A placement rule of the definition's own; none here, so the map's usual rule applies.
    void* GetDragLogic() const { return nullptr; }

    static void Describe(engine::ClassBuilder<ComponentMapObjectSettings>& c);
};
