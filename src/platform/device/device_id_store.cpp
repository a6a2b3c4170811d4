/*
 * Turns the outcomes of the file services into a three-way status or a plain bool, so a caller can
 * tell an absent identifier file from one that exists but cannot be read.
 */
#include "platform/device/device_id_store.h"

#include <system_error>
#include <vector>

#include "platform/files/file_io.h"

namespace gw {

IdReadStatus ReadIdFile(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  const bool present = std::filesystem::exists(path, ec);
  // An absent file does not set ec; only a failed lookup does.
  if (ec) return IdReadStatus::Unreadable;
  if (!present) return IdReadStatus::Missing;
  std::vector<std::uint8_t> bytes;
  // An identifier is a few dozen bytes; anything large is not ours.
  if (!files::ReadAll(path, bytes, 4096)) return IdReadStatus::Unreadable;
  out.assign(bytes.begin(), bytes.end());
  return IdReadStatus::Ok;
}

bool WriteIdFile(const std::filesystem::path& path, const std::string& id) {
  // ReadIdFile does not trim this newline: "abc" reads back as "abc\n".
  const std::string text = id + "\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return static_cast<bool>(files::ReplaceAtomically(path, bytes));
}

bool MoveIdFileAside(const std::filesystem::path& path, std::filesystem::path& movedTo) {
  return static_cast<bool>(files::MoveAside(path, movedTo));
}

}  // namespace gw
