#include "world/input/LayersManager.h"

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace {
// A name the layer table does not hold yet is looked up again next time, so a scene that names its layers after
// the first question is still heard; once found, a layer is never looked up again.
void Find(int& layer, const char* name) {
    if (layer < 0) layer = engine::LayerMask::NameToLayer(name);
}
}  // namespace

const LayersManager::Layers& LayersManager::Get() {
    static Layers layers{-1, -1, -1};
    Find(layers.clickableLayer, "Clickable");
    Find(layers.clickerLayer, "Clicker");
    Find(layers.areaLayer, "Area");
    return layers;
}

int LayersManager::clickableLayer() {
    return Get().clickableLayer;
}

int LayersManager::clickerLayer() {
    return Get().clickerLayer;
}

int LayersManager::areaLayer() {
    return Get().areaLayer;
}

uint32_t LayersManager::clickable() {
    return engine::LayerMask::Bit(clickableLayer());
}

uint32_t LayersManager::clicker() {
    return engine::LayerMask::Bit(clickerLayer());
}

uint32_t LayersManager::area() {
    return engine::LayerMask::Bit(areaLayer());
}

bool LayersManager::IsInLayerMask(const engine::Object* object, uint32_t mask) {
    return object && (mask & engine::LayerMask::Bit(object->Layer())) != 0;
}
