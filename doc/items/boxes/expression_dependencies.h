#pragma once

// How expressions depend on one another. An expression refers to another by its output
// name; three services work on those references for the whole document:
// - the expressions that lie on a cycle of references, or use one that does, are marked
//   circular (they show "Circular Reference");
// - the expressions are ordered by their references so that, after an edit, each is
//   evaluated after everything it uses;
// - whether one expression depends on a name, directly or through others.
//
// Names are compared as wide strings: an expression's output name by its text, a variable
// of an expression by its text as the expression writer gives it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "doc/items/boxes/expression.h"
#include "doc/items/item_visitor.h"

namespace qb {

// The texts of the expression's variables in canonical order.
std::vector<std::wstring> ExpressionVariableNames(const SymExpression& expression);

// Output name -> the names of the variables its definition uses. Expressions without
// variables get no entry; of two expressions with one name the first visited counts.
class CompileExpressionLookupVisitor : public ktItemVisitor {
  public:
    using Lookup = std::map<std::wstring, std::set<std::wstring>>;

    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    const Lookup& GetLookup() const { return lookup_; }
    // Whether the walk met any expression, with variables or without.
    bool MetExpressions() const { return metExpressions_; }

  private:
    Lookup lookup_;
    bool metExpressions_ = false;
};

// Finds the names that lie on a cycle of references or lead to one.
class CircularReferencesFinder : public ktItemVisitor {
  public:
    explicit CircularReferencesFinder(ktExpressionContext& document);

    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    // Whether the name lies on or leads to a cycle. Names without an entry (document
    // variables, free symbols) are clean.
    bool Check(const std::wstring& name);
    const std::set<std::wstring>& GetCircular() const { return circular_; }
    // Whether the document holds any expression at all.
    bool HasExpressions() const { return hasExpressions_; }

  private:
    bool hasExpressions_ = false;
    std::set<std::wstring> inProgress_;
    std::set<std::wstring> clean_;
    std::set<std::wstring> circular_;
    CompileExpressionLookupVisitor::Lookup lookup_;
};

// Sets each expression's circular flag to whether its output name is in the set.
class CircularReferencesMarker : public ktItemVisitor {
  public:
    explicit CircularReferencesMarker(std::set<std::wstring> circular) : circular_(std::move(circular)) {}
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;

  private:
    std::set<std::wstring> circular_;
};

// Marks every expression of the document circular or not.
void MarkCircularReferences(ktExpressionContext& document);

class ktExpression::DependsOnVisitor : public ktItemVisitor {
  public:
    // Whether the expression depends on the name through the expressions it uses; each
    // expression is asked at most once per query (the set), so that a cycle ends it.
    static bool Ask(ktExpression& expression, ktExpressionContext* document, const std::wstring& name,
                    std::set<const ktExpression*>& asked);

    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;

  private:
    DependsOnVisitor(ktExpressionContext* document, std::wstring name, std::set<std::wstring> dependencies,
                     std::set<const ktExpression*>& asked)
        : document_(document), name_(std::move(name)), dependencies_(std::move(dependencies)), asked_(asked) {}

    ktExpressionContext* document_;
    std::wstring name_;
    std::set<std::wstring> dependencies_;
    std::set<const ktExpression*>& asked_;
    bool answer_ = false;
};

// The graph of references between the document's expressions: an edge u -> v says that
// the expression named u uses the name v.
class ktExpression::DependencyGraph {
  public:
    DependencyGraph();
    virtual ~DependencyGraph();
    DependencyGraph(const DependencyGraph&) = delete;
    DependencyGraph& operator=(const DependencyGraph&) = delete;

    // Builds the graph of the document's expressions afresh (an empty graph without a
    // document).
    void Build(ktExpressionContext* document);
    // The index of the name, appended when new.
    int AddVertex(const std::wstring& name);
    // The name of the index; empty outside the names.
    std::wstring GetVertexName(int index) const;
    // The expressions in the order to evaluate them: every expression after the
    // expressions it uses. A name that is no expression's output name (a document
    // variable, a free symbol) gives an empty reference in its place. When the references
    // form a cycle, every expression in the order of their output names.
    void GetEvaluationOrder(std::vector<ktItemWeakRef>& out) const;

  private:
    struct Graph;
    std::unique_ptr<Graph> graph_;
    std::vector<std::wstring> names_;
    std::map<std::wstring, int> indexOf_;
    std::map<std::wstring, ktItemWeakRef> items_;
};

}  // namespace qb
