#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"

// One level-dependent variant of an objective: the lowest player level for which it may be chosen, and what a
// kind adds to it (a building type and a count).
class Objective : public ISerializable<JsonObject> {
public:
    static void Describe(engine::ClassBuilder<Objective>& c);

    int32_t Level = 1;

    Objective() = default;
    Objective(const Objective&) = default;
    Objective& operator=(const Objective&) = default;

    // {"l": Level}.
    JsonObjectPtr Serialize() override;
    // A missing "l", or no record, reads as 0.
    void Deserialize(const JsonObjectPtr& data) override;
    virtual void OnGenerate() {}
};
