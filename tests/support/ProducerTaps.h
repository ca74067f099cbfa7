#pragma once

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransformUtility.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/GUIManager.h"
#include "screens/cells/UIProducerWindow.h"
#include "tests/support/TownWorld.h"

namespace testsupport {

// A tap on the building as the map hands it on, then the frames of the window's show: the producer window that is
// open then, or none.
inline UIProducerWindow* TapProducer(TownWorld& world, EntityBase& building) {
    ComponentMapObjectData* data = building.GetData<ComponentMapObjectData>();
    EXPECT_NE(data, nullptr);
    if (!data) return nullptr;
    data->OnObjectSelect();
    for (int i = 0; i < 30; ++i)
        world.Frame();
    return GUIManager::GetOpened<UIProducerWindow>();
}

// Where an interface object stands on the screen.
inline engine::Vector2 ScreenOf(const engine::Object& object) {
    return engine::RectTransformUtility::WorldToScreenPoint(GUIManager::Camera(), object.GetTransform().Position());
}

}  // namespace testsupport
