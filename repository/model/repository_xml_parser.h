#pragma once

// ktRepositoryXMLParser: reads the figure service's answers (XML) into repository entries:
// a list of categories for a category answer, a list of figures for a figure answer.
// Each element has its handler wherever it stands; a handler that needs a last category,
// figure or subcategory when there is none does nothing. Pictures arrive as Base64 PNG
// and are checked before decoding; figure data is capped. The answer is outside input:
// it goes through the program's safe XML reader (no document type, nothing fetched).
// One parser serves every request; the entries it made belong to whoever takes them.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "doc/file/xml_parser.h"
#include "repository/model/repository_objects.h"

namespace qb {

class ktRepositoryXMLParser : public ktXMLParser {
public:
    static constexpr int kCategoryAnswer = 0;
    static constexpr int kFigureAnswer = 1;
    static constexpr int kIdsToRemote = 0;
    static constexpr int kIdsToLocal = 1;
    // The largest figure data an answer may carry, decoded.
    static constexpr std::size_t kMaxFigureDataBytes = std::size_t{16} << 20;

    // Empties both lists and reads the answer; the reader's answer.
    bool Parse(const wxString& text, int answerKind, int idSlot);

    std::vector<std::unique_ptr<ktRepositoryCategory>>& Categories() noexcept { return categories_; }
    std::vector<std::unique_ptr<ktRepositoryFigure>>& Figures() noexcept { return figures_; }

private:
    class Handler;
    friend class Handler;

    void RegisterHandlers();
    ktRepositoryCategory* LastCategory() { return categories_.empty() ? nullptr : categories_.back().get(); }
    ktRepositoryFigure* LastFigure() { return figures_.empty() ? nullptr : figures_.back().get(); }
    // The object the answer's kind speaks of: the last category or the last figure.
    ktRepositoryObject* LastEntry();
    void SetId(ktRepositoryObject& entry, std::int32_t id) const;

    bool handlersRegistered_ = false;
    int answerKind_ = kCategoryAnswer;
    int idSlot_ = kIdsToRemote;
    std::vector<std::unique_ptr<ktRepositoryCategory>> categories_;
    std::vector<std::unique_ptr<ktRepositoryFigure>> figures_;
};

}  // namespace qb
