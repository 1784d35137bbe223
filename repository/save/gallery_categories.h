#pragma once

// The categories of the local gallery as the save dialog offers them: one entry per
// category, depth first from the top level, each level's children ordered by name without
// regard to case, and each entry indented by three spaces per level ("   Triangles",
// "      Right").

#include <cstdint>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktAbstractFigureRepository;

struct ktCategoryChoice {
    std::int32_t id = 0;
    wxString label;  // the indent followed by the category's name
};

// Every category of the repository once, in the order above. Children whose names differ
// only in case are all listed (the gallery keeps them apart). A category reached a second
// time (a damaged gallery whose parents form a loop) is not walked again.
std::vector<ktCategoryChoice> ListCategoryChoices(ktAbstractFigureRepository& repository);

// The entry to select for the category id: its own, else the first; -1 for an empty list.
int CategoryChoiceIndex(const std::vector<ktCategoryChoice>& choices, std::int32_t id);

}  // namespace qb
