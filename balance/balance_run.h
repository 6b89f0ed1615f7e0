#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "balance/requirement.h"
#include "balance/section_balance.h"
#include "census/census_recorder.h"
#include "mapinfo/map_titles.h"
#include "wad/lump_handlers.h"
#include "archive/zip_archive.h"

namespace balance {

// How the balance of a run is shown: nowhere (only checked), or in one of
// the census's renderings on standard output.
enum class BalanceOutput { none, text, json, csv };

// One line on standard error about a name: a WAD's, an archive's.
using BalanceMessage = std::function<void(const std::string& name, const std::string& line)>;

// The balance of a census run: the titles and clusters from MAPINFO, the
// figures of every section, the totals of each FILE, and the --require rules
// checked against them. It walks with the census's handlers, after them, and
// reads the sections the recorder keeps.
class BalanceRun {
 public:
  BalanceRun(const census::ExaminationOptions& options, std::vector<Requirement> rules, BalanceOutput output,
             std::ostream& out, BalanceMessage message);

  // The walk's slots, chained after the census's: `recorder` is theirs, and
  // tells when a section's things are written.
  wad::LumpHandlers handlers(census::CensusRecorder& recorder);

  // A FILE begins: a WAD, or an archive whose WADs are summed together.
  void startFile(const std::string& path, const std::string& displayName);
  // An archive's MAPINFO texts at its root, read before its WADs.
  void readArchiveTexts(archive::ZipArchive& archive);
  // A WAD of the FILE begins, and its walk has ended.
  void startWad();
  void finishWad(const census::WadCensus& wad);
  // The FILE has ended: its totals are written and checked. Returns its hubs.
  std::vector<BalanceTotal> finishFile();
  // The whole FILE's total of the last finishFile; none when it had no sections.
  const std::optional<BalanceTotal>& fileTotal() const { return fileTotal_; }
  // The sections of the WAD last finished.
  const std::vector<SectionBalance>& wadSections() const { return sections_; }

  // Every rule was met by everything checked so far.
  bool allMet() const { return allMet_; }

 private:
  void readWadTexts(wad::WadReader& reader, const std::string& displayName);
  void check(const census::WadCensus& wad, const census::MapCensus& map, const SectionBalance& section);
  void checkTotal(const BalanceTotal& total, const std::string& where);
  void refuse(const std::string& name, const std::string& where, const Requirement& rule, const std::string& value);

  census::ExaminationOptions options_;
  std::vector<Requirement> rules_;
  BalanceOutput output_;
  std::ostream& out_;
  BalanceMessage message_;
  bool allMet_ = true;

  // The FILE.
  std::string path_, displayName_;
  mapinfo::MapTitles archiveTitles_;
  std::vector<std::pair<std::string, SectionBalance>> fileSections_;  // WAD name and section
  std::optional<BalanceTotal> fileTotal_;

  // The WAD being walked.
  mapinfo::MapTitles titles_;
  std::vector<wad::DirectoryEntry> directory_;
  std::vector<SectionBalance> sections_;
};

}  // namespace balance
