#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "parallel/event_log.h"

namespace parallel {

// Worker threads for pieces of work (jobs) whose outputs are committed
// strictly in the order the jobs were added, on the thread that adds them:
// a job records its writes in an event log, and the adding thread replays
// the logs one after the other, each as soon as every earlier one is
// replayed. A write that fails (an event that throws) leaves what earlier
// events wrote and nothing of later ones; the exception leaves the call
// that was replaying.
class OrderedWork {
 public:
  // A job, run on worker `lane` (0 to workers - 1), which it has to itself
  // while it runs: state kept per lane is never shared.
  using Job = std::function<void(size_t lane, EventLog& log)>;

  explicit OrderedWork(size_t workers);
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;
  // Drops the jobs not yet started, lets running ones end, and joins.
  ~OrderedWork();

  size_t workers() const { return threads_.size(); }

  // Queues `job`, then replays what is ready; with too many jobs not yet
  // replayed, waits for the oldest, so memory stays bounded.
  void add(Job job);
  // Writes with no work before them, replayed after every earlier job.
  void addInOrder(EventLog::Event event);
  // Replays every job to its end.
  void finish();

  // A task within a job (a picture), taken by the workers before any new
  // job. Its result, or its exception, comes through the future.
  template <class F>
  auto aside(F task) -> std::shared_future<decltype(task())> {
    using Result = decltype(task());
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::shared_future<Result> result = packaged->get_future().share();
    queueAside([packaged] { (*packaged)(); });
    return result;
  }
  // Runs one waiting aside task on the calling thread; false when none
  // waits. A thread that waits for aside work helps with it.
  bool helpOnce();
  // Waits for `result`, helping with aside tasks meanwhile.
  template <class T>
  const T& await(const std::shared_future<T>& result) {
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      if (!helpOnce()) result.wait();
    }
    return result.get();
  }

 private:
  struct Queued {
    Job job;
    std::shared_ptr<EventLog> log;
  };

  void work(size_t lane);
  void queueAside(std::function<void()> task);
  // Replays the oldest logs; with `wait`, waits until the oldest is whole.
  void replayOldest(bool wait);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Queued> jobs_;
  std::deque<std::function<void()>> asides_;
  bool stopping_ = false;
  // The logs not yet replayed whole, in the jobs' order: the adding thread's own.
  std::deque<std::shared_ptr<EventLog>> order_;
};

// How many workers `-j` means when not given: the processors this process may run on.
size_t processorCount();

}  // namespace parallel
