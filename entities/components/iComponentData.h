#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "foundation/MiniJson.h"

class EntityBase;
class EntityView;
class iComponent;
class iComponentSettings;

// The data of one component kind for one entity. The entity forwards its view, state changes and destruction
// to each of its data objects in kind order, and saves each under its kind's short name.
class iComponentData : public ISerializable<JsonObject> {
public:
    ~iComponentData() override = default;

    virtual EntityBase* Entity() const = 0;
    virtual iComponent* GetOwner() const = 0;
    virtual iComponentSettings* GetSettings() const = 0;
    virtual void Init(EntityBase* entity, iComponent* kind) = 0;
    virtual void Destroy() = 0;
    virtual void UpdateSecond(float delta) = 0;
    virtual void UpdateFrame() = 0;
    virtual void OnViewEnable(EntityView* view) = 0;
    virtual void OnViewDisable() = 0;
    virtual void OnEditorGUI() = 0;
    // `state` is an EntityState value.
    virtual void OnStateChanged(uint8_t state) = 0;
    virtual std::string_view NameShort() const = 0;
    // The saved data written as the value after its key in the entity's "cm": the text of Serialize. False,
    // with nothing written, when Serialize gives none.
    virtual bool Write(MiniJson::Writer& out) {
        const JsonObjectPtr written = Serialize();
        if (!written) return false;
        out.Value(*written);
        return true;
    }
};
