#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <system_error>

namespace gw::files {

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& path, const std::string& strAction, int nErrno) {
  return strAction + " " + path.string() + ": " + std::strerror(nErrno);
}

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int n) : m_n(n) {}
  ~Fd() {
    if (m_n >= 0) ::close(m_n);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_n; }
  // Closes now and reports the result (close can report a deferred write error).
  int Close() {
    const int n = ::close(m_n);
    m_n = -1;
    return n;
  }

 private:
  int m_n;
};

std::atomic<int> g_nWriteFault{0};

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempDigits = 8;

bool WriteFully(int fd, const std::uint8_t* p, std::size_t n) {
  if (const int nFault = g_nWriteFault.load(); nFault != 0) {
    if (n > 1 && ::write(fd, p, n / 2) < 0) return false;
    errno = nFault;
    return false;
  }
  while (n > 0) {
    const ssize_t nDone = ::write(fd, p, n);
    if (nDone < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += nDone;
    n -= static_cast<std::size_t>(nDone);
  }
  return true;
}

std::string TempSuffix() {
  std::random_device rd;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s(kTempMarker);
  for (std::size_t i = 0; i < kTempDigits; ++i) s.push_back(kDigits[rd() % 16]);
  return s;
}

}  // namespace

FileStatus ResolveLinks(const fs::path& path, fs::path& resolved) {
  fs::path p = path;
  // The kernel's own limit on a chain of links.
  for (int nLinks = 0; nLinks <= 40; ++nLinks) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      resolved = p;
      return FileStatus::Ok();
    }
    std::error_code ec;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return FileStatus::Fail("cannot follow the link " + p.string() + ": " + ec.message());
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return FileStatus::Fail("cannot follow the link " + path.string() + ": " + std::strerror(ELOOP));
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

FileStatus ReadAll(const fs::path& path, std::vector<std::uint8_t>& bytesOut, std::size_t nMaxBytes) {
  bytesOut.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return FileStatus::Fail(Describe(path, "cannot open", errno));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return FileStatus::Fail(Describe(path, "cannot inspect", errno));
  if (!S_ISREG(st.st_mode)) return FileStatus::Fail("cannot read " + path.string() + ": not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > nMaxBytes) {
    return FileStatus::Fail("cannot read " + path.string() + ": " + std::to_string(st.st_size) +
                            " bytes is more than the " + std::to_string(nMaxBytes) + " allowed");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileStatus::Fail(Describe(path, "cannot read", errno));
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > nMaxBytes) {
      return FileStatus::Fail("cannot read " + path.string() + ": it grew past the " + std::to_string(nMaxBytes) +
                              " bytes allowed");
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  bytesOut = std::move(bytes);
  return FileStatus::Ok();
}

FileStatus ReplaceAtomically(const fs::path& given, std::span<const std::uint8_t> bytes) {
  if (given.filename().empty()) return FileStatus::Fail("cannot write " + given.string() + ": not a file name");
  // A save kept elsewhere through a symbolic link: the file the link names is replaced,
  // in its own folder (a rename cannot cross file systems), and the link stays.
  fs::path path;
  if (FileStatus resolved = ResolveLinks(given, path); !resolved) return resolved;
  if (path.filename().empty()) return FileStatus::Fail("cannot write " + given.string() + ": not a file name");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return FileStatus::Fail("cannot create folder " + folder.string() + ": " + ec.message());

  const fs::path temp = folder / (path.filename().string() + TempSuffix());
  // A save holds the device identifier the server knows the player by: new files are
  // private to the user; a replaced file keeps the mode it had.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.Get() < 0) return FileStatus::Fail(Describe(temp, "cannot create", errno));
  auto fail = [&](const std::string& strAction) {
    const int nErr = errno;
    ::unlink(temp.c_str());
    return FileStatus::Fail(Describe(temp, strAction, nErr));
  };
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd.Get(), old.st_mode & 07777) != 0) {
    return fail("cannot set the mode of");
  }
  if (!WriteFully(fd.Get(), bytes.data(), bytes.size())) return fail("cannot write");
  if (::fsync(fd.Get()) != 0) return fail("cannot flush");
  if (fd.Close() != 0) return fail("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int nErr = errno;
    ::unlink(temp.c_str());
    return FileStatus::Fail("cannot replace " + path.string() + ": " + std::strerror(nErr));
  }
  // The rename is only durable once the folder itself is on disk.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
    return FileStatus::Fail(Describe(folder, "wrote the file but cannot flush folder", errno));
  }
  return FileStatus::Ok();
}

namespace {

int RemoveStaleTemporariesBeside(const fs::path& path) {
  const std::string strPrefix = path.filename().string() + std::string(kTempMarker);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  int nRemoved = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const std::string strName = entry.path().filename().string();
    if (strName.size() != strPrefix.size() + kTempDigits || strName.compare(0, strPrefix.size(), strPrefix) != 0) {
      continue;
    }
    if (strName.find_first_not_of("0123456789abcdef", strPrefix.size()) != std::string::npos) continue;
    std::error_code ecEntry;
    if (!entry.is_regular_file(ecEntry)) continue;
    if (fs::remove(entry.path(), ecEntry)) ++nRemoved;
  }
  return nRemoved;
}

}  // namespace

int RemoveStaleTemporaries(const fs::path& path) {
  int nRemoved = RemoveStaleTemporariesBeside(path);
  // Saves through a link write their temporaries beside the link's target.
  fs::path target;
  if (ResolveLinks(path, target) && target != path) nRemoved += RemoveStaleTemporariesBeside(target);
  return nRemoved;
}

void SetWriteFault(int nErrno) { g_nWriteFault.store(nErrno); }

FileStatus MoveAside(const fs::path& given, fs::path& movedTo) {
  // Through a link, the unreadable file itself is set aside beside itself; the link
  // stays, so the next save recreates the file where the player keeps it.
  fs::path path;
  if (FileStatus resolved = ResolveLinks(given, path); !resolved) return resolved;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string strBase = path.filename().string() + ".damaged-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    const fs::path candidate = path.parent_path() / (n == 1 ? strBase : strBase + "-" + std::to_string(n));
    // link + unlink rather than rename: link refuses to replace an existing file, so two
    // damaged saves in the same second never overwrite each other.
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        const int nErr = errno;
        ::unlink(candidate.c_str());
        return FileStatus::Fail(Describe(path, "cannot move aside", nErr));
      }
      movedTo = candidate;
      return FileStatus::Ok();
    }
    if (errno != EEXIST) return FileStatus::Fail(Describe(path, "cannot move aside", errno));
  }
  return FileStatus::Fail("cannot move aside " + path.string() + ": too many damaged copies");
}

}  // namespace gw::files
