/*
 * Sorts catalogue slots into the kinds that decide a map symbol, and names those kinds. The row
 * settles most cases; only the ammunition row needs the slot's heading, and the row `other` its
 * health and armor weights.
 */
#include "pictures/thing_kinds.h"

namespace pictures {

namespace {

bool isMana(std::string_view heading) {
  return heading == "BMN" || heading == "GMN" || heading == "CMN" || heading == "KOM";
}

}  // namespace

ThingKind kindOf(const census::CatalogueSlot& slot) {
  switch (slot.row) {
    case census::CatalogueRow::starts:
      return ThingKind::start;
    case census::CatalogueRow::monsters:
      return ThingKind::monster;
    case census::CatalogueRow::ammo:
      return isMana(slot.heading) ? ThingKind::mana : ThingKind::weapon;
    case census::CatalogueRow::other:
      // Health is asked first, so a slot with both weights above 0 counts as health. What has
      // neither is an artifact.
      if (census::ThingCatalogue::healthWeight(slot) > 0) return ThingKind::health;
      if (census::ThingCatalogue::armorWeight(slot, 0) > 0) return ThingKind::armor;
      return ThingKind::artifact;
    case census::CatalogueRow::items:
      // The puzzle items: carried and used like artifacts.
      return ThingKind::artifact;
    case census::CatalogueRow::keys:
      return ThingKind::key;
  }
  // Reached only by a value outside the rows named above; the switch has no default, so a compiler
  // can warn of a row left out.
  return ThingKind::artifact;
}

std::string_view kindName(ThingKind kind) {
  switch (kind) {
    case ThingKind::start:
      return "Starts";
    case ThingKind::monster:
      return "Monsters";
    case ThingKind::weapon:
      return "Weapons";
    case ThingKind::mana:
      return "Mana";
    case ThingKind::health:
      return "Health";
    case ThingKind::armor:
      return "Armor";
    case ThingKind::artifact:
      return "Artifacts";
    case ThingKind::key:
      return "Keys";
  }
  return "";
}

}  // namespace pictures
