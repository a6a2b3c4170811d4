#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Whole-file access for saves and tools. Nothing here throws: every failure comes back
// as a FileStatus whose message names the path and the system's reason.
namespace gw::files {

struct FileStatus {
  bool bOk = true;
  std::string strError;

  static FileStatus Ok() { return {}; }
  static FileStatus Fail(std::string strMessage) { return {false, std::move(strMessage)}; }
  explicit operator bool() const { return bOk; }
};

// A regular file (or a link to one) exists at the path.
bool Exists(const std::filesystem::path& path);

// Reads the whole file into bytesOut. Files larger than nMaxBytes are refused rather
// than read (a save is a few kilobytes; anything huge is not ours).
FileStatus ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytesOut,
                   std::size_t nMaxBytes = 64u << 20);

// Where a path ends after following its symbolic links (relative ones from the folder of
// the link): the path itself when it is no link or does not exist. A dangling link
// resolves to the file it names. Fails on a loop of links.
FileStatus ResolveLinks(const std::filesystem::path& path, std::filesystem::path& resolved);

// Replaces the file whole without a window in which a crash loses it: writes a
// temporary file in the same folder, flushes it to disk, renames it over the old file
// and flushes the folder. Creates missing parent folders. A new file is readable by its
// owner only; a replaced one keeps its mode. On any failure the old file
// is untouched, the temporary file is removed and the error is reported.
// A path that is a symbolic link keeps its link: the file it names is replaced that way
// in that file's own folder.
FileStatus ReplaceAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Removes the temporary files ReplaceAtomically leaves beside `path` when the process
// dies mid-write ("<name>.tmp-" and eight hex digits). Call it where no save of that file
// can be in progress (at load). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// For tests where no small filesystem can be mounted: while set, every write of
// ReplaceAtomically stores half of what it is given and then fails with this errno
// (ENOSPC for a full disk). 0 switches it off.
void SetWriteFault(int nErrno);

// Moves an unreadable file out of the way, to "<name>.damaged-<UTC yyyymmddThhmmssZ>"
// (with "-2", "-3"... when that exists) in the same folder, so a fresh file can be
// written without losing the old one. movedTo receives the new path. For a symbolic
// link, the file it names is moved beside itself and the link is kept.
FileStatus MoveAside(const std::filesystem::path& path, std::filesystem::path& movedTo);

}  // namespace gw::files
