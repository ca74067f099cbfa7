/*
 * Copies the authored drag flag to the map object once at start, so changing it here later has no
 * effect.
 */
#include "world/map/MapObjectSettings.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "world/MapObject.h"

REGISTER_CLASS(MapObjectSettings, engine::Behaviour)

void MapObjectSettings::Describe(engine::ClassBuilder<MapObjectSettings>& c) {
    c.Field("Draggable", &MapObjectSettings::Draggable);
}

void MapObjectSettings::Start() {
    target = GetComponent<MapObject>();
    if (MapObject* object = target.Get()) {
        object->Draggable = Draggable;
    } else {
        engine::Log::Error("MapObject not found. Too bad", this);
    }
    // Reached on both paths, so the behaviour also goes when no map object was found.
    Owner().GetRuntime().DestroyLater(*this);
}
