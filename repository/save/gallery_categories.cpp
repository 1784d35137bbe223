/*
 * Flattens the repository's tree of categories into the list that a choice control shows, and
 * finds the position of a category in it. A recursive walk asks for the children of one id at a
 * time, beginning with 0 for the top level, and appends a category before its descendants. Depth
 * survives only as the indent of the label, while the id stays beside it for the way back.
 */
#include "repository/save/gallery_categories.h"

#include <algorithm>
#include <set>

#include "repository/model/repository_objects.h"

namespace qb {

namespace {

constexpr const wchar_t* kIndentStep = L"   ";

struct CategoryWalk {
    ktAbstractFigureRepository& repository;
    std::vector<ktCategoryChoice>& choices;
    std::set<std::int32_t> visited;

    void VisitChildren(std::int32_t parentId, const wxString& indent) {
        ktRepositoryEntries children;
        if (!repository.GetCategories(children, parentId)) return;
        // Stable, so that names equal but for case keep the gallery's order.
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return a->name.CmpNoCase(b->name) < 0;
        });
        const wxString childIndent = indent + kIndentStep;
        for (const auto& child : children) {
            const std::int32_t id = child->localId;
            // Id 0 would restart the walk at the top level. The insert fails for an id already
            // met, so a loop such as 5, 8, 5 ends at the second 5.
            if (id <= 0 || !visited.insert(id).second) continue;
            choices.push_back({id, childIndent + child->name});
            VisitChildren(id, childIndent);
        }
    }
};

}  // namespace

std::vector<ktCategoryChoice> ListCategoryChoices(ktAbstractFigureRepository& repository) {
    std::vector<ktCategoryChoice> choices;
    CategoryWalk walk{repository, choices, {}};
    walk.VisitChildren(0, wxString());
    return choices;
}

int CategoryChoiceIndex(const std::vector<ktCategoryChoice>& choices, std::int32_t id) {
    if (choices.empty()) return -1;
    const auto found =
        std::find_if(choices.begin(), choices.end(), [id](const ktCategoryChoice& choice) { return choice.id == id; });
    // An unknown id, 0 included, gives the first entry.
    return found == choices.end() ? 0 : static_cast<int>(found - choices.begin());
}

}  // namespace qb
