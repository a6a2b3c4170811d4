#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace gw::files {

namespace fs = std::filesystem;

namespace {

// The process id a lock file records, or 0 when it holds none.
long ReadHolderPid(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long nPid = std::strtol(text, &end, 10);
  if (end == text || nPid <= 0) return 0;
  // A read-only folder keeps the id of whoever last wrote the file: name only a live one.
  return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM ? nPid : 0;
}

void RecordHolderPid(int fd) {
  const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
  // Only a hint for the message of a refused process: a failure here changes nothing.
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0) return;
}

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : m_nFd(std::exchange(other.m_nFd, -1)),
      m_bFolder(other.m_bFolder),
      m_eOutcome(std::exchange(other.m_eOutcome, Outcome::e_Failed)),
      m_nHolderPid(other.m_nHolderPid),
      m_strError(std::move(other.m_strError)),
      m_Path(std::move(other.m_Path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    m_nFd = std::exchange(other.m_nFd, -1);
    m_bFolder = other.m_bFolder;
    m_eOutcome = std::exchange(other.m_eOutcome, Outcome::e_Failed);
    m_nHolderPid = other.m_nHolderPid;
    m_strError = std::move(other.m_strError);
    m_Path = std::move(other.m_Path);
  }
  return *this;
}

void FileLock::Release() {
  if (m_nFd >= 0) ::close(m_nFd);  // closing the only descriptor ends the flock
  m_nFd = -1;
  if (m_eOutcome == Outcome::e_Taken) m_eOutcome = Outcome::e_Failed;
}

bool FileLock::Covers(const fs::path& path) const {
  if (!Held() || path != m_Path) return false;
  const fs::path locked = m_bFolder ? (path.has_parent_path() ? path.parent_path() : fs::path(".")) : path;
  struct stat held {}, now {};
  return ::fstat(m_nFd, &held) == 0 && ::stat(locked.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
         held.st_ino == now.st_ino;
}

FileLock FileLock::TryTake(const fs::path& path) {
  FileLock lock;
  lock.m_Path = path;
  bool bFile = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    // A folder nobody can write to: an existing lock file still locks for reading, else
    // the folder itself stands for it.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
      fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      bFile = false;
    }
  }
  if (fd < 0) {
    lock.m_strError = "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
    return lock;
  }
  int nResult = 0;
  do {
    nResult = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (nResult != 0 && errno == EINTR);
  if (nResult != 0) {
    const int nErr = errno;
    if (nErr == EWOULDBLOCK) {
      lock.m_eOutcome = Outcome::e_HeldElsewhere;
      if (bFile) lock.m_nHolderPid = ReadHolderPid(fd);
    } else {
      lock.m_strError = "cannot lock " + path.string() + ": " + std::strerror(nErr);
    }
    ::close(fd);
    return lock;
  }
  if (bFile) RecordHolderPid(fd);
  lock.m_nFd = fd;
  lock.m_bFolder = !bFile;
  lock.m_eOutcome = Outcome::e_Taken;
  return lock;
}

}  // namespace gw::files
