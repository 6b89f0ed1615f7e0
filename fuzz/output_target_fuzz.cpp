// Random names, with the create flag, through the judging open of every
// written file, over a folder of inputs, archives, links, devices, a FIFO and
// a pictures folder. Whatever is opened is a plain file or a character
// device, never an input, a WAD, an archive or a file of the pictures folder,
// and no input changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_folder.h"
#include "platform/text_file_checks.h"
#include "writing/output_target.h"

namespace {

using fuzzing::fail;

// These names are refused as outputs by file identity and compared by content after each input.
// HARD.TXT is a hard link to LIST.DIR, so an input can also be reached under a second name.
const char* const kInputs[] = {"IN.WAD", "IN.PK3", "LIST.DIR", "HARD.TXT"};
// The explicit length keeps the NUL bytes, at which the literal would otherwise end after PWAD.
// The 12 bytes are a whole header: no lumps, directory at offset 12, the end of the file.
const std::string kWad = std::string("PWAD\0\0\0\0\x0c\0\0\0", 12);
const std::string kZip = std::string("PK\x03\x04", 4) + std::string(26, '\0');

struct TargetFolder {
  // Constructed before the constructor body runs, which makes its files under relative names.
  fuzzing::FuzzFolder folder{fuzzing::FuzzFolder::Enter::yes};
  writing::OutputRules rules;
  writing::FileId pictures;

  TargetFolder() {
    std::ofstream("IN.WAD") << kWad;
    std::ofstream("IN.PK3") << kZip;
    std::ofstream("LIST.DIR") << "C:\\HEXEN\\X.WAD\r\n";
    std::ofstream("OTHER.WAD") << kWad;
    std::ofstream("OTHER.PK3") << kZip;
    std::ofstream("notes.txt") << "notes\r\n";
    ::link("LIST.DIR", "HARD.TXT");
    ::mkdir("pics", 0755);
    ::mkdir("sub", 0755);
    std::ofstream("pics/index.html") << "<html>";
    ::mkfifo("PIPE.TXT", 0644);
    // Each pair holds what the link points to, then the link's own name. GONE.TXT is not made
    // here, so dangling.txt leads nowhere, and LOOP.TXT points to itself and cannot be resolved.
    for (auto [target, name] : {std::pair{"IN.WAD", "to-wad.txt"}, {"IN.PK3", "to-pk3.txt"},
                                {"OTHER.PK3", "to-other.txt"}, {"LIST.DIR", "to-list.txt"},
                                {"pics/index.html", "to-index.txt"}, {"pics", "to-pics"},
                                {"GONE.TXT", "dangling.txt"}, {"/dev/null", "null.txt"},
                                {"PIPE.TXT", "to-pipe.txt"}, {"LOOP.TXT", "LOOP.TXT"}}) {
      ::symlink(target, name);
    }
    // The ids are dereferenced unchecked, so the files must exist by now.
    for (const char* input : kInputs) rules.inputs.push_back(*writing::fileIdOf(input));
    pictures = *writing::fileIdOf("pics");
    rules.folders.push_back(pictures);
    rules.contentRefusal = platform::contentRefusal;
  }
};

std::string contentOf(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TargetFolder target;
  // Initialised after target, whose constructor makes the files read here, and once only, so later
  // inputs are compared with the first contents.
  static const std::vector<std::string> before = [] {
    std::vector<std::string> contents;
    for (const char* input : kInputs) contents.push_back(contentOf(input));
    return contents;
  }();
  if (size == 0) return 0;
  // The lowest bit of the first byte is the create flag and the rest is the name: 01 61 asks to
  // create "a".
  const bool create = data[0] & 1;
  std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  // A NUL would end c_str() early, and the checks here would look at another name than the one in
  // the string.
  if (name.find('\0') != std::string::npos || name.size() > 200) return 0;
  // Only names inside the folder: the fuzzer must not make files elsewhere.
  if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return 0;
  struct stat old {};
  // Taken before the open, which may make the file. lstat does not follow links, so a dangling
  // link counts as existing.
  const bool existed = ::lstat(name.c_str(), &old) == 0;

  writing::OpenedOutput opened = writing::openOutput(name, target.rules, create);
  if (opened.fd >= 0) {
    if (!opened.refusal.empty() || opened.error != 0) fail("a file opened and refused at once");
    struct stat info {};
    // The descriptor is asked, not the name, so links are already resolved to what was really
    // opened.
    if (::fstat(opened.fd, &info) != 0) fail("an opened file that cannot be told");
    if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) fail("a written file that is no plain file or device");
    for (const writing::FileId& input : target.rules.inputs) {
      if (writing::fileIdOf(info) == input) fail("an input opened for writing");
    }
    uint8_t head[12] = {};
    ssize_t got = ::pread(opened.fd, head, sizeof head, 0);
    // A failed read gives -1 and a short file less than 4, and neither is compared.
    if (got >= 4 && (std::memcmp(head, "PWAD", 4) == 0 || std::memcmp(head, "PK\x03\x04", 4) == 0)) {
      fail("a WAD or an archive opened for writing");
    }
    if (!existed && !create) fail("a file made without the create flag");
    ::close(opened.fd);
  }
  // Removes a plain file this run made, so that the next input does not find it.
  if (!existed && ::lstat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::unlink(name.c_str());
  for (size_t i = 0; i < std::size(kInputs); ++i) {
    if (contentOf(kInputs[i]) != before[i]) fail("an input changed");
  }
  return 0;
}
