#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace census {

// The rows of the things section, in report order.
enum class CatalogueRow { starts, monsters, ammo, other, items, keys };

inline constexpr std::array<CatalogueRow, 6> kCatalogueRows = {CatalogueRow::starts, CatalogueRow::monsters,
                                                               CatalogueRow::ammo,   CatalogueRow::other,
                                                               CatalogueRow::items,  CatalogueRow::keys};

// One counted place of the report: its row, place in the row, heading and types.
struct CatalogueSlot {
  CatalogueRow row = CatalogueRow::starts;
  int position = 0;  // 1-based within the row
  std::string_view heading;
  std::array<uint16_t, 2> types{};
  int typeCount = 0;  // 2 only for SPK
  int index = 0;      // 0 … 93 over the whole catalogue, rows in report order
};

// The deathmatch starts, the last slot of the starts row; the others are the
// four players' cooperative starts.
inline constexpr bool isDeathmatchStart(const CatalogueSlot& slot) {
  return slot.row == CatalogueRow::starts && slot.position == 5;
}

// The fixed table of counted thing types: 95 types in 94 slots.
namespace ThingCatalogue {

inline constexpr int slotCount = 94;

// The index of a type the game does not define, after the spare slot.
inline constexpr int unknownIndex = slotCount + 1;

// The slot that counts a type, or nullptr for a type counted nowhere.
const CatalogueSlot* slotOf(uint16_t type);
// The same as an index, slotCount for a type counted nowhere: for loops that
// count without a branch.
int slotIndexOf(uint16_t type);
// The same, but unknownIndex for a type the game does not define.
int tallyIndexOf(uint16_t type);
// The game places things of this type (whether or not a slot counts them).
bool gameDefines(uint16_t type);
// The slots of a row in position order.
std::span<const CatalogueSlot> slots(CatalogueRow row);
// 10, 25 or 99 for the health items, 0 for the others.
int healthWeight(const CatalogueSlot& slot);
// 1 … 5 for the armor items by own class (0 F, 1 C, 2 M), 0 for the others.
int armorWeight(const CatalogueSlot& slot, int myClass);

}  // namespace ThingCatalogue

}  // namespace census
