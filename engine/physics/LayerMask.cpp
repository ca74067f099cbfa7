/*
 * Maps between layer numbers and names through one table of 32 strings shared by the whole
 * program, and builds bit masks from names. An empty string marks an unnamed layer. Reset repeats
 * the starting names in Names, so the two lists must change together.
 */
#include "engine/physics/LayerMask.h"

#include "engine/log/Log.h"

namespace engine {

std::array<std::string, 32>& LayerMask::Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

bool LayerMask::Define(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layers: no layer " + std::to_string(layer) + " for " + name);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, 3 at the start.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // The lowest index wins when two layers share a name.
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // Bit wraps its argument, so an unknown name's -1 would set bit 31. "Default" and "UI"
        // give 1 | 32 = 33.
        if (layer >= 0) mask |= Bit(layer);
    }
    return mask;
}

void LayerMask::Reset() {
    auto& names = Names();
    for (size_t i = 6; i < names.size(); ++i)
        names[i].clear();
    names[3].clear();
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

}  // namespace engine
