#include "platform/device/device_id_store.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace gw {

IdReadStatus ReadIdFile(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ec ? IdReadStatus::Unreadable : IdReadStatus::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return IdReadStatus::Unreadable;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return IdReadStatus::Unreadable;
  out = buffer.str();
  return IdReadStatus::Ok;
}

bool WriteIdFile(const std::filesystem::path& path, const std::string& id) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << id << '\n';
    out.flush();
    if (!out) return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace gw
