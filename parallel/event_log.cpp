/*
 * Queues events under a mutex and runs them in order on the thread that calls replay(), with the
 * mutex released while each runs.
 */
#include "parallel/event_log.h"

#include <utility>

namespace parallel {

void EventLog::push(Event event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  added_.notify_one();
}

void EventLog::takeGathered() {
  if (!gathering_) return;
  if (Event gathered = gathering_->take()) push(std::move(gathered));
}

void EventLog::add(Event event) {
  // What was gathered came first, so it must be queued before this event.
  takeGathered();
  push(std::move(event));
}

void EventLog::addQuiet(Event event) { push(std::move(event)); }

void EventLog::close() {
  takeGathered();
  gathering_ = nullptr;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  added_.notify_one();
}

bool EventLog::replay(bool wait) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (wait) added_.wait(lock, [this] { return closed_ || !events_.empty(); });
    // True means closed with nothing left queued; false, that more may come.
    if (events_.empty()) return closed_;
    // Taken out before it runs, so a write that throws is not replayed twice.
    Event event = std::move(events_.front());
    events_.pop_front();
    lock.unlock();
    event();
    lock.lock();
  }
}

}  // namespace parallel
