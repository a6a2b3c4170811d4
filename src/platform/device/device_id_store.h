#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gw {

// The little file that holds the device identifier. Kept apart so it can move onto
// the game's file services without touching the rules around it.
enum class IdReadStatus { Ok, Missing, Unreadable };
IdReadStatus ReadIdFile(const std::filesystem::path& path, std::string& out);
// Replaces the file whole (temporary file, flush, rename), so a crash never leaves half an id.
bool WriteIdFile(const std::filesystem::path& path, const std::string& id);
// Moves a damaged file out of the way (kept beside it for inspection).
bool MoveIdFileAside(const std::filesystem::path& path, std::filesystem::path& movedTo);

}  // namespace gw
