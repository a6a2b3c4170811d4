#include "platform/build_info.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace gw {

namespace {

// An installed program lives in PREFIX/bin and its content in PREFIX/share/gravewick,
// wherever PREFIX is (a package, a home folder, a copied tree).
std::string FindAssetsDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "gravewick";
    if (std::filesystem::is_directory(installed / "data", ec)) return installed.string();
  }
  return GW_ASSETS_DIR;
}

}  // namespace

const char* BuildVersion() { return GW_VERSION; }

const char* ShippedAssetsDir() {
  static const std::string dir = FindAssetsDir();
  return dir.c_str();
}

}  // namespace gw
