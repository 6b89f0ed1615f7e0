#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report_target.h"
#include "writing/output_target.h"
#include "writing/signal_hold.h"

namespace platform {

// Appends each section at the end of the text file the user named. The file
// is opened at the first section of a choice and kept open until the choice
// is released; it only ever grows, and holds only whole sections. What is
// opened is judged, not the name: never a WAD, an archive, a folder or an
// input. The catchable signals wait while a section is written, and an
// exclusive lock keeps another run's sections out of it.
class ReportFile : public ReportTarget {
 public:
  ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile() override;

  // The files and folders of the run the text file may not be.
  void setRules(writing::OutputRules rules);
  // Judges the text file before anything is examined, opening it when it
  // exists (it is then written through this very descriptor); throws
  // FatalError for a refusal.
  void check(const std::string& path);
  // Each section is appended under an exclusive lock of the file, so another
  // run's sections never land inside it; with `acrossSections`, the lock is
  // kept from one section to the next until endGroup, so the sections of one
  // WAD stay together.
  void lockSections(bool acrossSections) {
    locking_ = true;
    lockAcross_ = acrossSections;
  }
  void endGroup();

  void beginSection(const std::string& path) override;
  void append(std::string_view bytes) override;
  void endSection() override;
  void release() override;
  // One write for the lot (a regular file), under one lock and one hold of
  // the signals; a write that fails takes back the section it cut.
  void appendSections(const std::string& path, std::string_view bytes, std::span<const size_t> ends) override;

 private:
  void openFile(const std::string& path, bool create);
  void lock();
  void unlock();
  // Takes back the bytes of the failed section, then ends the program.
  [[noreturn]] void failWrite(int error);

  writing::OutputRules rules_;
  std::string path_;  // as typed
  int fd_ = -1;
  bool regular_ = false;        // a device is never cut back
  int waitMilliseconds_ = -1;   // how long a device may take nothing
  bool locking_ = false;
  bool lockAcross_ = false;
  bool locked_ = false;
  uint64_t sectionBytes_ = 0;  // written so far in this section
  std::optional<writing::SignalHold> hold_;
};

}  // namespace platform
