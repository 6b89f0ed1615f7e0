#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/progress_line.h"
#include "wadtools/wad_choice.h"
#include "wadtools/wad_examination.h"

namespace cli {

// Goes through the FILEs and listings of a command line in the order given.
// A file that cannot be examined is one line on standard error
// ("MAPCENSUS: NAME: MISSING FILE") and the others go on.
class InputBatch {
 public:
  // The program's examination of one WAD, with the outcome of its walk.
  using ExamineWad = std::function<wadtools::WadOutcome(const wadtools::WadChoice&)>;

  // `progress`: standard error is a terminal, so a status line may be shown
  // while more than one WAD is examined.
  // `textFile`: the file the run writes, never read as a listing.
  InputBatch(std::string_view program, std::ostream& err, bool progress, std::string textFile = {});

  // Every input in turn; true when every file was examined.
  bool run(const std::vector<InputName>& inputs, const ExamineWad& examineWad);

 private:
  // The one place where a FILE named on the command line is classified and
  // handed to the examination that fits its kind.
  bool examineFile(const std::string& name, const ExamineWad& examineWad);
  bool examineListing(const std::string& name, const ExamineWad& examineWad);
  bool examineChoice(const wadtools::WadChoice& choice, const ExamineWad& examineWad);
  void complain(std::string_view name, std::string_view reason);
  uint64_t countWads(const std::vector<InputName>& inputs) const;

  std::string program_;
  std::string textFile_;
  std::ostream& err_;
  bool progressWanted_;
  std::unique_ptr<ProgressLine> progress_;
  uint64_t examined_ = 0;
};

}  // namespace cli
