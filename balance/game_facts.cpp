/*
 * Answers how much health a monster has and how much mana a pickup gives. The figures are listed
 * by thing type but asked for by catalogue slot, so the first lookup turns both lists into arrays
 * indexed by slot, which later lookups share. Stored mana is unboosted; the skill level's raise is
 * a separate step for the caller.
 */
#include "balance/game_facts.h"

#include <array>

namespace balance {

namespace {

using census::CatalogueRow;
using census::CatalogueSlot;
using census::ThingCatalogue::slotCount;
using census::ThingCatalogue::slotOf;

struct MonsterFact {
  uint16_t type;
  int health;
};

// Spawn health by thing type.
constexpr MonsterFact kMonsters[] = {
    {10030, 175}, {10060, 80},  {31, 250},    {8080, 250},  {121, 90},    {120, 90},
    {8020, 120},  {107, 200},   {115, 250},   {34, 150},    {10011, 150}, {114, 130},
    {254, 640},   {10080, 5000}, {10100, 800}, {10101, 800}, {10102, 800}, {10200, 5000},
};

constexpr int kNoClass = -1;

struct ManaFact {
  uint16_t type;
  int blue;
  int green;
  int weaponClass;
};

// Mana by thing type: the pickups, then each class's second and third
// weapons and fourth-weapon pieces.
constexpr ManaFact kMana[] = {
    {122, 15, 0, kNoClass}, {124, 0, 15, kNoClass}, {8004, 20, 20, kNoClass},
    {8010, 25, 0, 0},       {10, 25, 0, 1},         {53, 25, 0, 2},
    {123, 0, 25, 0},        {8009, 0, 25, 1},       {8040, 0, 25, 2},
    {12, 20, 20, 0},        {13, 20, 20, 0},        {16, 20, 20, 0},
    {18, 20, 20, 1},        {19, 20, 20, 1},        {20, 20, 20, 1},
    {21, 20, 20, 2},        {22, 20, 20, 2},        {23, 20, 20, 2},
};

struct Tables {
  std::array<int, slotCount> health{};
  std::array<std::optional<ManaGift>, slotCount> mana{};
};

// Built on the first call and constant afterwards. A slot that no row names keeps health 0 and an
// empty gift, which callers take as nothing to count.
const Tables& tables() {
  static const Tables built = [] {
    Tables t;
    for (const MonsterFact& fact : kMonsters) {
      // A type without a catalogue slot is skipped; if two types share a slot, the later row wins.
      if (const CatalogueSlot* slot = slotOf(fact.type)) t.health[static_cast<size_t>(slot->index)] = fact.health;
    }
    for (const ManaFact& fact : kMana) {
      const CatalogueSlot* slot = slotOf(fact.type);
      if (slot == nullptr) continue;
      ManaGift gift{fact.blue, fact.green, std::nullopt};
      // The -1 marker stays inside this table; callers see an empty weaponClass instead.
      if (fact.weaponClass != kNoClass) gift.weaponClass = fact.weaponClass;
      t.mana[static_cast<size_t>(slot->index)] = gift;
    }
    return t;
  }();
  return built;
}

}  // namespace

int GameFacts::spawnHealth(const CatalogueSlot& slot) { return tables().health[static_cast<size_t>(slot.index)]; }

std::optional<ManaGift> GameFacts::manaGift(const CatalogueSlot& slot) {
  return tables().mana[static_cast<size_t>(slot.index)];
}

// The shift halves and rounds down: 15 becomes 15 + 7 = 22, and 25 becomes 37.
int64_t GameFacts::onLevel(int64_t amount, int level) {
  return level == 1 || level == 5 ? amount + (amount >> 1) : amount;
}

}  // namespace balance
