/*
 * Lets ShowDeviceReport be run as a named operation, which hands the full bundle information to
 * the system information window and then logs that it did.
 */
#include "services/ServicesDemo.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/CurrentBundle.h"
#include "services/device/UISystemInfo.h"

REGISTER_CLASS(ServicesDemo, engine::Behaviour)

void ServicesDemo::Describe(engine::ClassBuilder<ServicesDemo>& c) {
    c.Operation("ShowDeviceReport", &ServicesDemo::ShowDeviceReport);
}

void ServicesDemo::ShowDeviceReport() {
    UISystemInfo::Show(CurrentBundle::fullInfo());
    engine::Log::Info("Services demo: device report shown");
}
