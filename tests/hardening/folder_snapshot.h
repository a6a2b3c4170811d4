#pragma once

// What a folder holds, file by file, so a test can show that something left it alone.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace gw::testing {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder with its bytes.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    files[e.path().filename().string()] = ReadText(e.path());
  }
  return files;
}

}  // namespace gw::testing
