#include "census/line_census.h"

#include "census/lump_records.h"
#include "census/special_kinds.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_reader.h"

namespace census {

namespace {

constexpr std::array<std::string_view, kKeyCount + 1> kKeyTexts = {"",   " S", " C", " A", " F", " E",
                                                                   " D", " V", " R", " W", " P", " T"};

}  // namespace

// The count each kind of line adds to.
constexpr std::array<uint32_t LineCensus::*, 6> kKindCounts = {&LineCensus::uncounted, &LineCensus::exits,
                                                               &LineCensus::ends,      &LineCensus::crushers,
                                                               &LineCensus::teleporters, &LineCensus::uncounted};

void LineCensus::beginLinedefs() {
  exits = ends = crushers = teleporters = uncounted = 0;
  lockedKeys.fill(false);
}

void LineCensus::addLinedef(uint8_t special, uint8_t fourthArgument) {
  // Counted by kind without a branch per line: most lines have no special.
  LineKind kind = lineKindOf(special);
  ++(this->*kKindCounts[static_cast<size_t>(kind)]);
  if (kind == LineKind::lockedDoor) {
    if (int key = lockedKeyOf(fourthArgument)) lockedKeys[static_cast<size_t>(key)] = true;
  }
}

void LineCensus::scanLinedefs(wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry) {
  beginLinedefs();
  forEachRecord(reader, entry, LinedefRecordLayout::bytes, [this](std::span<const uint8_t> record) {
    if (record.size() <= LinedefRecordLayout::special) return;
    // A damaged last record whose key byte lies past the lump's end names no key.
    uint8_t key = record.size() > LinedefRecordLayout::key ? record[LinedefRecordLayout::key] : 0;
    addLinedef(record[LinedefRecordLayout::special], key);
  });
}

void LineCensus::scanSectors(wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry) {
  beginSectors();
  forEachRecord(reader, entry, SectorRecordLayout::bytes, [this](std::span<const uint8_t> record) {
    if (record.size() < SectorRecordLayout::bytes) return;
    addSector(record[SectorRecordLayout::special]);
  });
}

std::string_view keyText(int key) {
  if (key < 1 || key > kKeyCount) return {};
  return kKeyTexts[static_cast<size_t>(key)];
}

std::string lockedKeyTexts(const LineCensus& census) {
  std::string texts;
  for (int key = 1; key <= kKeyCount; ++key) {
    if (census.lockedKeys[static_cast<size_t>(key)]) texts += keyText(key);
  }
  return texts;
}

void writeLineSection(const LineCensus& census, wadtools::ReportWriter& writer, const std::string& textFile) {
  using wadtools::numberText;
  writer.open(textFile);
  writer.writeField("EXITS :", 7);
  writer.writeField(" ", 1);
  writer.writeField(numberText(census.exits), 4);
  writer.writeField("", 5);
  writer.writeField("ENDS : ", 7);
  writer.writeField(" ", 1);
  writer.writeField(numberText(census.ends), 4);
  writer.writeField("", 5);
  writer.writeField("CRUSHER", 7);
  writer.writeField("S : ", 4);
  writer.writeField(numberText(census.crushers), 4);
  writer.writeField("", 5);
  writer.writeField("TELEPOR", 7);
  writer.writeField("TERS : ", 7);
  writer.writeField(numberText(census.teleporters), 4);
  writer.endLine();
  writer.writeField("DOORS :", 7);
  writer.writeText(lockedKeyTexts(census));
  writer.endLine();
  writer.close();
}

void writeMoversLine(const LineCensus& census, wadtools::ReportWriter& writer, const std::string& textFile) {
  writer.open(textFile);
  writer.writeField("MOVERS ", 7);
  writer.writeField(": ", 2);
  writer.writeField(wadtools::numberText(census.movers), 7);
  writer.endLine();
  writer.close();
}

}  // namespace census
