/*
 * Points NativeTools at two temporary data folders to show that the device id is kept in a file
 * and cached in memory.
 */
#include "services/NativeTools.h"

#include <gtest/gtest.h>

#include "engine/io/DataFolder.h"
#include "tests/engine/IoTempFolder.h"

TEST(NativeToolsTest, TheDeviceIdIsThisInstallationsOwnAndReadOnce) {
    IoTempFolder folder;
    std::string first;
    {
        engine::DataFolderScope data(folder.Path());
        NativeTools::ResetCache();
        first = NativeTools::IMEI();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(IoTempFolder::Read(folder / "ids/imei"), first);
    }
    // Kept for the run, wherever the data folder points afterwards.
    IoTempFolder other;
    engine::DataFolderScope data(other.Path());
    EXPECT_EQ(NativeTools::IMEI(), first);
    // With the cache dropped, the next call turns to the second folder, which holds no id yet.
    NativeTools::ResetCache();
    EXPECT_NE(NativeTools::IMEI(), first);
    NativeTools::ResetCache();
}
