#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the game keeps its save file on each kind of platform.
namespace gw::files {

enum class PlatformKind { e_IPhone, e_Android, e_Desktop };

struct PathInputs {
  PlatformKind ePlatform = PlatformKind::e_Desktop;
  std::string strDataPath;            // the application's data path (phones)
  std::string strPersistentDataPath;  // the application's persistent data path (phones)
  std::optional<std::string> dataDirOverride;  // --data-dir (desktop)
  std::optional<std::string> xdgDataHome;      // $XDG_DATA_HOME
  std::optional<std::string> home;             // $HOME

  // Desktop inputs from this process's environment ($XDG_DATA_HOME, $HOME).
  static PathInputs FromEnvironment(std::optional<std::string> dataDirOverride = std::nullopt);
};

// The folder the save lives in:
//   iPhone:  the data path without its last 5 characters, cut at its last "/", + "/Documents"
//   Android: the parent of the persistent data path
//   desktop: --data-dir if given, else $XDG_DATA_HOME/gravewick when that is an absolute
//            path, else $HOME/.local/share/gravewick.
// Empty when no folder can be worked out (a desktop without HOME, a phone path without "/").
std::filesystem::path DataDirectory(const PathInputs& inputs);

// The file in that folder (empty when the folder is unknown).
std::filesystem::path pathForDocumentsFile(const PathInputs& inputs, std::string_view strFilename);

}  // namespace gw::files
