#pragma once

#include <string>
#include <vector>

#include "balance/section_balance.h"
#include "census/map_census.h"

namespace balance {

// The renderings of the balance: text lines for standard output, JSON Lines
// and CSV rows. Every line ends in LF.

// "BALANCE LEVEL n: …" for each level, and in a cooperative game "COOP LEVEL n: …".
std::string sectionText(const census::MapCensus& map, const census::ExaminationOptions& options,
                        const std::vector<LevelFigures>& levels);
// "HUB c (MAP02 MAP03)" or "TOTAL (7 MAPS)", then its BALANCE lines.
std::string totalText(const BalanceTotal& total);

// The WAD's sections as JSON Lines, each with its kind, title, cluster and
// balance; `sections` runs beside `wad.maps`.
std::string sectionJsonLines(const census::WadCensus& wad, const std::vector<SectionBalance>& sections);
// A hub's or the FILE's total as one JSON line.
std::string totalJsonLine(const std::string& file, const BalanceTotal& total);

std::string balanceCsvHeader();
std::string sectionCsvRows(const census::WadCensus& wad, const std::vector<SectionBalance>& sections);
std::string totalCsvRows(const std::string& file, const BalanceTotal& total);

}  // namespace balance
