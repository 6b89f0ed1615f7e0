#include "tests/support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& folder, const std::vector<std::string>& args,
                       const std::string& term) {
  // Made before the fork: the child only calls what is safe there.
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 80;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // A terminal type every system knows, and no locale of the machine's.
    ::setenv("TERM", term.c_str(), 1);
    ::unsetenv("LC_ALL");
    ::setenv("LANG", "C.UTF-8", 1);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::send(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t written = ::write(master_, keys.data(), keys.size());
    if (written <= 0) return;
    keys.remove_prefix(static_cast<size_t>(written));
  }
}

bool PtySession::readSome(std::chrono::milliseconds timeout) {
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return true;
  char buffer[4096];
  ssize_t count = ::read(master_, buffer, sizeof buffer);
  // The terminal reports an error once the program has closed its side.
  if (count <= 0) return false;
  output_.append(buffer, static_cast<size_t>(count));
  return true;
}

bool PtySession::waitFor(std::string_view text, std::chrono::milliseconds timeout) {
  Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    size_t found = output_.find(text, searchFrom_);
    if (found != std::string::npos) {
      searchFrom_ = found + text.size();
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0 || !readSome(left)) return false;
  }
}

bool PtySession::waitForKeyReading(std::chrono::milliseconds timeout) {
  Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    // The master side of a pseudo-terminal sees the modes its program set.
    termios modes{};
    if (::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) == 0) return true;
    if (Clock::now() >= end || !readSome(std::chrono::milliseconds(1))) return false;
  }
}

bool PtySession::inLineMode() const {
  termios modes{};
  return ::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

int PtySession::exitStatus(std::chrono::milliseconds timeout) {
  Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    // What the program still shows is read, so it never blocks on a full terminal.
    bool open = readSome(std::chrono::milliseconds(20));
    int status = 0;
    pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      pid_ = -1;
      // The last of the output may still wait in the terminal.
      while (open) {
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) break;
        open = readSome(std::chrono::milliseconds(0));
      }
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (Clock::now() >= end) return -1;
    if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testing_support
