#include "pictures/picture_processes.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace pictures {

namespace {

// The answer's first byte: drawn (then for each picture why it could not be
// drawn, if so, and its bytes), or failed (then the reason).
constexpr char kDrawn = 1;
constexpr char kFailed = 0;

const std::string kDied = "cannot draw a picture: its drawing process ended";

// Sizes and numbers as 8 bytes, strings and vectors of plain records with
// their length first: parent and child are the same program.
void putSize(std::string& out, uint64_t size) { out.append(reinterpret_cast<const char*>(&size), sizeof size); }

void putString(std::string& out, const std::string& text) {
  putSize(out, text.size());
  out += text;
}

template <class T>
void putRecords(std::string& out, const std::vector<T>& records) {
  static_assert(std::is_trivially_copyable_v<T>);
  putSize(out, records.size());
  if (!records.empty()) out.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}

// Reads back what the put functions wrote; throws at the end of the bytes.
class Reading {
 public:
  explicit Reading(const std::string& bytes) : bytes_(bytes) {}

  uint64_t size() {
    uint64_t value = 0;
    std::memcpy(&value, take(sizeof value), sizeof value);
    return value;
  }
  std::string string() {
    const uint64_t length = size();
    return std::string(take(length), length);
  }
  bool flag() { return *take(1) != 0; }
  template <class T>
  void records(std::vector<T>& into) {
    const uint64_t count = size();
    if (count > bytes_.size() / sizeof(T)) throw std::runtime_error(kDied);
    into.resize(count);
    const char* bytes = take(count * sizeof(T));
    if (count > 0) std::memcpy(into.data(), bytes, count * sizeof(T));
  }

 private:
  const char* take(uint64_t length) {
    if (bytes_.size() - at_ < length) throw std::runtime_error(kDied);
    const char* begin = bytes_.data() + at_;
    at_ += length;
    return begin;
  }

  const std::string& bytes_;
  size_t at_ = 0;
};

// One message on a socket: its length, then its bytes. A peer that has
// gone is a failed send, not a signal.
bool writeAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool readAll(int fd, char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::read(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool send(int fd, const std::string& message) {
  const uint64_t length = message.size();
  return writeAll(fd, reinterpret_cast<const char*>(&length), sizeof length) &&
         writeAll(fd, message.data(), message.size());
}

bool receive(int fd, std::string& message) {
  uint64_t length = 0;
  if (!readAll(fd, reinterpret_cast<char*>(&length), sizeof length)) return false;
  message.resize(length);
  return readAll(fd, message.data(), length);
}

// What a map's pictures show: the WAD's and map's names and the geometry.
std::string mapMessage(const CollectedMap& map) {
  std::string out;
  putString(out, map.wadName);
  putString(out, map.name);
  const MapGeometry& geometry = map.geometry;
  putRecords(out, geometry.vertexes);
  putRecords(out, geometry.lines);
  putRecords(out, geometry.sides);
  putRecords(out, geometry.sectors);
  putRecords(out, geometry.things);
  for (bool has : {geometry.hasVertexes, geometry.hasLines, geometry.hasSides, geometry.hasSectors,
                   geometry.hasThings}) {
    out += has ? '\1' : '\0';
  }
  putSize(out, geometry.notes.size());
  for (const std::string& note : geometry.notes) putString(out, note);
  return out;
}

CollectedMap mapOfMessage(const std::string& message) {
  Reading reading(message);
  CollectedMap map;
  map.wadName = reading.string();
  map.name = reading.string();
  MapGeometry& geometry = map.geometry;
  reading.records(geometry.vertexes);
  reading.records(geometry.lines);
  reading.records(geometry.sides);
  reading.records(geometry.sectors);
  reading.records(geometry.things);
  for (bool* has : {&geometry.hasVertexes, &geometry.hasLines, &geometry.hasSides, &geometry.hasSectors,
                    &geometry.hasThings}) {
    *has = reading.flag();
  }
  const uint64_t notes = reading.size();
  for (uint64_t i = 0; i < notes; ++i) geometry.notes.push_back(reading.string());
  return map;
}

// The child's life: one map after another until its socket closes.
[[noreturn]] void serve(int fd, PictureFormat format, const census::ExaminationOptions& options) {
  // Ctrl-C and the like are the program's to handle: a drawing process ends
  // when the program does, as its socket closes.
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) ::signal(signal, SIG_IGN);
  std::string message;
  while (receive(fd, message)) {
    std::string answer;
    try {
      const CollectedMap map = mapOfMessage(message);
      answer += kDrawn;
      for (DrawnPicture& picture : describeMapPictures(map, options)) {
        drawPicture(picture, map, format, options);
        putString(answer, picture.failure);
        putString(answer, picture.bytes);
      }
    } catch (const std::exception& error) {
      answer = std::string(1, kFailed) + error.what();
    }
    if (!send(fd, answer)) break;
  }
  // Nothing of the parent's runs on the way out: no atexit handlers, no stream buffers.
  _exit(0);
}

}  // namespace

DrawingProcesses::DrawingProcesses(size_t count, PictureFormat format, const census::ExaminationOptions& options)
    : options_(options) {
  // A map with nothing in it still has its title and legend: every font is loaded.
  CollectedMap empty;
  for (DrawnPicture& picture : describeMapPictures(empty, options)) drawPicture(picture, empty, format, options);
  for (size_t i = 0; i < count; ++i) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      throw std::runtime_error(std::string("cannot draw: ") + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Its own socket and the standard streams only: the others' sockets
      // must close when the parent closes them, and no file of the run (the
      // report, the pictures' folder, their locks) may stay open here.
      int fd = ends[1];
      if (fd != 3) {
        ::dup2(fd, 3);
        fd = 3;
      }
      ::close_range(4, ~0U, 0);
      serve(fd, format, options);
    }
    ::close(ends[1]);
    if (pid < 0) {
      const int error = errno;
      ::close(ends[0]);
      throw std::runtime_error(std::string("cannot draw: ") + std::strerror(error));
    }
    children_.push_back({pid, ends[0]});
    idle_.push_back(i);
  }
  alive_ = children_.size();
}

DrawingProcesses::~DrawingProcesses() {
  for (const Child& child : children_) ::close(child.fd);
  for (const Child& child : children_) {
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

std::vector<DrawnPicture> DrawingProcesses::draw(const CollectedMap& map) {
  std::vector<DrawnPicture> pictures = describeMapPictures(map, options_);
  const std::string request = mapMessage(map);
  size_t index = 0;
  {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || alive_ == 0; });
    if (idle_.empty()) throw std::runtime_error(kDied);
    index = idle_.back();
    idle_.pop_back();
  }
  const Child& child = children_[index];
  std::string answer;
  const bool answered = send(child.fd, request) && receive(child.fd, answer);
  {
    std::lock_guard lock(mutex_);
    // A child that has died is not asked again.
    if (answered) {
      idle_.push_back(index);
    } else {
      --alive_;
    }
  }
  freed_.notify_all();
  if (!answered || answer.empty()) throw std::runtime_error(kDied);
  if (answer[0] == kFailed) throw std::runtime_error(answer.substr(1));
  const std::string drawn = answer.substr(1);
  Reading reading(drawn);
  for (DrawnPicture& picture : pictures) {
    picture.failure = reading.string();
    picture.bytes = reading.string();
  }
  return pictures;
}

}  // namespace pictures
