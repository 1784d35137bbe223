/*
 * Sets the starting fonts and colours of a table; the remaining fields take their defaults from
 * the class declaration.
 */
#include "doc/items/boxes/table_properties.h"

namespace qb {

namespace {
constexpr int kTableCellFontSize = 10;
constexpr int kTableTitleFontSize = 14;
}  // namespace

ktTableProperties::ktTableProperties()
    : fontColour_(stock_colour::kBlack),
      font_(ktFontDescription::Swiss(kTableCellFontSize)),
      titleFont_(ktFontDescription::Swiss(kTableTitleFontSize)),
      titleColour_(stock_colour::kBlack) {}

}  // namespace qb
