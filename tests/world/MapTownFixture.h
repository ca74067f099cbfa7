/*
 * Sets up a town with a camera, a map and a pick grid, so that tests can create a named entity and
 * look up its map object by a world point. The constructor makes the camera before the map; Shown
 * loads the scene on first use, creates the entity and runs the frames that give it a map object.
 */
#pragma once

#include <optional>

#include "../entities/TownFixture.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "entities/components/ComponentMapObjectData.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/map/MapSimple.h"

// Map objects on the placements town's views, with a camera at the sample angle, the map and a pick grid whose
// minimum corner is (-20.5, -20.5).
class MapTownFixture : public TownFixture {
protected:
    explicit MapTownFixture(bool makeMap = true) {
        engine::LayerMask::Define(8, "Clickable");
        MapObject::onMapObjectSelect.Clear();
        MapObject::onMapObjectLongPress.Clear();
        engine::Object* object = engine::Object::Create("Camera");
        // The object stays inactive until its angle and engine camera are set, so GameCamera wakes
        // with both in place.
        object->SetActive(false);
        object->GetTransform().SetEulerAngles({30, 225, 0});
        object->AddComponent<engine::Camera>();
        camera = object->AddComponent<GameCamera>();
        object->SetActive(true);
        if (makeMap) MakeMap();
    }
    ~MapTownFixture() override {
        // These events are static and outlive the fixture, so a listener left in them could be
        // called during a later test.
        MapObject::onMapObjectSelect.Clear();
        MapObject::onMapObjectLongPress.Clear();
        Map::onGridUpdate.Clear();
        Map::onBorderApplied.Clear();
        Map::OnApplyNavArea.Clear();
    }

    // The map with its grid; `beforeWake` may author the map's fields.
    template <class Author>
    void MakeMap(Author&& beforeWake) {
        engine::Object* mapObject = engine::Object::Create("Map");
        mapObject->SetActive(false);
        map = mapObject->AddComponent<Map>();
        grid = mapObject->AddComponent<MapSimple>();
        grid->mapWidth = grid->mapHeight = 40;
        // Fields set here are in place before activation wakes the components.
        beforeWake(*map);
        mapObject->SetActive(true);
        Frames(1);
    }
    void MakeMap() {
        MakeMap([](Map&) {});
    }

    MapObject* Shown(const char* name, engine::Vector3 position = {}, std::optional<engine::Vector3> size = {}) {
        if (!Player::Current()) LoadFixtureScene();
        EntityBase* entity = EntityBase::Create(Named(name), position);
        auto* data = entity->GetData<ComponentMapObjectData>();
        // The size has to be in the data before the frames that make the map object.
        if (size) data->CustomMapSize = size;
        Frames(2);
        return data->mapObject.Get();
    }
    IMapObject* Picked(engine::Vector3 point) { return grid->GetObject(point, 0); }

    GameCamera* camera = nullptr;
    Map* map = nullptr;
    MapSimple* grid = nullptr;
};
