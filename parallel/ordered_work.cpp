#include "parallel/ordered_work.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <exception>

namespace parallel {

namespace {

// Jobs added but not yet replayed, per worker, before adding waits: enough
// that a long job at the head leaves the others busy, few enough that the
// recorded outputs stay small.
constexpr size_t kJobsAheadPerWorker = 4;

}  // namespace

OrderedWork::OrderedWork(size_t workers) {
  // The workers never take Ctrl-C and the like: those go to the thread that
  // writes, which holds them off while a write must be finished first. A
  // worker taking one would end the program halfway through that write.
  struct BlockedWhileStarting {
    sigset_t previous;
    BlockedWhileStarting() {
      sigset_t stops;
      sigemptyset(&stops);
      for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, signal);
      pthread_sigmask(SIG_BLOCK, &stops, &previous);
    }
    ~BlockedWhileStarting() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  } blocked;
  threads_.reserve(workers);
  for (size_t lane = 0; lane < workers; ++lane) threads_.emplace_back([this, lane] { work(lane); });
}

OrderedWork::~OrderedWork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    // A dropped task breaks its promise, so no one waits for it.
    asides_.clear();
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedWork::work(size_t lane) {
  for (;;) {
    std::function<void()> aside;
    Queued queued;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !asides_.empty() || !jobs_.empty(); });
      if (!asides_.empty()) {
        aside = std::move(asides_.front());
        asides_.pop_front();
      } else if (!jobs_.empty()) {
        queued = std::move(jobs_.front());
        jobs_.pop_front();
      } else {
        return;
      }
    }
    if (aside) {
      aside();
      continue;
    }
    try {
      queued.job(lane, *queued.log);
    } catch (...) {
      // Thrown where -j 1 would have thrown it: after the writes before it.
      queued.log->add([error = std::current_exception()] { std::rethrow_exception(error); });
    }
    queued.log->close();
  }
}

void OrderedWork::add(Job job) {
  auto log = std::make_shared<EventLog>();
  order_.push_back(log);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(job), std::move(log)});
  }
  ready_.notify_one();
  replayOldest(false);
  while (order_.size() > kJobsAheadPerWorker * workers()) replayOldest(true);
}

void OrderedWork::addInOrder(EventLog::Event event) {
  auto log = std::make_shared<EventLog>();
  log->add(std::move(event));
  log->close();
  order_.push_back(std::move(log));
  replayOldest(false);
}

void OrderedWork::finish() {
  while (!order_.empty()) replayOldest(true);
}

void OrderedWork::replayOldest(bool wait) {
  while (!order_.empty()) {
    // Kept at the head while it replays: a write that throws leaves it there.
    if (!order_.front()->replay(wait)) return;
    order_.pop_front();
    if (wait) return;
  }
}

void OrderedWork::queueAside(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    asides_.push_back(std::move(task));
  }
  ready_.notify_one();
}

bool OrderedWork::helpOnce() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    if (asides_.empty()) return false;
    task = std::move(asides_.front());
    asides_.pop_front();
  }
  task();
  return true;
}

size_t processorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
  unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

}  // namespace parallel
