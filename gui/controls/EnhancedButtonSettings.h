#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/MiniDatabase.h"
#include "foundation/MiniDatabaseSettings.h"

// How one type of enhanced button feels when pressed.
class EnhancedButtonSettingsEntry : public MiniDatabaseSettings {
public:
    float Duration = 0.1f;
    engine::Vector3 PressedSize{0.9f, 0.9f, 0.9f};
    engine::Color PressedStartColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color PressedColor{0.37f, 0.37f, 0.37f, 1.0f};
    int32_t Mode = 1;
    std::string PressSound = "tap";

    static void Describe(engine::ClassBuilder<EnhancedButtonSettingsEntry>& c);
};

// The press looks of the enhanced buttons, one entry per button type.
class EnhancedButtonSettings : public MiniDatabase<EnhancedButtonSettingsEntry> {
public:
    using Settings = EnhancedButtonSettingsEntry;

    static void Describe(engine::ClassBuilder<EnhancedButtonSettings>&) {}
};
