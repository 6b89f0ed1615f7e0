/*
 * Gathers balance figures while the census reads WADs, gives sections their titles from MAPINFO,
 * writes the chosen output and tests the rules. For each file the calls run startFile,
 * readArchiveTexts for an archive, then for each WAD startWad, the handlers during reading and
 * finishWad, and last finishFile. Titles from the archive are the starting point for each WAD's
 * own. Sections are kept per WAD until finishWad copies them to the file's list, from which
 * finishFile adds up hubs and the total.
 */
#include "balance/balance_run.h"

#include <algorithm>
#include <map>

#include "balance/balance_output.h"
#include "census/map_census.h"
#include "census/thing_catalogue.h"
#include "mapinfo/mapinfo_reader.h"
#include "text/answer_parsing.h"
#include "wad/lump_name.h"
#include "wad/wad_reader.h"

namespace balance {

namespace {

// A MAPINFO text larger than this is not read: no real one comes near.
constexpr uint64_t kTextBytes = uint64_t{16} << 20;

std::string damageLine(const mapinfo::MapInfoDamage& damage) {
  return "DAMAGED MAPINFO -- " + damage.reason + " AT LINE " + std::to_string(damage.line);
}

// The base name of a root entry of an archive, before its first point.
std::string rootBaseName(const std::string& name) {
  // An entry inside a folder gives an empty name, which matches neither MAPINFO nor ZMAPINFO. At
  // the root "mapinfo.txt" gives "MAPINFO".
  if (name.find_first_of("/\\") != std::string::npos) return "";
  return text::upperCase(name.substr(0, name.find('.')));
}

std::optional<std::string> unpackText(archive::ZipArchive& archive, const archive::ZipEntry& entry) {
  // Unpacking claims the entry, so each text read here, an included one too, counts against the
  // archive's bound.
  archive::UnpackedEntry unpacked = archive.unpack(entry);
  if (!unpacked.source || unpacked.source->length() > kTextBytes) return std::nullopt;
  std::string text(static_cast<size_t>(unpacked.source->length()), '\0');
  // Cut to the bytes really read, so a short read leaves no zero bytes at the end.
  text.resize(unpacked.source->readAt(0, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size())));
  return text;
}

std::string lumpText(wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  // A lump over the limit is cut to its first 16 MiB, whereas unpackText gives nothing for an
  // entry that large. The limit also caps what a false size in the directory can allocate.
  std::string text(static_cast<size_t>(std::min<uint64_t>(entry.size, kTextBytes)), '\0');
  text.resize(reader.read(entry.offset, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size())));
  return text;
}

std::string valueText(std::optional<long double> value, bool ratio) {
  if (!value) return "-";
  // Rounds to the nearest hundredth, halves away from zero. A ratio stored as 115 was divided by
  // 100 and may come back a hair under 115 when multiplied, and a plain cast would then print one
  // hundredth too few.
  if (ratio) return fixedText(static_cast<int64_t>(*value * 100 + (*value < 0 ? -0.5L : 0.5L)), 2);
  return std::to_string(static_cast<int64_t>(*value));
}

std::optional<long double> ratioValue(const std::optional<int64_t>& hundredths) {
  if (!hundredths) return std::nullopt;
  return static_cast<long double>(*hundredths) / 100.0L;
}

std::optional<long double> levelValue(const LevelFigures& f, const std::string& field) {
  if (field == "monsters") return f.monsters;
  if (field == "monster_hp") return f.monsterHp;
  if (field == "health") return f.health;
  if (field == "armor") return f.armor;
  if (field == "blue_mana") return f.blueMana;
  if (field == "green_mana") return f.greenMana;
  if (field == "mana") return f.blueMana + f.greenMana;
  if (field == "hp_per_health") return ratioValue(f.hpPerHealth());
  // Any field not matched above ends here as HP per mana, so a new field needs a test of its own
  // before this line.
  return ratioValue(f.hpPerMana());
}

bool isRatio(const std::string& field) { return field.starts_with("hp_per_"); }

std::optional<long double> groupValue(const census::ThingCensus& things, int group, const std::string& field) {
  using census::CatalogueRow;
  using census::ThingCatalogue::slots;
  auto starts = slots(CatalogueRow::starts);
  if (field == "coop_starts") {
    // The first four slots are the cooperative players' starts, and the least of them counts: 1,
    // 1, 0, 1 gives 0, as one player has nowhere to start. The fifth slot holds the deathmatch
    // starts.
    uint32_t least = things.count(group, starts[0]);
    for (size_t i = 1; i < 4; ++i) least = std::min(least, things.count(group, starts[i]));
    return least;
  }
  if (field == "deathmatch_starts") return things.count(group, starts[4]);
  for (CatalogueRow row : {CatalogueRow::monsters, CatalogueRow::ammo, CatalogueRow::other, CatalogueRow::items}) {
    for (const census::CatalogueSlot& slot : slots(row)) {
      // The field is compared with the headings of the catalogue exactly as written, case
      // included. The first match in the order of the rows wins, and an unknown heading gives no
      // value.
      if (slot.heading == field) return things.count(group, slot);
    }
  }
  return std::nullopt;
}

std::optional<long double> sectionValue(const census::MapCensus& map, const std::string& field) {
  // Picks one counter through a pointer to member. A map without line figures gives no value
  // rather than 0, so a rule can tell the two apart.
  auto line = [&](uint32_t census::LineCensus::*value) -> std::optional<long double> {
    if (!map.lines) return std::nullopt;
    return (*map.lines).*value;
  };
  if (field == "exits") return line(&census::LineCensus::exits);
  if (field == "ends") return line(&census::LineCensus::ends);
  if (field == "crushers") return line(&census::LineCensus::crushers);
  if (field == "teleporters") return line(&census::LineCensus::teleporters);
  // Any field but "movers" is read as the REJECT size at this point.
  const std::optional<uint32_t>& value = field == "movers" ? map.movers : map.rejectSize;
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace

BalanceRun::BalanceRun(const census::ExaminationOptions& options, std::vector<Requirement> rules,
                       BalanceOutput output, std::ostream& out, BalanceMessage message)
    : options_(options), rules_(std::move(rules)), output_(output), out_(out), message_(std::move(message)) {}

// Returns the handlers and also sets the recorder's afterThings hook. Both capture this object,
// and the hook captures the recorder by reference, so neither object may go away while reading is
// under way.
wad::LumpHandlers BalanceRun::handlers(census::CensusRecorder& recorder) {
  wad::LumpHandlers handlers;
  handlers.beforeEntry = [this](wad::WadReader&, wad::WadContext& context) {
    directory_.push_back(context.entry);
  };
  // A section the census has just recorded gets its figures, and its lines
  // in the text right after its things.
  recorder.afterThings = [this, &recorder] {
    const census::WadCensus& wad = recorder.wad();
    // The hook may run when no new map was recorded. With one map and no section yet, 1 <= 0 fails
    // and the section is added; called again, 1 <= 1 returns, so no map gets two sections.
    if (wad.maps.size() <= sections_.size()) return;
    SectionBalance balance{wad.maps.back().marker.name, std::nullopt, sectionLevels(wad.maps.back(), options_)};
    // Text can be written now because its lines carry no title. JSON and CSV wait for finishWad,
    // since the MAPINFO lump may come after the map.
    if (output_ == BalanceOutput::text) out_ << sectionText(wad.maps.back(), options_, balance.levels);
    sections_.push_back(std::move(balance));
  };
  // MAPINFO is read at the WAD's last entry, while the WAD is open and every
  // lump an include may name is known.
  handlers.afterEntry = [this](wad::WadReader& reader, wad::WadContext& context) {
    // beforeEntry has already added the current entry, so the counts become equal at the last one.
    if (directory_.size() == context.header.lumpCount) readWadTexts(reader, context.displayName);
  };
  return handlers;
}

void BalanceRun::startFile(const std::string& path, const std::string& displayName) {
  path_ = path;
  displayName_ = displayName;
  archiveTitles_.clear();
  fileSections_.clear();
}

void BalanceRun::readArchiveTexts(archive::ZipArchive& archive) {
  const std::vector<archive::ZipEntry>& entries = archive.entries();
  mapinfo::IncludeLookup include = [&](std::string_view name) -> std::optional<std::string> {
    const std::string wanted = text::upperCase(name);
    for (const archive::ZipEntry& entry : entries) {
      const std::string upper = text::upperCase(entry.name);
      // A name matches the full path, or the path without its last extension, in any case:
      // "maps/info" finds "MAPS/INFO.TXT". The first matching entry is taken.
      if (upper == wanted || upper.substr(0, upper.rfind('.')) == wanted) return unpackText(archive, entry);
    }
    return std::nullopt;
  };
  for (const archive::ZipEntry& entry : entries) {
    const std::string base = rootBaseName(entry.name);
    // The base name must match exactly, which is stricter than isMapInfoEntry: "MAPINFO2.txt"
    // passes there but is skipped here.
    if ((base != "MAPINFO" && base != "ZMAPINFO") || archive::isWadEntry(entry.name)) continue;
    std::optional<std::string> text = unpackText(archive, entry);
    if (!text) continue;  // its damage is named where the census reads it
    // The texts add to one set of titles in the archive's order. Damage in one is reported and the
    // next is still read.
    if (std::optional<mapinfo::MapInfoDamage> damage = mapinfo::readMapInfo(*text, include, archiveTitles_)) {
      message_(displayName_, damageLine(*damage));
    }
  }
}

void BalanceRun::startWad() {
  // A fresh copy for each WAD keeps the titles of one WAD out of the next in the same archive.
  titles_ = archiveTitles_;
  directory_.clear();
  sections_.clear();
}

void BalanceRun::readWadTexts(wad::WadReader& reader, const std::string& displayName) {
  mapinfo::IncludeLookup include = [&](std::string_view name) -> std::optional<std::string> {
    const std::string wanted = text::upperCase(name);
    // The last lump of a name is the one that counts, as for any lump.
    for (auto entry = directory_.rbegin(); entry != directory_.rend(); ++entry) {
      if (text::upperCase(wad::trimmedName(entry->name)) == wanted) return lumpText(reader, *entry);
    }
    return std::nullopt;
  };
  // All MAPINFO lumps are read before any ZMAPINFO lump, wherever they stand in the directory, and
  // both kinds add to the same titles.
  for (std::string_view kind : {"MAPINFO", "ZMAPINFO"}) {
    for (const wad::DirectoryEntry& entry : directory_) {
      if (wad::trimmedName(entry.name) != kind) continue;
      if (std::optional<mapinfo::MapInfoDamage> damage = mapinfo::readMapInfo(lumpText(reader, entry), include, titles_)) {
        message_(displayName, damageLine(*damage));
      }
    }
  }
}

void BalanceRun::finishWad(const census::WadCensus& wad) {
  for (size_t i = 0; i < sections_.size() && i < wad.maps.size(); ++i) {
    SectionBalance& section = sections_[i];
    // MAPINFO names maps in any case.
    const std::string key = text::upperCase(section.marker);
    // A section without a marker has an empty key and never gets a title, even if the table holds
    // an empty name.
    if (auto found = titles_.find(key); found != titles_.end() && !key.empty()) {
      section.title = found->second;
    }
    check(wad, wad.maps[i], section);
    // Copied because startWad clears `sections_`, while the totals need the sections of all the
    // file's WADs.
    fileSections_.emplace_back(wad.displayName, section);
  }
  if (output_ == BalanceOutput::json) out_ << sectionJsonLines(wad, sections_);
  if (output_ == BalanceOutput::csv) out_ << sectionCsvRows(wad, sections_);
}

std::vector<BalanceTotal> BalanceRun::finishFile() {
  // Reset before the early return, so a file without sections does not keep the total of the one
  // before.
  fileTotal_.reset();
  if (fileSections_.empty()) return {};
  const std::vector<int> levels = chosenLevels(options_.skillChoice);
  auto emptyTotal = [&](std::optional<int> cluster) {
    BalanceTotal total;
    total.cluster = cluster;
    // Each total starts with one empty figure per chosen level, in the same order as a section's
    // levels, since `add` pairs them by position.
    for (int level : levels) total.levels.push_back(LevelFigures{level});
    return total;
  };
  auto add = [](BalanceTotal& total, const std::string& wad, const SectionBalance& section) {
    total.maps.push_back({wad, section.marker});
    for (size_t i = 0; i < total.levels.size() && i < section.levels.size(); ++i) total.levels[i].add(section.levels[i]);
  };
  // Ordered by cluster number, so hubs are written and checked from the lowest up, whatever order
  // their maps came in.
  std::map<int, BalanceTotal> hubs;
  BalanceTotal all = emptyTotal(std::nullopt);
  for (const auto& [wad, section] : fileSections_) {
    if (section.title && section.title->cluster) {
      const int cluster = *section.title->cluster;
      // try_emplace leaves a hub already begun as it is, so the empty total is used only for a
      // cluster's first section.
      auto hub = hubs.try_emplace(cluster, emptyTotal(cluster)).first;
      add(hub->second, wad, section);
    }
    // Sections of a hub count in the FILE's total too, so the total is not what remains outside
    // the hubs.
    add(all, wad, section);
  }
  auto write = [&](const BalanceTotal& total) {
    if (output_ == BalanceOutput::text) out_ << totalText(total);
    if (output_ == BalanceOutput::json) out_ << totalJsonLine(path_, total);
    if (output_ == BalanceOutput::csv) out_ << totalCsvRows(path_, total);
  };
  for (const auto& [cluster, hub] : hubs) {
    write(hub);
    checkTotal(hub, "HUB " + std::to_string(cluster));
  }
  write(all);
  checkTotal(all, "TOTAL");
  fileSections_.clear();
  // Moved only after it was written and checked. The caller gets the hubs as the result, and the
  // FILE's total is kept here.
  fileTotal_ = std::move(all);
  std::vector<BalanceTotal> list;
  for (auto& [cluster, hub] : hubs) list.push_back(std::move(hub));
  return list;
}

void BalanceRun::check(const census::WadCensus& wad, const census::MapCensus& map, const SectionBalance& section) {
  const std::string marker = section.marker.empty() ? "NOMAP" : section.marker;
  const census::SkillGroups groups = census::SkillGroups::chosenBy(options_.skillChoice);
  for (const Requirement& rule : rules_) {
    switch (rule.scope) {
      case RuleScope::level:
        for (const LevelFigures& figures : section.levels) {
          std::optional<long double> value = levelValue(figures, rule.field);
          // A missing value goes to metBy as well, so the rule itself decides what an absent
          // figure means. If it refuses, valueText shows "-".
          if (!rule.metBy(value)) {
            refuse(wad.displayName, marker + " LEVEL " + std::to_string(figures.level), rule,
                   valueText(value, isRatio(rule.field)));
          }
        }
        break;
      case RuleScope::group:
        for (int group = 1; group <= 3; ++group) {
          // Groups that the skill choice leaves out are not tested, so a rule cannot fail on
          // things outside the chosen skills.
          if (!groups.has(group)) continue;
          std::optional<long double> value = groupValue(map.things, group, rule.field);
          if (!rule.metBy(value)) {
            refuse(wad.displayName, marker + " GROUP " + std::to_string(group), rule, valueText(value, false));
          }
        }
        break;
      case RuleScope::section: {
        std::optional<long double> value = sectionValue(map, rule.field);
        if (!rule.metBy(value)) refuse(wad.displayName, marker, rule, valueText(value, false));
        break;
      }
      // These need sums over several maps, so checkTotal tests them once finishFile has added the
      // sections up.
      case RuleScope::hub:
      case RuleScope::total:
        break;
    }
  }
}

void BalanceRun::checkTotal(const BalanceTotal& total, const std::string& where) {
  const RuleScope scope = total.cluster ? RuleScope::hub : RuleScope::total;
  for (const Requirement& rule : rules_) {
    if (rule.scope != scope) continue;
    for (const LevelFigures& figures : total.levels) {
      std::optional<long double> value = levelValue(figures, rule.field);
      if (!rule.metBy(value)) {
        // Reported under the file's name, not a WAD's, because a total may span several WADs of
        // one archive.
        refuse(displayName_, where + " LEVEL " + std::to_string(figures.level), rule,
               valueText(value, isRatio(rule.field)));
      }
    }
  }
}

void BalanceRun::refuse(const std::string& name, const std::string& where, const Requirement& rule,
                        const std::string& value) {
  // One refusal is enough to fail the run. Checking goes on all the same, so each unmet rule gets
  // its own message with the value found.
  allMet_ = false;
  message_(name, where + ": " + rule.text + " (" + value + ")");
}

}  // namespace balance
