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

  // Writes joined on the worker's side (report sections, one write for
  // many), handed over as one event whenever anything else is added, so
  // nothing overtakes them.
  class Gathering {
   public:
    virtual ~Gathering() = default;
    // What was gathered since the last call, as one event; empty if nothing.
    virtual Event take() = 0;
  };

  EventLog() = default;
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // The adding side's gathering, taken before every event added after it.
  void gatherWith(Gathering* gathering) { gathering_ = gathering; }

  void add(Event event);
  // An event that no gathered write depends on and that shows nothing
  // itself (a name kept for later lines): it goes before what is still
  // gathered, which stays one write.
  void addQuiet(Event event);
  // The work is over: no more events.
  void close();

  // Runs the events added so far, and with `wait` those still to come,
  // until the log is closed. True when closed and every event is replayed.
  // An event that throws stops the replay; the events after it are never run.
  bool replay(bool wait);

 private:
  void push(Event event);
  void takeGathered();

  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Event> events_;
  bool closed_ = false;
  Gathering* gathering_ = nullptr;  // the adding thread's own
};

}  // namespace parallel
