/*
 * Implements functions as values: a counted handle, SymFunction, over three kinds of function
 * object. A body function is an expression with a parameter and does the real substitution,
 * evaluation and differentiation. A named function refers to a definition that can be replaced,
 * and a derivative function wraps another function and builds its own definition on demand.
 * Numeric evaluation passes down through these definitions until it reaches a body, while symbolic
 * evaluation of the two wrapping kinds leaves an application node. In a byte image each function
 * is its kind code followed by its content, which may hold further functions.
 */
#include "engine/expr/sym_function.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/algebra/derivative_support.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

// The counters are per thread, so work on one thread does not use up the nesting allowance of
// another.
thread_local int32_t tFunctionReadDepth = 0;
thread_local int32_t tFunctionEvaluationDepth = 0;

// Counts one level of nesting for the lifetime of the guard.
class DepthGuard {
  public:
    // The level is counted before the caller compares it, so a test for greater than the limit
    // lets exactly that many levels through. The destructor also runs when an exception passes,
    // which keeps the counter balanced.
    explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int32_t& depth_;
};

// Answers a new object that no handle owns yet; the caller has to wrap it in a SymFunction at once
// or it leaks.
SymBaseFunction* NewFunctionOfKind(int32_t kind) {
    switch (kind) {
        case SymBaseFunction::kBodyFunction:
            return new SymFunctionBody;
        case SymBaseFunction::kGenericFunction:
            return new SymGenericFunction;
        case SymBaseFunction::kDerivativeFunction:
            return new SymDerivativeFunction;
        default:
            throw StreamFormatError("unknown function kind " + std::to_string(kind) +
                                    " in an expression image");
    }
}

// Comparison of two handles that may be empty: an empty handle sorts first.
int32_t CompareHandles(const SymFunction& a, const SymFunction& b) {
    // Empty handles are settled here because the comparison below dereferences both. Two empty
    // ones are equal.
    if (a.IsEmpty() || b.IsEmpty()) {
        if (a.IsEmpty() && b.IsEmpty()) return kCompareEqual;
        return a.IsEmpty() ? kCompareBefore : kCompareAfter;
    }
    return a->Compare(*b);
}

SymScalar ApplicationOf(const SymFunction& function, const SymScalar& argument) {
    return SymScalar(new FunctionApplication(function, argument));
}

}  // namespace

// --- SymFunction -------------------------------------------------------------------------

SymFunction::SymFunction(SymBaseFunction* function) noexcept : function_(function) {
    if (function_) ++function_->refCount_;
}

SymFunction::SymFunction(const SymFunction& other) noexcept : function_(other.function_) {
    if (function_) ++function_->refCount_;
}

SymFunction::SymFunction(SymFunction&& other) noexcept
    : function_(std::exchange(other.function_, nullptr)) {}

SymFunction& SymFunction::operator=(const SymFunction& other) noexcept {
    SymBaseFunction* incoming = other.function_;
    // Equal pointers need no work, which also covers assigning a handle to itself.
    if (incoming != function_) {
        // other may live inside the function released here: it is not read again.
        if (incoming) ++incoming->refCount_;
        Release();
        function_ = incoming;
    }
    return *this;
}

SymFunction& SymFunction::operator=(SymFunction&& other) noexcept {
    if (this != &other) {
        // The pointer is taken out of other before Release, since other may live inside the
        // function being released. If both handles hold the same function with a count of 2,
        // Release lowers it to 1 and the one remaining reference is kept here.
        SymBaseFunction* incoming = std::exchange(other.function_, nullptr);
        Release();
        function_ = incoming;
    }
    return *this;
}

void SymFunction::Release() noexcept {
    // The handle is emptied before the delete, so code run by the function's destructor cannot
    // reach the dying object through it.
    SymBaseFunction* f = std::exchange(function_, nullptr);
    if (f == nullptr) return;
    // A count of 1 is this handle's own reference, so nobody else holds the function.
    if (f->refCount_ <= 1) {
        delete f;
    } else {
        --f->refCount_;
    }
}

void SymFunction::WriteTo(HBWriteFile& stream) const {
    if (function_ == nullptr) {
        // An empty handle is written as its kind code alone; ReadFrom stops after that code and
        // reads no content.
        stream.WriteInt(SymBaseFunction::kNoFunction);
        return;
    }
    stream.WriteInt(function_->FunctionKind());
    function_->WriteTo(stream);
}

void SymFunction::ReadFrom(HBReadFile& stream) {
    const int32_t kind = stream.ReadInt();
    if (kind == SymBaseFunction::kNoFunction) {
        Release();
        return;
    }
    // Named and derivative functions read an inner SymFunction through this same method, so a long
    // chain in an image means deep recursion. The limit turns that into a format error before the
    // stack runs out.
    DepthGuard depth(tFunctionReadDepth);
    if (tFunctionReadDepth > kMaxFunctionNesting) {
        throw StreamFormatError("function forms nested deeper than " +
                                std::to_string(kMaxFunctionNesting) + " in an expression image");
    }
    // The new function is held before it reads, so a damaged image frees it.
    SymFunction read(NewFunctionOfKind(kind));
    // An exception here leaves this handle with its former function, because the assignment comes
    // after the read.
    read->ReadFrom(stream);
    *this = std::move(read);
}

std::wstring SymFunction::ToMathMLContent(int32_t digits) const {
    return function_ ? function_->ToMathMLContent(digits) : std::wstring();
}

// --- SymBaseFunction ---------------------------------------------------------------------

void SymBaseFunction::ReadFrom(HBReadFile&) {}
void SymBaseFunction::WriteTo(HBWriteFile&) const {}
int32_t SymBaseFunction::FunctionKind() const { return kNoFunction; }
HBName SymBaseFunction::GetName() const { return HBName(); }

int32_t SymBaseFunction::Compare(const SymBaseFunction& other) const {
    // Orders by kind code alone, the lower code first. The derived kinds fall back on this when
    // the other function is of a different kind.
    const int32_t mine = FunctionKind();
    const int32_t theirs = other.FunctionKind();
    if (theirs < mine) return kCompareAfter;
    if (theirs > mine) return kCompareBefore;
    return kCompareEqual;
}

SymFunction SymBaseFunction::GetDefinition() const { return Self(); }
// A constant version means that a derivative function cached over such a function is not rebuilt
// once its stamp is 0.
int32_t SymBaseFunction::DefinitionVersion() const { return 0; }
void SymBaseFunction::Define(const SymFunction&) {}

std::wstring SymBaseFunction::ToMathMLContent(int32_t) const { return OperatorElement(NameText()); }

std::wstring SymBaseFunction::MapleName() const { return NameText(); }
std::wstring SymBaseFunction::MathMLElement() const { return std::wstring(); }

// --- SymFunctionBody ---------------------------------------------------------------------

SymFunctionBody::SymFunctionBody() : body_(0), parameter_(0) {}

SymFunctionBody::SymFunctionBody(const SymScalar& body, const SymScalar& parameter)
    : body_(body), parameter_(parameter) {}

// The parameter, then the body.
void SymFunctionBody::Canonicalize() {
    parameter_.CopyStructure();
    body_.CopyStructure();
}

SymFunction SymFunctionBody::Clone() const {
    return SymFunction(new SymFunctionBody(body_, parameter_));
}

void SymFunctionBody::ReadFrom(HBReadFile& stream) {
    // Body first, then parameter, as WriteTo puts them. Both go into locals, so a failure in the
    // second read does not leave a new body beside an old parameter.
    SymScalar body = stream.ReadOperand();
    SymScalar parameter = stream.ReadOperand();
    body_ = std::move(body);
    parameter_ = std::move(parameter);
}

void SymFunctionBody::WriteTo(HBWriteFile& stream) const {
    body_.WriteTo(stream);
    parameter_.WriteTo(stream);
}

SymScalar SymFunctionBody::EvaluateSymbolic(const SymScalar& argument) const {
    // With body x * x and parameter x, the argument 3 is put in for both occurrences of x. The
    // stored body is not replaced, so the function can be applied again.
    return body_->Substitute(parameter_, argument, true);
}

HBReal SymFunctionBody::EvaluateNumeric(const HBReal& x) const {
    // Stops evaluation that nests without end, as when a body applies the function it defines.
    // Past the limit the answer is an indeterminate number and not an exception. The count is kept
    // here because the other kinds pass evaluation on to their definitions.
    DepthGuard depth(tFunctionEvaluationDepth);
    if (tFunctionEvaluationDepth > kMaxFunctionEvaluationDepth) {
        return HBReal(HBReal::Kind::Indeterminate);
    }
    return body_->EvaluateWith(parameter_, x);
}

SymFunction SymFunctionBody::DerivativeFunction() const {
    // The result keeps the same parameter, so it can be evaluated or differentiated again in the
    // same way: x * x in x becomes 2 * x in x.
    SymScalar derivative = DerivativeOf(body_, parameter_);
    return SymFunction(new SymFunctionBody(derivative.MutableNode().Simplify(), parameter_));
}

std::wstring SymFunctionBody::ToMathMLContent(int32_t digits) const {
    return Element(L"lambda", Element(L"bvar", parameter_->ToMathMLContent(digits)) +
                                  body_->ToMathMLContent(digits));
}

int32_t SymFunctionBody::Compare(const SymBaseFunction& other) const {
    // Sending other kinds to the base comparison also makes the cast below valid.
    if (other.FunctionKind() != kBodyFunction) return SymBaseFunction::Compare(other);
    const auto& theirs = static_cast<const SymFunctionBody&>(other);
    return body_.CompareTo(theirs.body_, TheCanonicalComparison());
}

// --- SymGenericFunction ------------------------------------------------------------------

SymGenericFunction::SymGenericFunction(const HBName& name, const SymFunction& definition)
    : name_(name), definition_(definition) {}

// Through the definition; a function without one has nothing to put in form.
void SymGenericFunction::Canonicalize() {
    if (!definition_.IsEmpty()) definition_->Canonicalize();
}

SymFunction SymGenericFunction::Clone() const {
    return SymFunction(new SymGenericFunction(name_, definition_));
}

void SymGenericFunction::ReadFrom(HBReadFile& stream) {
    // The parts are read in the order in which WriteTo puts them, and the fields change only once
    // all three have been read.
    HBName name;
    name.Read(stream);
    SymFunction definition;
    definition.ReadFrom(stream);
    const int32_t defined = stream.ReadInt();
    name_ = std::move(name);
    definition_ = std::move(definition);
    // The flag is stored apart from the definition, and any value other than 0 counts as set.
    defined_ = defined != 0;
}

void SymGenericFunction::WriteTo(HBWriteFile& stream) const {
    name_.Write(stream);
    definition_.WriteTo(stream);
    stream.WriteInt(defined_ ? 1 : 0);
}

SymScalar SymGenericFunction::EvaluateSymbolic(const SymScalar& argument) const {
    // The application is kept whole instead of being expanded: f at 3 stays f(3), with a node that
    // refers to this very function. A later Define therefore reaches applications that already
    // exist.
    return ApplicationOf(Self(), argument);
}

HBReal SymGenericFunction::EvaluateNumeric(const HBReal& x) const {
    // A function without a definition has no number to give, so the answer is indeterminate.
    if (definition_.IsEmpty()) return HBReal(HBReal::Kind::Indeterminate);
    return definition_->EvaluateNumeric(x);
}

SymFunction SymGenericFunction::DerivativeFunction() const {
    // Nothing is differentiated yet. The wrapper refers to this function and works out the
    // derivative when its definition is first asked for, so it also follows later definitions.
    return SymFunction(new SymDerivativeFunction(Self()));
}

int32_t SymGenericFunction::Compare(const SymBaseFunction& other) const {
    if (other.FunctionKind() != kGenericFunction) return SymBaseFunction::Compare(other);
    // Named functions are ordered by name only: two of the same name compare equal whatever their
    // definitions are.
    return name_.Compare(static_cast<const SymGenericFunction&>(other).name_);
}

void SymGenericFunction::Define(const SymFunction& definition) {
    definition_ = definition;
    // The new version tells derivative functions that their cached result is out of date. Changing
    // definition_ without this step would leave them answering from the old definition.
    ++version_;
    defined_ = true;
}

std::wstring SymGenericFunction::ToMathMLContent(int32_t) const {
    return Element(L"fn", Element(L"ci", EscapeXmlText(name_.GetText())));
}

// --- SymDerivativeFunction ---------------------------------------------------------------

// Through the function that is differentiated.
void SymDerivativeFunction::Canonicalize() {
    // The call goes down the chain: a second derivative passes it to the first, that one to the
    // named function, and this to its definition.
    if (!function_.IsEmpty()) function_->Canonicalize();
}

SymFunction SymDerivativeFunction::Clone() const {
    return SymFunction(new SymDerivativeFunction(function_));
}

void SymDerivativeFunction::ReadFrom(HBReadFile& stream) {
    SymFunction function;
    function.ReadFrom(stream);
    function_ = std::move(function);
    // Built at the first use, so that reading an image runs no algebra.
    cachedDerivative_.Release();
    // The base version is 0, so a stamp of -1 does not match it and the next GetDefinition builds
    // the derivative.
    cacheStamp_ = -1;
}

// The cached derivative is left out of the image, since it can be rebuilt from the function.
void SymDerivativeFunction::WriteTo(HBWriteFile& stream) const { function_.WriteTo(stream); }

SymScalar SymDerivativeFunction::EvaluateSymbolic(const SymScalar& argument) const {
    return ApplicationOf(Self(), argument);
}

HBReal SymDerivativeFunction::EvaluateNumeric(const HBReal& x) const {
    // The local handle keeps the definition alive during the evaluation, even if the cache is
    // replaced meanwhile.
    const SymFunction definition = GetDefinition();
    if (definition.IsEmpty()) return HBReal(HBReal::Kind::Indeterminate);
    return definition->EvaluateNumeric(x);
}

SymFunction SymDerivativeFunction::DerivativeFunction() const {
    // Wraps once more, so the order of the derivative is the depth of nesting: f'' refers to f',
    // which refers to f.
    return SymFunction(new SymDerivativeFunction(Self()));
}

HBName SymDerivativeFunction::GetName() const {
    if (function_.IsEmpty()) return HBName();
    // Each level adds one prime to the name of the function inside it, so two levels over f give
    // f''.
    return function_->GetName().Primed();
}

int32_t SymDerivativeFunction::Compare(const SymBaseFunction& other) const {
    if (other.FunctionKind() != kDerivativeFunction) return SymBaseFunction::Compare(other);
    // Compares what is differentiated, so f' and g' are ordered as f and g are. The helper is
    // needed because either inner handle may be empty.
    return CompareHandles(function_, static_cast<const SymDerivativeFunction&>(other).function_);
}

SymFunction SymDerivativeFunction::GetDefinition() const {
    if (function_.IsEmpty()) return SymFunction();
    // Refreshes an inner derivative function first, so its version is current.
    const SymFunction definition = function_->GetDefinition();
    const int32_t version = function_->DefinitionVersion();
    // Rebuilt only when the inner version has moved: a stamp of 1 against version 2 differentiates
    // again, while equal numbers answer from the cache.
    if (version != cacheStamp_) {
        // One differentiation is done per level. If f is x^3, then f' gets 3 * x^2 from it, and
        // f'' differentiates that result to 6 * x. A missing definition is cached as an empty
        // handle and stamped too, so it is not tried again until the version changes.
        cachedDerivative_ = definition.IsEmpty() ? SymFunction() : definition->DerivativeFunction();
        cacheStamp_ = version;
    }
    return cachedDerivative_;
}

std::wstring SymDerivativeFunction::ToMathMLContent(int32_t digits) const {
    // The call goes through the handle and not the function, so an empty function_ adds an empty
    // text instead of being dereferenced.
    return ApplyElement(EmptyTag(L"diff") + function_.ToMathMLContent(digits));
}

std::wstring SymDerivativeFunction::MapleName() const {
    // Nested derivatives nest the operator: the second derivative of f is written D(D(f)).
    return L"D(" + (function_.IsEmpty() ? std::wstring() : function_->MapleName()) + L")";
}

// --- Shapes ------------------------------------------------------------------------------

void SetDefaultShape(const SymScalar& node, const DefaultShape& shape) {
    // Nodes that are not applications are passed over silently, as are applications of body or
    // derivative functions further down.
    const FunctionApplication* application = node.As<FunctionApplication>();
    if (application == nullptr) return;
    const SymFunction& function = application->Function();
    if (function.IsEmpty() || function->FunctionKind() != SymBaseFunction::kGenericFunction) return;
    // The kind test above makes this cast valid. The shape is set on the function object itself,
    // so other applications that share this function see it as well.
    static_cast<SymGenericFunction&>(*function).SetDefaultShape(shape);
}

}  // namespace qb
