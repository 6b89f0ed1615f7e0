/*
 * Runs a program as a child process for a test and gathers its output, its exit status or ending
 * signal and its peak memory. Input passed as a string is first written to a file in a temporary
 * folder, so both ways of starting a run share one fork and exec. The parent then polls both
 * output pipes until they close or the deadline passes, kills the child in the latter case, and
 * reaps it last.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Far beyond what any run takes, even under the sanitizers on a busy machine.
constexpr unsigned kRunTimeLimitSeconds = 60;

}  // namespace

TempDir::TempDir() {
  // mkdtemp writes the name it chose over the six X's, so it needs a writable string, and the path
  // is taken from it afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "wadtools-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away the owner's rights on the folder, without which its entries could
  // not be removed. Errors go to `ignored` so that a failed cleanup does not throw from the
  // destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string lines(const std::vector<std::string>& answers) {
  std::string joined;
  for (const std::string& answer : answers) joined += answer + "\n";
  return joined;
}

RunResult runProgram(const std::string& program, const std::string& folder, const std::string& input,
                     const std::vector<std::string>& args, uint64_t fileSizeLimit, int seconds) {
  // The folder lives until the run has returned. With a file as input, the parent need not feed
  // the child while it drains the output.
  TempDir io;
  std::string inPath = io.file("stdin");
  writeFile(inPath, input);
  return runProgramOnFile(program, folder, inPath, args, fileSizeLimit, seconds);
}

RunResult runProgramOnFile(const std::string& program, const std::string& folder, const std::string& inputPath,
                           const std::vector<std::string>& args, uint64_t fileSizeLimit, int seconds) {
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before the chdir, so a relative input path counts from the test's own folder, while a
    // relative program path counts from `folder`.
    int in = ::open(inputPath.c_str(), O_RDONLY);
    if (in < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    // The program is started as a shell would: every signal at its default.
    ::signal(SIGXFSZ, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    if (fileSizeLimit > 0) {
      struct rlimit limit {fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  RunResult result;
  // Both pipes are drained as the program writes, until it closes them or its time is up.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int k = 0; k < 2; ++k) {
      // A hangup without POLLIN also passes this check, and the read then returns 0, which marks
      // the end of that pipe.
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        // poll skips a negative descriptor, and the loop after this one does not close it again.
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.peakKib = usage.ru_maxrss;
  return result;
}

}  // namespace testing_support
