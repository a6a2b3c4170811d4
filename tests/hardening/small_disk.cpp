/*
 * Makes a folder run out of room by filling a tmpfs mounted on it, or has the file layer report
 * ENOSPC when the mount fails. The constructor's result, m_bMounted, decides which way Fill takes;
 * Free and the destructor undo either. PrivateMounts has to come before the first SmallDisk, or
 * the mount is made in the namespace the process started with.
 */
#include "small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_io.h"

namespace gw::testing {

namespace fs = std::filesystem;

void PrivateMounts() {
  // A new namespace starts with copies of the old mounts that may still pass changes on; making
  // them all private stops that.
  if (::unshare(CLONE_NEWNS) == 0) ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

SmallDisk::SmallDisk(fs::path folder) : m_Folder(std::move(folder)) {
  // Room for a few saves and not much else; few inodes so the inode case fills fast.
  if (::mount("tmpfs", m_Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,nr_inodes=64,mode=0700") == 0) {
    m_bMounted = true;
  } else {
    m_strFallback = std::string("cannot mount a tmpfs: ") + std::strerror(errno) + "; using an injected ENOSPC";
  }
  m_Filler = m_Folder / "filler";
}

SmallDisk::~SmallDisk() {
  files::SetWriteFault(0);
  if (m_bMounted) ::umount2(m_Folder.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(bool bInodes) {
  if (!m_bMounted) {
    files::SetWriteFault(ENOSPC);
    return;
  }
  fs::create_directories(m_Filler);
  if (bInodes) {
    // Empty files use up inodes but no data blocks. The loop ends at the first file that cannot be
    // created.
    for (int n = 0;; ++n) {
      const int fd = ::open((m_Filler / std::to_string(n)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0) break;
      ::close(fd);
    }
    return;
  }
  const int fd = ::open((m_Filler / "blocks").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  const std::vector<char> chunk(4096, 'x');
  // Whole pages first for speed, then single bytes until not even one fits.
  while (::write(fd, chunk.data(), chunk.size()) > 0) {
  }
  // A last partial page.
  while (::write(fd, chunk.data(), 1) > 0) {
  }
  ::close(fd);
}

void SmallDisk::Free() {
  files::SetWriteFault(0);
  std::error_code ec;
  fs::remove_all(m_Filler, ec);
}

}  // namespace gw::testing
