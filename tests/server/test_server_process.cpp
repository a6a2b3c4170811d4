/*
 * Runs the server as a child process whose output goes to a file, and polls that file for the port
 * the server chose. A positive m_pid means there is a child still to be reaped; Stop and a failed
 * start set it to -1, which keeps the destructor from signalling it again.
 */
#include "test_server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace gw::server::test {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // sin_port stays 0, so bind gets a free port from the system and getsockname reads back which
  // one.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

ServerProcess::ServerProcess(const fs::path& dir, std::vector<std::string> extra, bool bDefaultDb)
    : m_log(dir / "server.out") {
  std::vector<std::string> args = {GW_SERVER_EXE, "--listen", "127.0.0.1:0", "--access-log", "off",
                                   "--rate-ip", "0", "--rate-id", "0"};
  // Two threads unless the test asks otherwise (one keeps its requests in order).
  if (std::find(extra.begin(), extra.end(), "--threads") == extra.end()) {
    args.push_back("--threads");
    args.push_back("2");
  }
  if (bDefaultDb) {
    args.push_back("--db");
    args.push_back("sqlite:" + (dir / "gravewick.db").string());
  }
  args.insert(args.end(), extra.begin(), extra.end());
  m_pid = fork();
  if (m_pid == 0) {
    FILE* out = std::fopen(m_log.c_str(), "w");
    dup2(fileno(out), 1);
    dup2(fileno(out), 2);
    // The pointers refer to the strings in args, which must stay unchanged until execv; the list
    // has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers or
    // flushing the stdio buffers it inherited from the test program.
    _exit(127);
  }
  // The port is in the start-up line.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // When the ten seconds run out, m_port is still 0 but m_pid stays set, so the destructor kills
  // and reaps the child.
  while (std::chrono::steady_clock::now() < deadline) {
    std::string text = ReadFile(m_log);
    auto at = text.find("listening on 127.0.0.1:");
    if (at != std::string::npos) {
      // The searched text is 23 characters long, so the number starts right after it, and stoi
      // stops at the first non-digit.
      m_port = static_cast<std::uint16_t>(std::stoi(text.substr(at + 23)));
      return;
    }
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {  // gave up at start
      m_pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ServerProcess::~ServerProcess() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
}

int ServerProcess::Stop(int signal) {
  // Never kill(-1, ...): that would signal every process of the user.
  if (m_pid <= 0) return -1;
  kill(m_pid, signal);
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
  // A server ended by SIGKILL, for instance, gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace gw::server::test
