#pragma once

#include <array>
#include <string_view>

#include "census/thing_catalogue.h"

namespace pictures {

// What a thing is to a player looking at the map, which decides its symbol:
// finer than the report's rows, which put weapons beside mana and health
// beside armor.
enum class ThingKind { start, monster, weapon, mana, health, armor, artifact, key };

inline constexpr std::array<ThingKind, 8> kThingKinds = {ThingKind::start,  ThingKind::monster, ThingKind::weapon,
                                                         ThingKind::mana,   ThingKind::health,  ThingKind::armor,
                                                         ThingKind::artifact, ThingKind::key};

ThingKind kindOf(const census::CatalogueSlot& slot);
// "Starts", "Monsters", "Weapons", "Mana", "Health", "Armor", "Artifacts", "Keys".
std::string_view kindName(ThingKind kind);

}  // namespace pictures
