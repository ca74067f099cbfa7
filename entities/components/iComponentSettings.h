#pragma once

#include "foundation/Database.h"

class iComponent;

// The authored values of one component kind for one definition (the recipes of a production building, the
// footprint of a map object). ComponentSettingsBase is the common implementation.
class iComponentSettings {
public:
    virtual ~iComponentSettings() = default;

    // The definition these settings belong to; none for a kind's default settings.
    virtual DatabaseEntry<>* Data() const = 0;
    virtual bool AllowUniqueSettings() const = 0;
    virtual bool GotUniqueSettings() const = 0;
    virtual void OnGUIChanged() = 0;
    virtual void Init(iComponent* owner, DatabaseEntry<>* data) = 0;
    virtual void Destroy() = 0;
};
