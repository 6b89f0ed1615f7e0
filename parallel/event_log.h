#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace parallel {

// What one piece of work would have written, in order: each event writes
// its part (a report section, standard output, a warning, a picture) when
// replayed. A worker adds events while it works; the committing thread
// replays them, as they come once every earlier piece of work is replayed.
class EventLog {
 public:
  using Event = std::function<void()>;

  EventLog() = default;
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void add(Event event);
  // The work is over: no more events.
  void close();

  // Runs the events added so far, and with `wait` those still to come,
  // until the log is closed. True when closed and every event is replayed.
  // An event that throws stops the replay; the events after it are never run.
  bool replay(bool wait);

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Event> events_;
  bool closed_ = false;
};

}  // namespace parallel
