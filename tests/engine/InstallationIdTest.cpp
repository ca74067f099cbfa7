/*
 * Checks that an identifier is made on the first request for its name, stored under ids/ in the
 * data folder, here a temporary one, and returned unchanged by later requests.
 */
#include "engine/device/InstallationId.h"

#include <gtest/gtest.h>

#include "IoTempFolder.h"
#include "engine/io/DataFolder.h"

using namespace engine;

TEST(InstallationIdTest, IsMadeOnceAndKeptInTheDataFolder) {
    IoTempFolder folder;
    DataFolderScope scope(folder.Path());
    const std::string first = InstallationId::Get("udid");
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(IoTempFolder::Read(folder / "ids/udid"), first);
    EXPECT_EQ(InstallationId::Get("udid"), first);
    // Each name is an identifier of its own.
    EXPECT_NE(InstallationId::Get("imei"), first);
}

TEST(InstallationIdTest, ADamagedFileIsReplaced) {
    IoTempFolder folder;
    DataFolderScope scope(folder.Path());
    // This text is not an id of 32 hex digits, so Get must make a new one and write it over the
    // file.
    folder.Write("ids/udid", "not an id\n");
    const std::string id = InstallationId::Get("udid");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(IoTempFolder::Read(folder / "ids/udid"), id);
}
