// Runs a program as the user nobody (uid and gid 65534, no supplementary
// groups): root reads every file and searches every folder, so the tests of
// what other users meet run the program through this when they run as root.
// Exits 126 with a line beginning "run_unprivileged: " when it cannot give up
// root's privilege or cannot start the program.
#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

int cannot(const char* what, const char* name) {
  std::fprintf(stderr, "run_unprivileged: cannot %s%s: %s\n", what, name, std::strerror(errno));
  return 126;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: run_unprivileged PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  if (::setgroups(0, nullptr) != 0) return cannot("drop the groups", "");
  if (::setgid(kNoGroup) != 0) return cannot("become group ", "65534");
  if (::setuid(kNobody) != 0) return cannot("become user ", "65534");
  // The privilege must be gone for good, or the test proves nothing.
  if (::setuid(0) == 0 || ::geteuid() != kNobody || ::getegid() != kNoGroup) {
    errno = EPERM;
    return cannot("give up root's privilege", "");
  }
  ::execv(argv[1], argv + 1);
  return cannot("run ", argv[1]);
}
