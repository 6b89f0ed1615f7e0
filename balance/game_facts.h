#pragma once

#include <cstdint>
#include <optional>

#include "census/thing_catalogue.h"

namespace balance {

// What a pickup gives in mana, before the boost of skill levels 1 and 5.
struct ManaGift {
  int blue = 0;
  int green = 0;
  // The class whose weapon or piece it is (0 F, 1 C, 2 M); none for a mana pickup.
  std::optional<int> weaponClass;
};

// The game's own figures for the catalogued things, one table with the types.
namespace GameFacts {

// The spawn health of a monster's slot; 0 for any other slot, SPK included
// (a floor spike cannot be killed).
int spawnHealth(const census::CatalogueSlot& slot);
// The mana a slot's thing gives, or nothing for a slot that gives none (KOM
// fills both kinds when used and is counted apart).
std::optional<ManaGift> manaGift(const census::CatalogueSlot& slot);
// An amount given on a skill level: raised by half of itself, rounded down,
// on levels 1 and 5.
int64_t onLevel(int64_t amount, int level);

}  // namespace GameFacts

}  // namespace balance
