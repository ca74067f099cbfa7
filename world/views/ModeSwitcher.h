#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// A few authored looks of an object, switched by number: each look lists the objects it switches on, and a new
// look first switches off the objects of every look.
class ModeSwitcher : public engine::Behaviour {
public:
    // One look.
    struct ObjectArray {
        std::string ModeName;
        std::vector<engine::Ref<engine::Object>> Objects;

        static void Describe(engine::ClassBuilder<ObjectArray>& c) {
            c.Field("ModeName", &ObjectArray::ModeName).Field("Objects", &ObjectArray::Objects);
        }
    };

    int32_t mode = 0;
    std::vector<ObjectArray> ModeObjects;

    int32_t Mode() const { return mode; }
    // A mode outside the looks is stored and changes nothing visible.
    void Mode(int32_t value);
    int32_t Count() const { return static_cast<int32_t>(ModeObjects.size()); }

    static void Describe(engine::ClassBuilder<ModeSwitcher>& c);
};
