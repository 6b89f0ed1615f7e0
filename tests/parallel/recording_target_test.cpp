// A worker's report sections, recorded and replayed: whole sections that
// nothing comes between reach the destination as one run, and every other
// write keeps its place among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parallel/event_log.h"
#include "parallel/recording_target.h"

namespace {

using parallel::EventLog;
using parallel::RecordingTarget;

// Every call it gets, as a line; a run of sections as the sections it holds.
class CallTarget : public platform::ReportTarget {
 public:
  explicit CallTarget(std::vector<std::string>& calls) : calls_(calls) {}
  void beginSection(const std::string& path) override { calls_.push_back("begin " + path); }
  void append(std::string_view bytes) override { calls_.push_back("append " + std::string(bytes)); }
  void endSection() override { calls_.push_back("end"); }
  void release() override { calls_.push_back("release"); }
  void appendSections(const std::string& path, std::string_view bytes, std::span<const size_t> ends) override {
    std::string line = "sections " + path;
    size_t start = 0;
    for (size_t end : ends) {
      line += " [" + std::string(bytes.substr(start, end - start)) + "]";
      start = end;
    }
    calls_.push_back(line);
  }

 private:
  std::vector<std::string>& calls_;
};

struct Recorded {
  std::vector<std::string> calls;
  CallTarget destination{calls};
  RecordingTarget recording{destination, [this] { calls.push_back("group ends"); }};
  EventLog log;

  Recorded() { recording.recordInto(log); }
  void section(const std::string& text, const std::string& path = "R.TXT") {
    recording.beginSection(path);
    recording.append(text);
    recording.endSection();
  }
  void note(const std::string& text) {
    log.add([this, text] { calls.push_back(text); });
  }
  std::vector<std::string> replayed() {
    log.close();
    EXPECT_TRUE(log.replay(false));
    return calls;
  }
};

using Calls = std::vector<std::string>;

TEST(RecordingTarget, WholeSectionsAreJoinedUntilSomethingElseIsWritten) {
  Recorded r;
  r.section("a");
  r.section("b");
  r.note("warning");
  r.section("c");
  r.recording.endGroup();
  r.section("d");
  r.recording.endGroup();
  r.section("e", "OTHER.TXT");
  r.note("warning");
  r.recording.endGroup();
  r.recording.release();
  // A group that ends where more sections follow stays open through them;
  // one that ends with nothing gathered ends in its own place.
  EXPECT_EQ(r.replayed(), (Calls{"sections R.TXT [a] [b]", "warning", "sections R.TXT [c] [d]", "group ends",
                                 "sections OTHER.TXT [e]", "warning", "group ends", "release"}));
}

TEST(RecordingTarget, AQuietEventGoesBeforeWhatIsGatheredAndNothingOvertakesIt) {
  Recorded r;
  r.section("a");
  r.log.addQuiet([&r] { r.calls.push_back("quiet"); });
  r.section("b");
  r.note("loud");
  EXPECT_EQ(r.replayed(), (Calls{"quiet", "sections R.TXT [a] [b]", "loud"}));
}

TEST(RecordingTarget, ASectionOpenWhenSomethingElseIsWrittenGoesOnPieceByPiece) {
  Recorded r;
  r.section("a");
  r.recording.beginSection("R.TXT");
  r.recording.append("b1");
  r.note("warning");
  r.recording.append("b2");
  r.recording.endSection();
  r.section("c");
  EXPECT_EQ(r.replayed(),
            (Calls{"sections R.TXT [a]", "begin R.TXT", "append b1", "warning", "append b2", "end", "sections R.TXT [c]"}));
}

TEST(RecordingTarget, SectionsPastTheGatheringBoundGoWithoutWaiting) {
  Recorded r;
  const std::string large(300 * 1024, 'x');
  r.section(large);
  // Handed over already: replayed before the job is over.
  EXPECT_FALSE(r.log.replay(false));
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].size(), std::string("sections R.TXT [").size() + large.size() + 1);
}

}  // namespace
