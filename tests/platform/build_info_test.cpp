/*
 * Pins the build's version text and checks that the shipped assets directory exists.
 */
#include "platform/build_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(BuildInfo, VersionIsSemanticAndAssetsFolderExists) {
  EXPECT_EQ(std::string(gw::BuildVersion()), "1.0.0");
  EXPECT_TRUE(std::filesystem::is_directory(gw::ShippedAssetsDir()));
}
