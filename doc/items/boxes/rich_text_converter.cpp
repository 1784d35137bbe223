/*
 * Keeps one shared converter for the whole process in a function-local static, empty until
 * installed; callers get their own reference, so replacing it leaves theirs valid.
 */
#include "doc/items/boxes/rich_text_converter.h"

#include <utility>

namespace qb {

namespace {
std::shared_ptr<const ktRichTextConverter>& InstalledRichTextConverter() {
    static std::shared_ptr<const ktRichTextConverter> installed;
    return installed;
}
}  // namespace

void InstallRichTextConverter(std::shared_ptr<const ktRichTextConverter> converter) {
    InstalledRichTextConverter() = std::move(converter);
}

std::shared_ptr<const ktRichTextConverter> GetRichTextConverter() {
    return InstalledRichTextConverter();
}

}  // namespace qb
