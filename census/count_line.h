#pragma once

#include "census/thing_catalogue.h"
#include "census/thing_census.h"
#include "wadtools/dialogue.h"

namespace census {

// The counts of a row on one console line, each under its heading: columns
// 1, 5, … 73 four wide; for ITEMS 1, 4, … 58 three wide and XMR at 61 four
// wide. A slot shows the last characters of its number that fit.
void showCountLine(wadtools::Dialogue& dialogue, const ThingCensus& census, int group, CatalogueRow row);

}  // namespace census
