// Finding a measurement's or an expression's result by its output name: plots and tables
// keep their outputs by name only, and take the current record of that name when they are
// read back from a file.

#include "doc/model/doc.h"

namespace qb {

namespace {
bool FindResultInMap(const ktResultMap& map, const std::wstring& name, ktResult& result) {
    const auto found = map.find(name);
    if (found == map.end()) return false;
    result = found->second;
    return true;
}
}  // namespace

bool ktDoc::FindMeasurementByName(const std::wstring& name, ktResult& result) {
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    return FindResultInMap(measures, name, result);
}

bool ktDoc::FindExpressionByName(const std::wstring& name, ktResult& result) {
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    return FindResultInMap(expressions, name, result);
}

}  // namespace qb
