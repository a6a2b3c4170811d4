#include "platform/files/data_paths.h"

#include <cstdlib>

namespace gw::files {

namespace fs = std::filesystem;

PathInputs PathInputs::FromEnvironment(std::optional<std::string> dataDirOverride) {
  PathInputs inputs;
  inputs.ePlatform = PlatformKind::e_Desktop;
  inputs.dataDirOverride = std::move(dataDirOverride);
  if (const char* p = std::getenv("XDG_DATA_HOME")) inputs.xdgDataHome = p;
  if (const char* p = std::getenv("HOME")) inputs.home = p;
  return inputs;
}

namespace {

// Everything before the last "/", or nullopt when there is none.
std::optional<std::string> CutAtLastSlash(const std::string& str) {
  const auto n = str.rfind('/');
  if (n == std::string::npos) return std::nullopt;
  return str.substr(0, n);
}

}  // namespace

fs::path DataDirectory(const PathInputs& inputs) {
  switch (inputs.ePlatform) {
    case PlatformKind::e_IPhone: {
      // The data path names the bundle's "Data" folder; its Documents folder sits
      // beside the bundle in the container.
      if (inputs.strDataPath.size() < 5) return {};
      const auto container = CutAtLastSlash(inputs.strDataPath.substr(0, inputs.strDataPath.size() - 5));
      if (!container) return {};
      return fs::path(*container) / "Documents";
    }
    case PlatformKind::e_Android: {
      const auto parent = CutAtLastSlash(inputs.strPersistentDataPath);
      if (!parent) return {};
      return fs::path(parent->empty() ? "/" : *parent);
    }
    case PlatformKind::e_Desktop:
      break;
  }
  if (inputs.dataDirOverride && !inputs.dataDirOverride->empty()) return fs::path(*inputs.dataDirOverride);
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
  if (inputs.xdgDataHome && !inputs.xdgDataHome->empty() && fs::path(*inputs.xdgDataHome).is_absolute()) {
    return fs::path(*inputs.xdgDataHome) / "gravewick";
  }
  if (inputs.home && !inputs.home->empty()) return fs::path(*inputs.home) / ".local" / "share" / "gravewick";
  return {};
}

fs::path pathForDocumentsFile(const PathInputs& inputs, std::string_view strFilename) {
  const fs::path dir = DataDirectory(inputs);
  if (dir.empty()) return {};
  return dir / fs::path(strFilename);
}

}  // namespace gw::files
