#include "census/line_census.h"

#include "census/lump_records.h"
#include "wadtools/number_text.h"

namespace census {

namespace {

constexpr size_t kLinedefRecordSize = 16;
constexpr size_t kSectorRecordSize = 26;
constexpr size_t kSpecialOffset = 6;
constexpr size_t kKeyArgumentOffset = 10;  // the fourth argument
constexpr size_t kSectorSpecialOffset = 22;  // low byte only

constexpr uint8_t kExitSpecial = 74;
constexpr uint8_t kEndSpecial = 75;
constexpr uint8_t kLockedDoorSpecial = 13;

constexpr std::array<std::string_view, kKeyCount + 1> kKeyTexts = {"",   " S", " C", " A", " F", " E",
                                                                   " D", " V", " R", " W", " P", " T"};

bool isCrusher(uint8_t special) {
  switch (special) {
    case 28: case 42: case 43: case 44: case 45: case 46: case 94: return true;
    default: return false;
  }
}

bool isTeleporter(uint8_t special) { return special == 70 || special == 71; }

}  // namespace

void LineCensus::scanLinedefs(wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry) {
  exits = ends = crushers = teleporters = 0;
  lockedKeys.fill(false);
  forEachRecord(reader, entry, kLinedefRecordSize, [this](std::span<const uint8_t> record) {
    if (record.size() <= kSpecialOffset) return;
    uint8_t special = record[kSpecialOffset];
    if (special == kExitSpecial) ++exits;
    if (special == kEndSpecial) ++ends;
    if (isCrusher(special)) ++crushers;
    if (isTeleporter(special)) ++teleporters;
    // A damaged last record whose key byte lies past the lump's end names no key.
    if (special == kLockedDoorSpecial && record.size() > kKeyArgumentOffset) {
      uint8_t key = record[kKeyArgumentOffset];
      if (key >= 1 && key <= kKeyCount) lockedKeys[key] = true;
    }
  });
}

void LineCensus::scanSectors(wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry) {
  movers = 0;
  forEachRecord(reader, entry, kSectorRecordSize, [this](std::span<const uint8_t> record) {
    if (record.size() < kSectorRecordSize) return;
    uint8_t special = record[kSectorSpecialOffset];
    if (special > 200 && special < 225) ++movers;
  });
}

std::string_view keyText(int key) {
  if (key < 1 || key > kKeyCount) return {};
  return kKeyTexts[static_cast<size_t>(key)];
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
  for (int key = 1; key <= kKeyCount; ++key) {
    if (census.lockedKeys[static_cast<size_t>(key)]) writer.writeField(keyText(key), 2);
  }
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
