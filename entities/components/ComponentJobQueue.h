#pragma once

#include <string_view>

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/ComponentJobQueueSettings.h"
#include "entities/components/ComponentUpdate.h"

// The production queue kind, "JOB": its data work through timed jobs and are updated once a second, never per
// frame.
class ComponentJobQueue : public ComponentBase<ComponentJobQueueSettings, ComponentJobQueueData> {
public:
    std::string_view NameShort() const override { return "JOB"; }
    std::string_view NameFull() const override { return "Job Queue"; }

    static void Describe(engine::ClassBuilder<ComponentJobQueue>& c) {
        c.Annotate(ComponentUpdate{UpdateEvent::PerSecond});
    }
};
