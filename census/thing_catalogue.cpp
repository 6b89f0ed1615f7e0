#include "census/thing_catalogue.h"

#include <algorithm>

namespace census {

namespace {

// One slot as written in the tables below; weights only where they apply.
struct SlotEntry {
  std::string_view heading;
  uint16_t type = 0;
  uint16_t secondType = 0;  // 0: none
  int health = 0;
  std::array<int, 3> armor{};
};

constexpr SlotEntry kStarts[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"DEATHMATCH", 11}};

constexpr SlotEntry kMonsters[] = {
    {"ETT", 10030}, {"AFR", 10060}, {"GCS", 31},    {"BCS", 8080},  {"STK", 121},   {"STL", 120},   {"WEN", 8020},
    {"CEN", 107},   {"SLG", 115},   {"REV", 34},    {"RVB", 10011}, {"BSH", 114},   {"WYV", 254},   {"HRS", 10080},
    {"ZED", 10100}, {"TRA", 10101}, {"MEN", 10102}, {"KRX", 10200}, {"SPK", 10090, 10091},
};

constexpr SlotEntry kAmmo[] = {
    {"AXE", 8010}, {"HAM", 123}, {"QIA", 12},  {"QIB", 13},   {"QIC", 16},  {"STF", 10},  {"FIS", 8009},
    {"WRA", 18},   {"WRB", 19},  {"WRC", 20},  {"FRS", 53},   {"AOD", 8040}, {"BLA", 21}, {"BLB", 22},
    {"BLC", 23},   {"BMN", 122}, {"GMN", 124}, {"CMN", 8004}, {"KOM", 8003},
};

constexpr SlotEntry kOther[] = {
    {"CRV", 81, 0, 10},
    {"QFL", 82, 0, 25},
    {"MYU", 32, 0, 99},
    {"INC", 10120, 0, 99},
    {"MSA", 8005, 0, 0, {5, 2, 1}},
    {"PLH", 8007, 0, 0, {3, 1, 2}},
    {"FSH", 8006, 0, 0, {4, 5, 3}},
    {"AMU", 8008, 0, 0, {1, 4, 5}},
    {"BRC", 8041, 0, 0, {4, 4, 4}},
    {"PRK", 30},
    {"TCH", 33},
    {"CAO", 36},
    {"WOW", 83},
    {"ICO", 84},
    {"BOS", 8002},
    {"BAN", 10040},
    {"REP", 10110},
    {"FLH", 8000},
    {"DKS", 86},
};

// SW counts type 5, not 9013: 9013 is counted nowhere, on purpose.
constexpr SlotEntry kItems[] = {
    {"YR", 9002},  {"HD", 9003},  {"RP", 9004},  {"E1", 9005},  {"S1", 9006},  {"DC", 9007},  {"LO", 9008},
    {"E2", 9009},  {"S2", 9010},  {"SO", 9011},  {"HB", 9012},  {"SW", 5},     {"FM", 9014},  {"GS", 9015},
    {"HR", 9016},  {"SG", 9017},  {"C1", 9018},  {"C2", 9019},  {"C3", 9020},  {"C4", 9021},  {"XMR", 8104},
};

constexpr SlotEntry kKeys[] = {
    {"S", 8030}, {"C", 8031}, {"A", 8032}, {"F", 8033}, {"E", 8034}, {"D", 8035},
    {"V", 8036}, {"R", 8037}, {"W", 8038}, {"P", 8039}, {"T", 8200},
};

constexpr std::array<std::span<const SlotEntry>, 6> kRowEntries = {kStarts, kMonsters, kAmmo, kOther, kItems, kKeys};

struct Weights {
  int health = 0;
  std::array<int, 3> armor{};
};

// Every thing type the game defines, as ranges of numbers: the spawnable
// types, the player and deathmatch starts, the polyobject spots and the
// sound-sequence things. A type outside them belongs to another game or port.
struct TypeRange {
  uint16_t first = 0;
  uint16_t last = 0;
};
constexpr TypeRange kGameTypes[] = {
    {1, 7},         {9, 34},        {36, 42},       {44, 69},       {71, 74},       {76, 84},       {86, 111},
    {113, 124},     {140, 140},     {254, 254},     {1400, 1410},   {3000, 3002},   {8000, 8000},   {8002, 8010},
    {8020, 8020},   {8030, 8052},   {8060, 8077},   {8080, 8080},   {8100, 8104},   {8200, 8200},   {8500, 8509},
    {9001, 9021},   {9100, 9103},   {10000, 10003}, {10011, 10011}, {10030, 10030}, {10040, 10040}, {10060, 10060},
    {10080, 10080}, {10090, 10091}, {10100, 10102}, {10110, 10110}, {10120, 10120}, {10200, 10200}, {10225, 10225},
    {10500, 10503},
};

// Pages of the type table: one of types the game does not define, then one
// per high byte that holds a type it defines.
constexpr size_t kTypePages = 10;

struct Tables {
  std::array<CatalogueSlot, ThingCatalogue::slotCount> slots{};
  std::array<Weights, ThingCatalogue::slotCount> weights{};
  std::array<size_t, 7> rowStarts{};  // first slot of each row, then the end
  // Tally index of every 16-bit type (a slot, slotCount for a type the game
  // defines but no slot counts, unknownIndex for one it does not define), in
  // two steps: the high byte picks a page of 256 types, the low byte the
  // index. The defined types fill nine pages; every other high byte shares
  // page 0, of unknown types only. 2.75 KiB in all, so it stays in the L1 cache.
  std::array<uint8_t, 256> pageOfHighByte{};
  std::array<std::array<uint8_t, 256>, kTypePages> pages{};
};

constexpr uint8_t kNone = ThingCatalogue::slotCount;
constexpr uint8_t kUnknown = ThingCatalogue::unknownIndex;

constexpr Tables buildTables() {
  Tables tables;
  for (auto& page : tables.pages) page.fill(kUnknown);
  size_t pagesUsed = 1;
  auto place = [&](uint16_t type, uint8_t index) {
    size_t high = type >> 8;
    if (tables.pageOfHighByte[high] == 0) {
      // One high byte too many would index past `pages`, which stops the build.
      tables.pageOfHighByte[high] = static_cast<uint8_t>(pagesUsed++);
    }
    tables.pages[tables.pageOfHighByte[high]][type & 0xFF] = index;
  };
  // A defined type counts nowhere unless a slot below says so.
  for (const TypeRange& range : kGameTypes) {
    for (unsigned type = range.first; type <= range.last; ++type) place(static_cast<uint16_t>(type), kNone);
  }
  size_t index = 0;
  for (size_t row = 0; row < kRowEntries.size(); ++row) {
    tables.rowStarts[row] = index;
    int position = 1;
    for (const SlotEntry& given : kRowEntries[row]) {
      CatalogueSlot& slot = tables.slots[index];
      slot.row = kCatalogueRows[row];
      slot.position = position++;
      slot.heading = given.heading;
      slot.types = {given.type, given.secondType};
      slot.typeCount = given.secondType != 0 ? 2 : 1;
      slot.index = static_cast<int>(index);
      tables.weights[index] = Weights{given.health, given.armor};
      for (int t = 0; t < slot.typeCount; ++t) place(slot.types[static_cast<size_t>(t)], static_cast<uint8_t>(index));
      ++index;
    }
  }
  tables.rowStarts[kRowEntries.size()] = index;
  return tables;
}

constexpr Tables kTables = buildTables();

static_assert(kTables.rowStarts[6] == ThingCatalogue::slotCount, "the catalogue holds 94 slots");
static_assert(kTables.pages[0][0] == kUnknown, "page 0 holds the types the game does not define");

}  // namespace

int ThingCatalogue::tallyIndexOf(uint16_t type) {
  return kTables.pages[kTables.pageOfHighByte[type >> 8]][type & 0xFF];
}

int ThingCatalogue::slotIndexOf(uint16_t type) { return std::min(tallyIndexOf(type), slotCount); }

bool ThingCatalogue::gameDefines(uint16_t type) { return tallyIndexOf(type) != unknownIndex; }

const CatalogueSlot* ThingCatalogue::slotOf(uint16_t type) {
  int index = slotIndexOf(type);
  return index == slotCount ? nullptr : &kTables.slots[static_cast<size_t>(index)];
}

std::span<const CatalogueSlot> ThingCatalogue::slots(CatalogueRow row) {
  size_t r = static_cast<size_t>(row);
  return std::span<const CatalogueSlot>(kTables.slots).subspan(kTables.rowStarts[r],
                                                               kTables.rowStarts[r + 1] - kTables.rowStarts[r]);
}

int ThingCatalogue::healthWeight(const CatalogueSlot& slot) {
  return kTables.weights[static_cast<size_t>(slot.index)].health;
}

int ThingCatalogue::armorWeight(const CatalogueSlot& slot, int myClass) {
  if (myClass < 0 || myClass > 2) return 0;
  return kTables.weights[static_cast<size_t>(slot.index)].armor[static_cast<size_t>(myClass)];
}

}  // namespace census
