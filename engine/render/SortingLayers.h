#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers in drawing order: a renderer on a later layer is drawn over one on an earlier layer
// whatever their orders. "Default" always exists. Layers are referred to by id; the value is the drawing rank.
class SortingLayers {
public:
    static constexpr int kDefaultId = 0;

    // Appends a layer drawn after all existing ones and answers its id; an existing name answers its id.
    static int Add(std::string_view name);
    // Replaces the layers with the names in drawing order; "Default" keeps id 0 and goes first when not listed.
    static void Define(const std::vector<std::string>& namesInOrder);
    // -1 when no layer has the name.
    static int IdOf(std::string_view name);
    static std::string NameOf(int id);
    // The layer's drawing rank; an unknown id ranks as "Default".
    static int ValueOf(int id);
    // Back to "Default" alone (for tests and scene changes).
    static void Reset();

private:
    struct Layer {
        std::string name;
        int id;
    };
    static std::vector<Layer>& Layers();
};

}  // namespace engine
