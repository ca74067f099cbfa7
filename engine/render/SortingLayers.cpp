/*
 * Keeps one list of layers shared by the whole process, where the position is the drawing rank and
 * the id is a separate handle. Adding and defining change the list, and the lookups scan it from
 * the front.
 */
#include "engine/render/SortingLayers.h"

namespace engine {

std::vector<SortingLayers::Layer>& SortingLayers::Layers() {
    static std::vector<Layer> layers{{"Default", kDefaultId}};
    return layers;
}

int SortingLayers::Add(std::string_view name) {
    int existing = IdOf(name);
    if (existing >= 0) return existing;
    auto& layers = Layers();
    int id = 0;
    // One past the highest id in use rather than the count: ids 0, 1 and 2 give 3.
    for (const Layer& l : layers)
        id = l.id >= id ? l.id + 1 : id;
    layers.push_back({std::string(name), id});
    return id;
}

void SortingLayers::Define(const std::vector<std::string>& namesInOrder) {
    std::vector<Layer> layers;
    bool hasDefault = false;
    for (const std::string& n : namesInOrder)
        hasDefault = hasDefault || n == "Default";
    if (!hasDefault) layers.push_back({"Default", kDefaultId});
    // Ids are numbered afresh, so one kept from before may mean another layer. The names A,
    // Default, B get ids 1, 0, 2 and ranks 0, 1, 2; a repeated name keeps its first place.
    int next = kDefaultId + 1;
    for (const std::string& n : namesInOrder) {
        bool seen = false;
        for (const Layer& l : layers)
            seen = seen || l.name == n;
        if (seen) continue;
        layers.push_back({n, n == "Default" ? kDefaultId : next++});
    }
    Layers() = std::move(layers);
}

int SortingLayers::IdOf(std::string_view name) {
    for (const Layer& l : Layers()) {
        if (l.name == name) return l.id;
    }
    return -1;
}

std::string SortingLayers::NameOf(int id) {
    for (const Layer& l : Layers()) {
        if (l.id == id) return l.name;
    }
    return {};
}

int SortingLayers::ValueOf(int id) {
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == id) return static_cast<int>(i);
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == kDefaultId) return static_cast<int>(i);
    }
    return 0;
}

void SortingLayers::Reset() {
    Layers() = {{"Default", kDefaultId}};
}

}  // namespace engine
