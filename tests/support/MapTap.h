#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Vector3.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"
#include "world/map/MapSimple.h"

namespace testsupport {

// A tap through the pointer on a ground point of the entity's footprint where it is the topmost object: pressed
// for one frame, then three frames after the release. The map picks what a tap hits by the ground cell under the
// finger, the topmost object of the cell first, so a cell shared with another object (the sample town's fountain
// stands on some of the daily building's cells) would give the tap to that one.
inline void TapOnMap(EntityBase* entity, const std::function<void(int)>& frames) {
    const MapObject* own = entity->GetData<ComponentMapObjectData>()->mapObject.Get();
    ASSERT_NE(own, nullptr);
    MapSimple* grid = MapSimple::Instance();
    std::optional<engine::Vector3> alone;
    for (float dx = -0.75f; dx <= 0.75f && !alone; dx += 0.5f) {
        for (float dz = -0.75f; dz <= 0.75f && !alone; dz += 0.5f) {
            const engine::Vector3 point = entity->ViewObjectWorldPosition() + engine::Vector3(dx, 0.0f, dz);
            IMapObject* top = grid->GetObject(point, 0);
            if (top && &top->MapGameObject() == &own->Owner()) alone = point;
        }
    }
    ASSERT_TRUE(alone) << "no cell of the entity's own";
    const engine::Vector3 s = GameCamera::Instance()->Camera()->WorldToScreenPoint(*alone);
    engine::Input::PressAt({s.x, s.y});
    frames(1);
    engine::Input::ReleaseAt({s.x, s.y});
    frames(3);
}

// The back key pressed for one frame, then three frames after its release.
inline void PressBack(const std::function<void(int)>& frames) {
    engine::Input::PressKey(engine::Input::Key::Back);
    frames(1);
    engine::Input::ReleaseKey(engine::Input::Key::Back);
    frames(3);
}

}  // namespace testsupport
