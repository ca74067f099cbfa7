/*
 * Builds a Bubbles component for tests out of the main scene's JSON: it finds the object entry by
 * name, then the behaviour by class, and fills the authored fields onto a newly created component.
 * A current ResourceLoader has to be in place.
 */
#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "gui/Bubbles.h"

namespace testsupport {

// The main scene's bubbles object on its own: its templates and icon table as the scene authors them, without
// loading the rest of the scene.
inline Bubbles* MakeSceneBubbles() {
    engine::Object* object = engine::Object::Create("Bubbles");
    auto* bubbles = object->AddComponent<Bubbles>();
    const auto scene = engine::ResourceLoader::Current().Load("scenes/main.json");
    // A scene that fails to load or parse still yields a component, only with nothing filled in.
    if (!scene) return bubbles;
    const auto document = engine::JsonDocument::Parse(scene->Text());
    const engine::DataValue* objects = document ? document->Root().Find("objects") : nullptr;
    for (size_t i = 0; objects && i < objects->Count(); ++i) {
        const engine::DataValue* entry = objects->At(i);
        const engine::DataValue* name = entry->Find("name");
        // The search goes on after a match, so a second matching behaviour would be filled over
        // the first.
        if (!name || name->TextValue() != "Bubbles") continue;
        const engine::DataValue* behaviours = entry->Find("behaviours");
        for (size_t k = 0; behaviours && k < behaviours->Count(); ++k) {
            const engine::DataValue* behaviour = behaviours->At(k);
            const engine::DataValue* cls = behaviour->Find("class");
            if (!cls || cls->TextValue() != "Bubbles") continue;
            engine::FillContext context{"scenes/main.json"};
            context.SetWarnUnknown(false);
            engine::AuthoredFields::Fill(*bubbles, *behaviour, context);
            context.Finish();
        }
    }
    return bubbles;
}

}  // namespace testsupport
