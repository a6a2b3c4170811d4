#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gw {

// The little file that holds the device identifier. Kept apart so it can move onto
// the game's file services without touching the rules around it.
enum class IdReadStatus { Ok, Missing, Unreadable };
IdReadStatus ReadIdFile(const std::filesystem::path& path, std::string& out);
// Writes through a temporary file and a rename, so a crash never leaves half an id.
bool WriteIdFile(const std::filesystem::path& path, const std::string& id);

}  // namespace gw
