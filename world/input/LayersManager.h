#pragma once

#include <cstdint>

namespace engine {
class Object;
}

// The layers input picks on, looked up by name once: map objects, the clicker's collectibles and the areas the
// scene marks.
class LayersManager {
public:
    static int clickableLayer();
    static int clickerLayer();
    static int areaLayer();
    static uint32_t clickable();
    static uint32_t clicker();
    static uint32_t area();
    // False for no object.
    static bool IsInLayerMask(const engine::Object* object, uint32_t mask);

private:
    struct Layers {
        int clickableLayer;
        int clickerLayer;
        int areaLayer;
    };
    static const Layers& Get();
};
