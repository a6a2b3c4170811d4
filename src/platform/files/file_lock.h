#pragma once

#include <filesystem>
#include <string>

// An advisory lock (flock) that keeps two processes from working on the same files: the
// second one is told who holds it instead of waiting. The lock ends with the object or
// the process, however the process ends, so a crash never leaves a folder locked.
namespace gw::files {

class FileLock {
 public:
  enum class Outcome {
    e_Taken,          // this object holds the lock
    e_HeldElsewhere,  // another process (or another FileLock of this process) holds it
    e_Failed,         // the lock could not be tried (strError says why)
  };

  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Tries to take the lock at `path` without waiting. The file is created when missing
  // and, once taken, holds the holder's process id so that a refused process can name
  // it. Where the folder is read-only and the file cannot be created there, the folder
  // itself is locked instead.
  static FileLock TryTake(const std::filesystem::path& path);

  Outcome GetOutcome() const { return m_eOutcome; }
  bool Held() const { return m_eOutcome == Outcome::e_Taken; }
  // The holder's process id as its lock file records it (e_HeldElsewhere; 0 if unknown).
  long HolderPid() const { return m_nHolderPid; }
  const std::string& Error() const { return m_strError; }
  const std::filesystem::path& Path() const { return m_Path; }

  // Whether this object holds the lock of `path` and the file there is still the one it
  // locked (a folder removed and made again while the game runs has a new, unlocked one).
  bool Covers(const std::filesystem::path& path) const;

  // Gives the lock up now.
  void Release();

 private:
  int m_nFd = -1;
  bool m_bFolder = false;  // the folder itself is locked (read-only folder)
  Outcome m_eOutcome = Outcome::e_Failed;
  long m_nHolderPid = 0;
  std::string m_strError;
  std::filesystem::path m_Path;
};

}  // namespace gw::files
