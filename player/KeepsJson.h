#pragma once

#include <memory>

#include "foundation/JsonObject.h"

// The JSON of a stored part whose own rules are not built yet: it writes back exactly the object it last read
// (or an empty object when it read none), so nothing that a fuller build saved is lost. `Base` is PlayerStored
// or PlayerStoredOptional; this layer is not a registered class, so the kind's class path stays as it will be
// once the part has its own JSON.
template <class Base>
class KeepsJson : public Base {
public:
    JsonObjectPtr Serialize() override { return kept_ ? kept_ : std::make_shared<JsonObject>(); }
    void Deserialize(const JsonObjectPtr& data) override { kept_ = data; }

private:
    JsonObjectPtr kept_;
};
