// Work on several threads committed in the order it was added: the order
// holds whatever order the work ends in, a write that fails stops every
// later one, and work within a job is helped along rather than waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "parallel/ordered_work.h"

namespace {

using parallel::EventLog;
using parallel::OrderedWork;

// Job `i` of `count` ends later the earlier it was added, so workers finish
// them in about the reverse of their order.
void pause(size_t i, size_t count) { std::this_thread::sleep_for(std::chrono::microseconds(40 * (count - i))); }

TEST(OrderedWork, EventsAreReplayedInTheOrderTheJobsWereAdded) {
  for (size_t workers : {1u, 3u, 8u}) {
    std::vector<std::string> written;
    std::vector<std::string> expected;
    {
      OrderedWork work(workers);
      const size_t count = 60;
      for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i % 7 == 0) {
          work.addInOrder([&written, n] { written.push_back("between " + n); });
          expected.push_back("between " + n);
        }
        work.add([&written, n, i](size_t lane, EventLog& log) {
          EXPECT_LT(lane, 8u);
          log.add([&written, n] { written.push_back(n + " begins"); });
          pause(i, count);
          log.add([&written, n] { written.push_back(n + " ends"); });
        });
        expected.push_back(n + " begins");
        expected.push_back(n + " ends");
      }
      work.finish();
    }
    EXPECT_EQ(written, expected) << workers << " workers";
  }
}

TEST(OrderedWork, AFailedWriteStopsEveryLaterWrite) {
  struct Case {
    const char* what;
    bool throwInEvent;  // else the job itself throws, after its first event
  };
  for (const Case& c : {Case{"a write fails", true}, Case{"the work fails", false}}) {
    std::vector<size_t> written;
    bool thrown = false;
    try {
      OrderedWork work(6);
      for (size_t i = 0; i < 40; ++i) {
        work.add([&written, &c, i](size_t, EventLog& log) {
          pause(i, 40);
          log.add([&written, i] { written.push_back(i); });
          if (i != 12) return;
          if (!c.throwInEvent) throw std::runtime_error("work");
          log.add([] { throw std::runtime_error("write"); });
        });
      }
      work.finish();
    } catch (const std::runtime_error& error) {
      thrown = true;
      EXPECT_EQ(std::string(error.what()), c.throwInEvent ? "write" : "work");
    }
    EXPECT_TRUE(thrown) << c.what;
    std::vector<size_t> expected;
    for (size_t i = 0; i <= 12; ++i) expected.push_back(i);
    EXPECT_EQ(written, expected) << c.what;
  }
}

TEST(OrderedWork, AsideWorkIsHelpedAlongEvenByTheOnlyWorker) {
  for (size_t workers : {1u, 4u}) {
    std::vector<int> written;
    {
      OrderedWork work(workers);
      for (int job = 0; job < 10; ++job) {
        work.add([&work, &written, job](size_t, EventLog& log) {
          std::vector<std::shared_future<int>> parts;
          for (int part = 0; part < 5; ++part) parts.push_back(work.aside([job, part] { return job * 10 + part; }));
          // The job waits for its first part: with one worker, only by doing it itself.
          EXPECT_EQ(work.await(parts.front()), job * 10);
          for (const auto& part : parts) log.add([&work, &written, part] { written.push_back(work.await(part)); });
        });
      }
      work.finish();
    }
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) {
      for (int part = 0; part < 5; ++part) expected.push_back(i * 10 + part);
    }
    EXPECT_EQ(written, expected) << workers << " workers";
  }
}

TEST(OrderedWork, AnAsideTasksFailureComesThroughItsFuture) {
  OrderedWork work(2);
  std::shared_future<int> failed = work.aside([]() -> int { throw std::runtime_error("drawing"); });
  EXPECT_THROW(work.await(failed), std::runtime_error);
}

}  // namespace
