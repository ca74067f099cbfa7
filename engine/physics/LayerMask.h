#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers by name. The engine's own are set from the start ("Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5); the game names the others it uses at start-up.
class LayerMask {
public:
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;

    // Names a layer; false with an error line for an index outside 0..31.
    static bool Define(int layer, std::string name);
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    // The mask with the bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) { return 1u << (static_cast<unsigned>(layer) % 32u); }
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    // The engine's names only.
    static void Reset();

private:
    static std::array<std::string, 32>& Names();
};

}  // namespace engine
