#pragma once
// The leaderboard site's static files, built into the executable from server/web/.
#include <string_view>
#include <vector>

namespace gw::server {

struct EmbeddedFile {
  std::string_view strPath;  // "/index.html"
  std::string_view strBytes;
};

const std::vector<EmbeddedFile>& EmbeddedFiles();

}  // namespace gw::server
