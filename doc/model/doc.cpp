/*
 * Builds and tears down an open figure and gives access to its two halves, the item set and the
 * constraint engine. The engine is created by the first GetEngine call, while the queries that
 * read the pointer directly accept that it may be null and do not create one. Item lookups start
 * in the item set and fall back on the managers. The result-size level is shared through one
 * remembered value per run, from which each document takes its own copy. The parse helpers are
 * static and touch no document state.
 */
#include "doc/model/doc.h"
#include "doc/model/item_managers.h"
#include "doc/model/transform_manager.h"
#include "doc/model/visual_output_manager.h"

#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"

#include "doc/model/selection_list.h"

#include "engine/constraint/constraint_engine.h"

#include <wx/config.h>

#include <algorithm>
#include <utility>
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {

namespace {
// The configuration key of the program-wide result-size level, always absolute so that it
// never lands under whatever path the configuration was left at.
const wxString kResultSizeLevelKey = wxS("/DocDefaults/MaxDiagramResultWeight");
constexpr int kDefaultResultSizeLevel = 4;

struct ProgramResultSizeLevel {
    bool read = false;
    int level = kDefaultResultSizeLevel;
};

ProgramResultSizeLevel& RememberedResultSizeLevel() {
    // One instance serves the whole process, so the documents of a run start from the same level.
    static ProgramResultSizeLevel remembered;
    return remembered;
}

// Clamping happens on the long, before narrowing, so a huge stored number ends at 6 instead of
// wrapping; 9 gives 6 and -2 gives 0.
int ClampResultSizeLevel(long level) { return static_cast<int>(std::clamp(level, 0L, 6L)); }

int ReadResultSizeLevelOnce() {
    ProgramResultSizeLevel& remembered = RememberedResultSizeLevel();
    if (!remembered.read) {
        // Set before the attempt, so a missing configuration or key is not tried again for later
        // documents; the level then stays at the default.
        remembered.read = true;
        if (wxConfigBase* config = wxConfigBase::Get(false)) {
            long stored = kDefaultResultSizeLevel;
            if (config->Read(kResultSizeLevelKey, &stored))
                remembered.level = ClampResultSizeLevel(stored);
        }
    }
    return remembered.level;
}

// Without a GUI a document works silently.
std::shared_ptr<ktDocFrameServices> MakeSilentFrameServices() {
    return std::make_shared<ktDocFrameServices>();
}
}  // namespace

// The two callbacks given to the result manager read the engine and the level when called, so they
// follow an engine made or replaced later. They capture this document, which is why the destructor
// detaches the manager.
ktDoc::ktDoc()
    : itemSet_(std::make_unique<ItemSet>()),
      processor_(std::make_unique<ktDocXmlCommandProcessor>()),
      io_(ktDocIO::GetDefault()),
      frame_(MakeSilentFrameServices()),
      resultSizeLevel_(ReadResultSizeLevelOnce()),
      selection_(std::make_shared<SelectionList>(this)),
      resultManager_(std::make_shared<ResultManager>([this] { return engine_.get(); },
                                                     [this] { return resultSizeLevel_; })),
      resultHandler_(std::make_shared<BackgroundEvaluateHandler>(this)) {
    variables_.SetDocument(this, this);
    functions_.SetDocument(this, this);
    // Letter for users who measure in inches, A4 for everyone else.
    pageSetup_.SetDefaultPaper(IsImperialUnits());
    Bind(ktEVT_RESULT_CHANGED, &ktDoc::OnResultChanged, this);
    // The managers in the order the document calls them.
    AddItemManager(std::make_unique<ktCongruenceConstraintManager>());
    AddItemManager(std::make_unique<ktParallelConstraintManager>());
    AddItemManager(std::make_unique<ktTransformConstraintManager>());
    AddItemManager(std::make_unique<ktFunctionEquationConstraintManager>());
    AddItemManager(std::make_unique<ktPermanentItemManager>());
    AddItemManager(std::make_unique<ktAxesManager>());
    AddItemManager(std::make_unique<ktVisualOutputManager>());
}

ktDoc::~ktDoc() {
    // Workers may still finish while the document goes: their events must no longer be
    // made for it. Then every evaluation is stopped together before the items go.
    resultHandler_->ClearTarget();
    StopAllEvaluations();
    // A report may still hold a step open: the document is going, so nothing is stored.
    commandDepth_ = 0;
    pendingReport_.reset();
    failureReport_.reset();
    Clear();
    // Managers may look at the document while they go; the list empties front first.
    while (!managers_.empty()) managers_.pop_front();
    // A generator that outlives the document (held elsewhere) must not reach it.
    resultManager_->Detach();
}

void ktDoc::SetFrameServices(std::shared_ptr<ktDocFrameServices> services) {
    // A null argument selects the silent services, which keeps the dereference in GetFrameServices
    // valid.
    frame_ = services ? std::move(services) : MakeSilentFrameServices();
}

// --- Items ---------------------------------------------------------------------------

void ktDoc::VisitItems(ktItemVisitor& visitor, bool inDrawOrder) {
    if (itemSet_) itemSet_->Visit(visitor, inDrawOrder ? 1 : 0);
}

void ktDoc::VisitItemsInOrder(ktItemVisitor& visitor, int mode) {
    if (itemSet_) itemSet_->Visit(visitor, mode);
}

std::weak_ptr<ktItem> ktDoc::FindItemForObject(const HBGObject& object, bool askManagers) const {
    if (!object) return {};
    std::weak_ptr<ktItem> found = itemSet_ ? itemSet_->FindByObject(object) : std::weak_ptr<ktItem>();
    if (!found.expired() || !askManagers) return found;
    // Reached only when the item set has no live item for the object. The managers are asked in
    // list order and the first live answer wins, so the order in which they were added matters.
    for (const auto& manager : managers_) {
        std::weak_ptr<ktItem> answer = manager->FindItem(*this, object);
        if (!answer.expired()) return answer;
    }
    return found;
}

std::shared_ptr<ktDoc::ItemLookup> ktDoc::CreateItemLookup() const {
    return std::make_shared<ItemLookup>(this);
}

std::weak_ptr<ktItem> ktDoc::ItemLookup::FindItem(const HBGObject& object) const {
    return document_ ? document_->FindItemForObject(object, true) : std::weak_ptr<ktItem>();
}

namespace {
// Finds the axis lines: an axis of type 0 is the first axis, any other the second.
class GetAxesVisitor : public ktItemVisitor {
public:
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override {
        (item.GetAxisType() != 0 ? second : first) = self;
    }
    ktItemWeakRef first;
    ktItemWeakRef second;
};
}  // namespace

void ktDoc::GetAxes(ktItemWeakRef& first, ktItemWeakRef& second) {
    GetAxesVisitor visitor;
    VisitItems(visitor);
    first = visitor.first;
    second = visitor.second;
}

void ktDoc::GetDrawOrderPositions(std::map<std::shared_ptr<ktItem>, int>& positions) const {
    if (!itemSet_) return;
    int position = 0;
    // The map is not emptied first: entries for items outside the drawing order keep whatever
    // position they had.
    for (const auto& item : itemSet_->DrawOrder().Items()) positions[item] = position++;
}

void ktDoc::GetDrawOrderPositions(std::unordered_map<const ktItem*, int>& positions) const {
    if (!itemSet_) return;
    const auto& items = itemSet_->DrawOrder().Items();
    positions.reserve(items.size());
    int position = 0;
    for (const auto& item : items) positions[item.get()] = position++;
}

int ktDoc::GetEngineOrder(const ktItem& item) const {
    const HBGObject object = item.GetEngineObject();
    // Reads the pointer instead of calling GetEngine, so that asking for a position does not
    // create an engine.
    if (!object || !engine_) return -1;
    return engine_->IndexOfObject(object);
}

bool ktDoc::SetEngineOrder(const ktItem& item, int position) {
    if (position < 0) return false;
    const HBGObject object = item.GetEngineObject();
    // An item without an engine object has nothing to place and counts as success, so true does
    // not mean that something moved.
    if (!object) return true;
    constraint_engine* engine = GetEngine();
    if (engine != nullptr) engine->SwapObjectToPosition(object, position);
    return true;
}

bool ktDoc::EngineObjectsStandAt(const std::vector<std::pair<int, std::shared_ptr<ktItem>>>& orders) const {
    if (!engine_) return false;
    std::vector<std::pair<int32_t, const gobject*>> placements;
    placements.reserve(orders.size());
    for (const auto& [position, item] : orders) {
        // One negative position or missing item makes the whole answer false, whereas an item
        // without an engine object is merely skipped.
        if (position < 0 || !item) return false;
        if (const HBGObject object = item->GetEngineObject()) placements.emplace_back(position, object.get());
    }
    return engine_->ObjectsStandAt(placements);
}

HBGObject ktDoc::GetEngineObject(const std::weak_ptr<ktItem>& item) const {
    const std::shared_ptr<ktItem> locked = item.lock();
    return locked ? locked->GetEngineObject() : HBGObject();
}

bool ktDoc::RenameObject(const HBGObject& object, const wxString& name, bool force) {
    if (!engine_ || !object) return false;
    const std::wstring text = name.ToStdWstring();
    // The object itself is not exempt from this check, so an unforced rename to a name it already
    // holds also returns false.
    if (!force && engine_->FindObjectByName(text)) return false;
    return engine_->SetObjectName(object, HBName(text));
}

void ktDoc::SetResultSizeLevel(int level) {
    // Clamped before the comparison, so asking for 9 while at 6 is no change and neither writes
    // the configuration nor updates the views.
    level = ClampResultSizeLevel(level);
    if (level == resultSizeLevel_) return;
    resultSizeLevel_ = level;
    // Documents created from now on start at this level; others already open keep their own copy.
    RememberedResultSizeLevel().level = level;
    MarkSelectionOutOfDate();
    // Without a configuration object the new level still holds, but only until the program ends.
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        config->Write(kResultSizeLevelKey, static_cast<long>(level));
        config->Flush();
    }
    UpdateAllViews();
}

// Clears the read flag along with the level, so the next document constructed reads the
// configuration again; existing documents are unaffected.
void ktDoc::ResetResultSizeLevelForTesting() { RememberedResultSizeLevel() = ProgramResultSizeLevel(); }

void ktDoc::AddItemManager(std::unique_ptr<ktItemManager> manager) {
    if (manager) managers_.push_back(std::move(manager));
}

void ktDoc::Clear() {
    // The order matters: evaluations stop before the items they belong to go, and the items go
    // before the engine that holds their objects.
    StopAllEvaluations();
    if (itemSet_) itemSet_->Clear();
    if (engine_) {
        // The flag spans the teardown so that objects unlinked during it are not taken for
        // deletions. The pointer is reset only afterwards, and the next GetEngine call starts with
        // a new engine.
        tearingDownEngine_ = true;
        engine_->Teardown();
        engine_.reset();
        tearingDownEngine_ = false;
    }
    pendingObjects_.clear();
    symbolicResultsPending_ = false;
}

// --- Engine --------------------------------------------------------------------------

constraint_engine* ktDoc::GetEngine() {
    if (!engine_) {
        // Made lazily: documents exist (a new window, a template) before anything is drawn.
        auto engine = std::make_unique<constraint_engine>();
        // Setup runs on a local engine that is stored only once complete, so an exception on the
        // way leaves the document without an engine rather than with a half-prepared one.
        engine->SetupNamespaces();
        InstallEngineHandlers(*engine);
        engine->SetKeepHeldValues(keepReadValues_);
        // The request is taken and zeroed in one go, so it serves a single engine: 500 names asked
        // for in advance are reserved here once, and an engine made after Clear reserves none.
        if (engineNameRoom_ != 0) engine->ReserveNames(std::exchange(engineNameRoom_, 0));
        engine_ = std::move(engine);
    }
    return engine_.get();
}

void ktDoc::ReserveEngineNames(std::size_t objects) {
    if (!engine_) {
        // A later request replaces an earlier one and does not add to it: 300 followed by 500
        // leaves 500.
        engineNameRoom_ = objects;
        return;
    }
    engineNameRoom_ = 0;
    if (objects != 0) engine_->ReserveNames(objects);
}

// --- Small services ------------------------------------------------------------------

namespace {
// The one expression of the whole text, or false when the text does not parse.
bool ParseWholeText(const wxString& text, bool acceptUserFunctions, SymExpression& result) {
    AlgebraParser parser(acceptUserFunctions);
    SymExpression parsed = parser.Parse(text.ToStdWstring(), true);
    // One expression: a scalar, not a list, a point or an error node.
    if (parser.ErrorCode() != 0 || !parsed.IsScalar()) return false;
    const SymScalar scalar = parsed.AsScalar();
    if (scalar.IsEmpty() || scalar.IsTag(NodeTag::Error)) return false;
    // Written only after every check has passed, so the callers' outputs stay untouched when the
    // text is refused.
    result = parsed;
    return true;
}
}  // namespace

bool ktDoc::ParseNumber(const wxString& text, HBReal& value) {
    SymExpression parsed;
    if (!ParseWholeText(text, true, parsed)) return false;
    const SymScalar scalar = parsed.AsScalar();
    // A text can parse and still fail here: a formula that is not constant is no number, and the
    // caller's value stays as it was.
    if (!scalar->IsConstant()) return false;
    value = scalar->NumericValue();
    return true;
}

bool ktDoc::ParseExpression(const wxString& text, SymScalar& value, int mode) {
    SymExpression parsed;
    // Any mode other than 0 lets the parser accept user functions; the other two parse services
    // accept them regardless.
    if (!ParseWholeText(text, mode != 0, parsed)) return false;
    value = parsed.AsScalar();
    return true;
}

bool ktDoc::ParseVariableName(const wxString& text, SymScalar& name) {
    SymExpression parsed;
    if (!ParseWholeText(text, true, parsed)) return false;
    const SymScalar scalar = parsed.AsScalar();
    // Only a bare variable passes, so a text such as x+1 parses but is refused as a name.
    if (!scalar->IsVariable()) return false;
    name = scalar;
    return true;
}

}  // namespace qb
