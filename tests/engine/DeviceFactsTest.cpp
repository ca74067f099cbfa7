#include "engine/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include "IoTempFolder.h"
#include "engine/io/DataFolder.h"

using namespace engine;

TEST(DeviceFactsTest, ScopeInstallsFakeAndRestoresTheSystem) {
    const DeviceFacts* system = &Device::Facts();
    EXPECT_FALSE(system->Numbers().decimalSeparator.empty());
    {
        FakeDeviceFacts fake;
        fake.numbers.decimalSeparator = ",";
        fake.application.identifier = "com.example.test";
        DeviceScope scope(fake);
        EXPECT_EQ(Device::Facts().Numbers().decimalSeparator, ",");
        EXPECT_EQ(Device::Facts().Application().identifier, "com.example.test");
    }
    EXPECT_EQ(&Device::Facts(), system);
}

TEST(DeviceFactsTest, TheLinuxBuildReportsItselfAndTheMachine) {
    IoTempFolder folder;
    DataFolderScope scope(folder.Path());
    const SystemDeviceFacts facts;
    EXPECT_EQ(facts.Application().identifier, "com.velmora.town");
    EXPECT_EQ(facts.Application().version, "1.0");
    EXPECT_EQ(facts.Application().storeNumber, 12);
    const HardwareInfo& hardware = facts.Hardware();
    EXPECT_EQ(hardware.kind, "Desktop");
    EXPECT_GT(hardware.systemMemoryMB, 0);
    EXPECT_FALSE(hardware.operatingSystem.empty());
    EXPECT_FALSE(hardware.language.empty());
    // The unique identifier is this installation's own, kept in the data folder.
    EXPECT_EQ(hardware.uniqueIdentifier, IoTempFolder::Read(folder / "ids/udid"));
}
