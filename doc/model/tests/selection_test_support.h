#pragma once

// Items for the selection and editing tests: an item over any engine object, with a
// chosen category (the item-set order) and display kind, optional parents and optional
// result options; builders for engine points and segments; and a visitor that routes
// every item to a search's check, so the searches can be run over such items.

#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

#include <memory>
#include <string>
#include <utility>

namespace qb {
namespace selection_test {

class TestObjectItem : public ktItem {
public:
    TestObjectItem(int category, HBGObject object, std::wstring name = L"item")
        : category_(category), object_(std::move(object)), name_(std::move(name)) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return displayKind; }
    std::wstring GetKindName() const override { return name_; }
    int GetCategory() const override { return category_; }
    HBGObject GetEngineObject() const override { return object_; }
    bool GetPosition(s_point& position) const override {
        if (!object_ || !object_.AsPoint()) return false;
        position = GetPointPosition(object_);
        return true;
    }
    void GetParents(ktItemWeakList& parents, const ItemLookup&) const override { parents = this->parents; }

    bool GetOutputName(ktResultOptions& options) const override {
        if (!hasResult) return false;
        options = result;
        return true;
    }
    bool SetOutputName(const ktResultOptions& options) override {
        ++outputNameSets;
        if (!hasResult) return false;
        result = options;
        return true;
    }
    int GetValueMode() const override { return valueMode; }

    const std::wstring& Name() const { return name_; }

    int displayKind = 0;
    ktItemWeakList parents;
    bool hasResult = false;
    ktResultOptions result;
    int valueMode = 0;
    int outputNameSets = 0;

private:
    int category_;
    HBGObject object_;
    std::wstring name_;
};

inline constexpr int kPointCategory = 1;
inline constexpr int kCurveCategory = 6;
inline constexpr int kMeasureCategory = 9;

inline std::shared_ptr<TestObjectItem> AddPointItem(ktDoc& document, double x, double y,
                                                    std::wstring name = L"point") {
    HBGObject point = document.GetEngine()->AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    auto item = std::make_shared<TestObjectItem>(kPointCategory, point, std::move(name));
    document.GetItemSet()->Insert(item);
    return item;
}

inline std::shared_ptr<TestObjectItem> AddSegmentItem(ktDoc& document, const ktItemPtr& from, const ktItemPtr& to,
                                                      std::wstring name = L"segment") {
    HBGObject segment = document.GetEngine()->AddSegment(from->GetEngineObject(), to->GetEngineObject(), false);
    auto item = std::make_shared<TestObjectItem>(kCurveCategory, segment, std::move(name));
    document.GetItemSet()->InsertWithParents(item, {from, to});
    return item;
}

inline std::shared_ptr<TestObjectItem> AddVectorItem(ktDoc& document, const ktItemPtr& from, const ktItemPtr& to) {
    HBGObject vector = document.GetEngine()->AddVector(from->GetEngineObject(), to->GetEngineObject(), false);
    auto item = std::make_shared<TestObjectItem>(kCurveCategory, vector, L"vector");
    document.GetItemSet()->InsertWithParents(item, {from, to});
    return item;
}

// An item of the measure category with the given parents and an engine line of its own
// (the lookup map needs an object per item; a line is no point to the searches).
inline std::shared_ptr<TestObjectItem> AddMeasureItem(ktDoc& document, ktItemWeakList parents,
                                                      std::wstring name = L"measure") {
    HBGObject object = document.GetEngine()->AddLine(SymScalar(HBReal(1.0)), SymScalar(HBReal(0.0)),
                                                     SymScalar(HBReal(0.0)), false);
    auto item = std::make_shared<TestObjectItem>(kMeasureCategory, object, std::move(name));
    item->parents = std::move(parents);
    document.GetItemSet()->Insert(item);
    return item;
}

inline std::wstring NameOf(const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    return item ? item->GetKindName() : std::wstring(L"(none)");
}

// Hands every visited item to the search's check, as the search's own visit of the item's
// class would.
template <class Search>
class RouteToCheck : public ktItemVisitor {
public:
    explicit RouteToCheck(Search& search) : search_(search) {}
    void Visit(ktItem& item, const ktItemWeakRef& self) override { search_.Check(item, self); }

private:
    Search& search_;
};

// A search whose visits all reach its check: what ktDoc::FindAndShowEquivalent runs when
// the search's item classes are stood in for by test items.
template <class Search>
class RoutedSearch : public ktItemVisitor {
public:
    template <class... Args>
    explicit RoutedSearch(Args&&... args) : search(std::forward<Args>(args)...) {}
    void Visit(ktItem& item, const ktItemWeakRef& self) override { search.Check(item, self); }
    ktItemWeakRef GetResult() const { return search.GetResult(); }

    Search search;
};

}  // namespace selection_test
}  // namespace qb
