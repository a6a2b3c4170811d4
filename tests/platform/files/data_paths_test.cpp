/*
 * Checks where a save file is placed on each platform, given only the paths passed in. Each case
 * fills a PathInputs through Desktop or Phone and compares the complete resulting path, with an
 * empty path meaning that no folder could be found.
 */
#include "platform/files/data_paths.h"

#include <gtest/gtest.h>

namespace gw::files {
namespace {

struct PathCase {
  const char* name;
  PathInputs inputs;
  const char* expected;  // "" for no folder
};

// Leaves ePlatform at its default. An absent value and an empty string are different inputs here,
// and the cases cover both for the XDG folder.
PathInputs Desktop(std::optional<std::string> dataDir, std::optional<std::string> xdg, std::optional<std::string> home) {
  PathInputs in;
  in.dataDirOverride = std::move(dataDir);
  in.xdgDataHome = std::move(xdg);
  in.home = std::move(home);
  return in;
}

PathInputs Phone(PlatformKind e, std::string dataPath, std::string persistentPath) {
  PathInputs in;
  in.ePlatform = e;
  in.strDataPath = std::move(dataPath);
  in.strPersistentDataPath = std::move(persistentPath);
  // A home folder is given although phones must not use it: a rule that fell back to it would show
  // up in the result.
  in.home = "/home/ignored";
  return in;
}

class SavePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SavePath, FollowsThePlatformRule) {
  EXPECT_EQ(pathForDocumentsFile(GetParam().inputs, "gwk.bin").string(), GetParam().expected);
}

// On the desktop the override wins, then an absolute XDG folder, then the home default. The iPhone
// rule drops the last two parts, Game.app/Data, and adds Documents; Android drops only the last
// part, files. The lambda uses the case name as the test name, so names must be unique and contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SavePath,
    ::testing::Values(
        PathCase{"iphone_documents_beside_the_bundle",
                 Phone(PlatformKind::e_IPhone, "/var/mobile/Containers/Data/Application/ABC/Game.app/Data", ""),
                 "/var/mobile/Containers/Data/Application/ABC/Documents/gwk.bin"},
        PathCase{"iphone_path_too_short", Phone(PlatformKind::e_IPhone, "Data", ""), ""},
        PathCase{"android_parent_of_persistent_data",
                 Phone(PlatformKind::e_Android, "", "/storage/emulated/0/Android/data/com.game/files"),
                 "/storage/emulated/0/Android/data/com.game/gwk.bin"},
        PathCase{"android_no_slash", Phone(PlatformKind::e_Android, "", "files"), ""},
        PathCase{"desktop_data_dir_wins", Desktop("/srv/saves", "/xdg", "/home/u"), "/srv/saves/gwk.bin"},
        PathCase{"desktop_xdg_data_home", Desktop(std::nullopt, "/xdg", "/home/u"), "/xdg/gravewick/gwk.bin"},
        PathCase{"desktop_relative_xdg_is_ignored", Desktop(std::nullopt, "rel/xdg", "/home/u"),
                 "/home/u/.local/share/gravewick/gwk.bin"},
        PathCase{"desktop_empty_xdg_is_ignored", Desktop(std::nullopt, "", "/home/u"),
                 "/home/u/.local/share/gravewick/gwk.bin"},
        PathCase{"desktop_home_default", Desktop(std::nullopt, std::nullopt, "/home/u"),
                 "/home/u/.local/share/gravewick/gwk.bin"},
        PathCase{"desktop_nothing_known", Desktop(std::nullopt, std::nullopt, std::nullopt), ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::files
