/*
 * When the scene starts, gives one interface image the grey material and switches another to its
 * additive look.
 */
#include "app/BillboardsDemo.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/GUIManager.h"
#include "visuals/Materials.h"

REGISTER_CLASS(BillboardsDemo, engine::Behaviour)

void BillboardsDemo::Describe(engine::ClassBuilder<BillboardsDemo>& c) {
    c.Field("grayed", &BillboardsDemo::grayed).Field("brightened", &BillboardsDemo::brightened);
}

void BillboardsDemo::Start() {
    if (engine::UIImage* image = grayed.Get()) image->SetMaterial(Materials::Get(MaterialType::Grayscale));
    // The call takes a group of images, so the single one goes in as an array of one.
    engine::UIImage* const bright[] = {brightened.Get()};
    GUIManager::ToggleSpriteMode(bright, SpriteMode::Additive);
}
