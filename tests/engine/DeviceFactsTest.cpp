#include <gtest/gtest.h>

#include "engine/device/DeviceFacts.h"

using namespace engine;

TEST(DeviceFactsTest, ScopeInstallsFakeAndRestoresTheSystem) {
    const DeviceFacts* system = &Device::Facts();
    EXPECT_FALSE(system->Numbers().decimalSeparator.empty());
    {
        FakeDeviceFacts fake;
        fake.numbers.decimalSeparator = ",";
        DeviceScope scope(fake);
        EXPECT_EQ(Device::Facts().Numbers().decimalSeparator, ",");
    }
    EXPECT_EQ(&Device::Facts(), system);
}
