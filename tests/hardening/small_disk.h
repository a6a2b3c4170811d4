#pragma once

// A folder that can be made full on demand. As root it is a small tmpfs of its own (in a
// private mount namespace when the process may make one), so the disk is really full;
// where mounting is not permitted the file layer's injected ENOSPC stands in for it.

#include <filesystem>
#include <string>

namespace gw::testing {

class SmallDisk {
 public:
  // Mounts (or prepares the fallback for) `folder`, which must exist and be empty.
  explicit SmallDisk(std::filesystem::path folder);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Real() const { return m_bMounted; }
  // Why there is no real mount (empty when there is one).
  const std::string& FallbackReason() const { return m_strFallback; }

  // Leaves no room for data blocks, or (bInodes) no room for another file.
  void Fill(bool bInodes = false);
  // Gives back what Fill took.
  void Free();

 private:
  std::filesystem::path m_Folder;
  std::filesystem::path m_Filler;
  bool m_bMounted = false;
  std::string m_strFallback;
};

// Keeps the mounts a test makes out of the rest of the machine, when the process may have
// a mount namespace of its own. Call before any thread is started.
void PrivateMounts();

}  // namespace gw::testing
