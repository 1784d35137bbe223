#include "doc/items/boxes/plot_properties.h"

namespace qb {

namespace {

// The default curve colours in index order. The last four are the colours the
// toolkit's colour database gave these names when plots were first saved
// ("TURQUOISE", "LIME GREEN", "ORANGE", "YELLOW"); stored plots rely on the values,
// not on what the names mean today.
constexpr ktColour kDefaultPlotLayerColours[ktPlotProperties::kLayerCount] = {
    stock_colour::kBlack,     stock_colour::kBlue,  stock_colour::kGreen,
    stock_colour::kRed,       stock_colour::kLightGrey, stock_colour::kCyan,
    ktColour(173, 234, 234),  ktColour(50, 204, 50), ktColour(204, 50, 50),
    ktColour(255, 255, 0),
};

constexpr int kPlotAxesFontSize = 10;
constexpr int kPlotTitleFontSize = 14;

}  // namespace

ktPlotProperties::ktPlotProperties()
    : axesColour_(stock_colour::kBlack),
      axesFont_(ktFontDescription::Swiss(kPlotAxesFontSize)),
      axesTextColour_(stock_colour::kBlack),
      titleFont_(ktFontDescription::Swiss(kPlotTitleFontSize)) {
    for (int i = 0; i < kLayerCount; ++i) layers_[i].colour = kDefaultPlotLayerColours[i];
}

int ktPlotProperties::GetLayerStyle(int index) const {
    return IsLayerIndex(index) ? layers_[index].penStyle : ktPlotLayerStyle().penStyle;
}

int ktPlotProperties::GetLayerWidth(int index) const {
    return IsLayerIndex(index) ? layers_[index].width : ktPlotLayerStyle().width;
}

ktColour ktPlotProperties::GetLayerColour(int index) const {
    return IsLayerIndex(index) ? layers_[index].colour : ktColour();
}

void ktPlotProperties::SetLayer(int index, const ktColour& colour, int width, int penStyle) {
    if (!IsLayerIndex(index)) return;
    layers_[index] = ktPlotLayerStyle{colour, penStyle, width};
}

}  // namespace qb
