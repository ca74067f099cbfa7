#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Text;
}

// The base of every item a list hands out: the position the list gave it, an appear sound played on the first
// initialisation after each hiding, and the interface's shared text colours with their outline colours.
class GUIItem : public engine::Behaviour {
public:
    static const engine::Color GoodColor;
    static const engine::Color GoodOutlineColor;
    static const engine::Color BadColor;
    static const engine::Color BadOutlineColor;
    static const engine::Color StandartColor;
    static const engine::Color StandartOutlineColor;
    static const engine::Color WarningColor;

    int32_t index = 0;
    std::string SoundOnAppear;

    bool IsInitialized() const { return isInitialized; }
    virtual void Init();
    virtual void Deinit();

    static void Describe(engine::ClassBuilder<GUIItem>& c);

protected:
    // Colours the label, and its outline and shadow with the outline colour that goes with the colour.
    static void ExtendedChangeColor(engine::Color color, engine::Text* text);

    bool isInitialized = false;
};
