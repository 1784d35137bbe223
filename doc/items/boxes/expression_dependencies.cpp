#include "doc/items/boxes/expression_dependencies.h"

#include <iterator>
#include <utility>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/exception.hpp>
#include <boost/graph/topological_sort.hpp>

namespace qb {

// --- CompileExpressionLookupVisitor ------------------------------------------------------------

void CompileExpressionLookupVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef& /*self*/) {
    metExpressions_ = true;
    const SymExpression definition = item.GetFirstValueExpression();
    if (definition.IsEmpty()) return;
    const std::vector<std::wstring> variables = ExpressionVariableNames(definition);
    if (variables.empty()) return;
    lookup_.emplace(item.GetOutputNameText(), std::set<std::wstring>(variables.begin(), variables.end()));
}

// --- Circular references ---------------------------------------------------------------------

CircularReferencesFinder::CircularReferencesFinder(ktExpressionContext& document) {
    CompileExpressionLookupVisitor compile;
    document.VisitItems(compile);
    lookup_ = compile.GetLookup();
    hasExpressions_ = compile.MetExpressions();
}

void CircularReferencesFinder::VisitExpression(ktExpression& item, const ktItemWeakRef& /*self*/) {
    inProgress_.clear();
    Check(item.GetOutputNameText());
}

bool CircularReferencesFinder::Check(const std::wstring& name) {
    if (inProgress_.count(name) != 0) {
        // The search came back to a name on its own path: a cycle closes here.
        circular_.insert(name);
        return true;
    }
    inProgress_.insert(name);
    bool found = false;
    if (const auto entry = lookup_.find(name); entry != lookup_.end()) {
        for (const std::wstring& dependency : entry->second) {
            if (found) break;
            if (clean_.count(dependency) != 0) continue;
            found = circular_.count(dependency) != 0 || Check(dependency);
        }
    }
    inProgress_.erase(name);
    (found ? circular_ : clean_).insert(name);
    return found;
}

void CircularReferencesMarker::VisitExpression(ktExpression& item, const ktItemWeakRef& /*self*/) {
    item.SetCircular(circular_.count(item.GetOutputNameText()) != 0);
}

void MarkCircularReferences(ktExpressionContext& document) {
    CircularReferencesFinder finder(document);
    // A figure without expressions (most figures) has nothing to find or mark: two walks
    // over all its items are spared at every update of the results.
    if (!finder.HasExpressions()) return;
    document.VisitItems(finder);
    CircularReferencesMarker marker(finder.GetCircular());
    document.VisitItems(marker);
}

// --- DependsOn -------------------------------------------------------------------------------

bool ktExpression::DependsOnVisitor::Ask(ktExpression& expression, ktExpressionContext* document,
                                         const std::wstring& name, std::set<const ktExpression*>& asked) {
    asked.insert(&expression);
    if (!expression.dependenciesKnown_) return false;
    if (expression.dependsOn_.count(name) != 0) return true;
    if (document == nullptr) return false;
    DependsOnVisitor visitor(document, name, expression.dependsOn_, asked);
    document->VisitItems(visitor);
    return visitor.answer_;
}

void ktExpression::DependsOnVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef& /*self*/) {
    if (answer_ || asked_.count(&item) != 0) return;
    if (dependencies_.count(item.GetOutputNameText()) == 0) return;
    answer_ = Ask(item, document_, name_, asked_);
}

// --- DependencyGraph -------------------------------------------------------------------------

// Vertices in a vector and out-edges in insertion order: the depth-first search of the
// sort then runs from vertex 0 upward and along the edges in the order they were added.
struct ktExpression::DependencyGraph::Graph {
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS> adjacency;
};

ktExpression::DependencyGraph::DependencyGraph() = default;

ktExpression::DependencyGraph::~DependencyGraph() = default;

int ktExpression::DependencyGraph::AddVertex(const std::wstring& name) {
    if (const auto found = indexOf_.find(name); found != indexOf_.end()) return found->second;
    const int index = static_cast<int>(names_.size());
    names_.push_back(name);
    indexOf_.emplace(name, index);
    return index;
}

std::wstring ktExpression::DependencyGraph::GetVertexName(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) return std::wstring();
    return names_[static_cast<std::size_t>(index)];
}

void ktExpression::DependencyGraph::Build(ktExpressionContext* document) {
    graph_.reset();
    if (document == nullptr) return;
    names_.clear();
    indexOf_.clear();
    items_.clear();
    std::vector<ktItemWeakRef> expressions;
    GetExpressionsVisitor collect(expressions);
    document->VisitItems(collect);
    graph_ = std::make_unique<Graph>();
    for (const ktItemWeakRef& reference : expressions) {
        const ktItemPtr locked = reference.lock();
        auto* expression = dynamic_cast<ktExpression*>(locked.get());
        if (expression == nullptr) continue;
        const std::wstring name = expression->GetOutputNameText();
        items_[name] = reference;
        const int from = AddVertex(name);
        // Adding an edge grows the vertex set to both its ends: a name past the highest
        // end of any edge has no vertex.
        for (const std::wstring& used : ExpressionVariableNames(expression->GetSimplifiedExpression())) {
            const int to = AddVertex(used);
            boost::add_edge(static_cast<std::size_t>(from), static_cast<std::size_t>(to), graph_->adjacency);
        }
    }
}

void ktExpression::DependencyGraph::GetEvaluationOrder(std::vector<ktItemWeakRef>& out) const {
    if (!graph_) return;
    // The sort hands out each vertex when its search finishes, that is after every vertex
    // it uses: in that order an expression is evaluated after the expressions it inlines,
    // so it never inlines a stale source.
    std::vector<std::size_t> finished;
    try {
        boost::topological_sort(graph_->adjacency, std::back_inserter(finished));
    } catch (const boost::not_a_dag&) {
        for (const auto& [name, item] : items_) out.push_back(item);
        return;
    }
    for (const std::size_t index : finished) {
        const auto found = items_.find(GetVertexName(static_cast<int>(index)));
        out.push_back(found != items_.end() ? found->second : ktItemWeakRef());
    }
}

}  // namespace qb
