#pragma once

#include <string>

namespace console {

// The names the prompts show and "SAME" refers to, kept for a whole run.
struct PassNames {
  std::string currentText;
  std::string previousText;
  std::string currentWad;
  std::string previousWad;

  // Taken each time the another-file question is shown.
  void rememberForNextPass() {
    previousText = currentText;
    previousWad = currentWad;
  }
};

}  // namespace console
