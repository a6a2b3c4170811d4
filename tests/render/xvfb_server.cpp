/*
 * Runs child processes for the window tests with fork and exec: a display server that stays up in
 * the background, and programs that are run with a time limit while their output is captured.
 * Start learns the display name through a pipe and keeps the process id, which Stop uses to end
 * and reap the server; the destructor calls Stop too. RunProgram adds the caller's entries to the
 * inherited environment, so a test can point a program at the display. CloseWindowTitled connects
 * to that display as a client of its own.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace gw::render::testing_support {
namespace {

// The array only borrows the strings' buffers, so program and args must stay alive and unchanged
// until exec has run. Exec finds the end of the list by the null pointer.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::Start(std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // The child inherits the write end under the same descriptor number, so passing that number as
  // text is enough.
  const std::string fdText = std::to_string(fds[1]);
  const std::vector<std::string> args = {"-displayfd", fdText, "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                                         "-noreset"};
  const std::string program = "Xvfb";
  // Built before the fork, so the child has nothing to allocate between fork and exec; in a
  // threaded process another thread could hold the heap lock at that moment.
  std::vector<char*> argv = Argv(program, args);
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_RDWR);
    // Keeps the server's own messages out of the test output. The pipe's write end stays open
    // through exec, because the display number comes back on it.
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execvp(program.c_str(), argv.data());
    // Reached only when exec fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, and 127 is the code Start looks for below.
    _exit(127);
  }
  // Without this the parent would hold a write end itself, and a dead child would never show up as
  // end of file: the loop would wait out its 20 seconds.
  close(fds[1]);
  m_nPid = pid;
  // Xvfb writes the display number once it listens.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) > 0) {
      char buf[32];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
      // The number can arrive in pieces, so only the newline completes it: "9" and then "9\n" give
      // 99.
      if (number.find('\n') != std::string::npos) break;
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    int status = 0;
    const bool exited = waitpid(pid, &status, WNOHANG) == pid;
    error = exited && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                       : "Xvfb did not report a display";
    Stop();
    return false;
  }
  m_strDisplay = ":" + number;
  return true;
}

// Asks first, then forces: 50 tries 20 ms apart give the server about a second to end on SIGTERM
// before SIGKILL. Both ways reap the child and set the id to -1, so a further call returns at
// once.
void XvfbServer::Stop() {
  if (m_nPid <= 0) return;
  kill(m_nPid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(m_nPid, nullptr, WNOHANG) == m_nPid) {
      m_nPid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(m_nPid, SIGKILL);
  waitpid(m_nPid, nullptr, 0);
  m_nPid = -1;
}

// A pipe that cannot be made returns the default result, with exit code -1 and no output.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, int timeoutSeconds) {
  RunResult result;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return result;
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  for (const std::string& e : extraEnv) envText.push_back(e);
  // Pointers are taken only once envText is complete, since a growing vector moves its strings and
  // would leave them dangling.
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv = Argv(program, args);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // Unlike execvp in Start, execve does not search PATH, so program has to be a path.
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool outOpen = true, errOpen = true;
  // Both streams are drained in one loop. Reading one to its end first could leave the program
  // blocked on a full pipe of the other.
  while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
    pollfd p[2] = {{out[0], static_cast<short>(outOpen ? POLLIN : 0), 0},
                   {err[0], static_cast<short>(errOpen ? POLLIN : 0), 0}};
    if (poll(p, 2, 200) <= 0) continue;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      if ((p[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      const ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n <= 0) {
        (i == 0 ? outOpen : errOpen) = false;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  if (outOpen || errOpen) kill(pid, SIGKILL);  // ran past its time
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal, including the kill above, gives -1; a failed exec gives 127.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool CloseWindowTitled(const std::string& display, const std::string& title) {
  ::Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  bool found = false;
  ::Window root = DefaultRootWindow(d), parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  // Lists direct children of the root only, so a window placed inside a window manager's frame
  // would not be found.
  if (XQueryTree(d, root, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      // The title as set, in whichever encoding (a plain ASCII title reads the same in all).
      XTextProperty name{};
      if (XGetWMName(d, children[i], &name) != 0 && name.value != nullptr) {
        found = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
        XFree(name.value);
        // Ends the client's whole connection, so its other windows go as well.
        if (found) XKillClient(d, children[i]);
      }
    }
    if (children != nullptr) XFree(children);
  }
  // Waits until the server has handled the kill request before the connection closes.
  XSync(d, False);
  XCloseDisplay(d);
  return found;
}

}  // namespace gw::render::testing_support
