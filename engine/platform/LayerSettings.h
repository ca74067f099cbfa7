#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// The project's names for object layers and its sorting layers in drawing order, authored once in the main scene:
//
//     {"class": "LayerSettings", "layers": [{"index": 8, "name": "Clickable"}],
//      "sortingLayers": ["Ground", "Default", "Units"]}
//
// They take effect as soon as the scene file is read, before any renderer asks for a sorting layer by name, so the
// object carrying them comes first in the scene.
class LayerSettings : public Behaviour {
public:
    struct Layer {
        int index = 0;
        std::string name;
        static void Describe(ClassBuilder<Layer>& c) { c.Field("index", &Layer::index).Field("name", &Layer::name); }
    };

    std::vector<Layer> layers;
    std::vector<std::string> sortingLayers;

    void Apply() const;
    void OnAfterDeserialize() { Apply(); }

    static void Describe(ClassBuilder<LayerSettings>& c) {
        c.Field("layers", &LayerSettings::layers).Field("sortingLayers", &LayerSettings::sortingLayers);
    }

protected:
    void Awake() override { Apply(); }
};

}  // namespace engine
